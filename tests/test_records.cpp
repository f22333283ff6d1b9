// Broken records from the host: a screen whose DC is missing or already
// deleted, pixels that are missing or have no size, a text fetch that hands
// out nothing, one record for two screen ids, and a window destroyed under
// a screen. None of them may crash the library or make it write where it
// should not; each has the behaviour the export reference gives it.
#include "picture.h"

struct records : lib {
    hostsim::screen &s = h.make_screen(1, 64, 48);
    void SetUp() override
    {
        h.cur_screen = 1;
        s.clear(UNTOUCHED);
    }
    // Every kind of painting, on the current screen and on s as a record.
    void paint_everything()
    {
        screen_ctx *c = &s.ctx;
        h.call("z_siroiro", c);
        h.stream("z_boxf", {1, 1, 20, 20});
        h.stream("z_mes", {"Text", 2, 2});
        h.call("z_xline", c, 0, 30, 60);
        h.call("z_demdy02", c, 64, 48);
        h.stream("z_mado", {"Win", 2, 40, 10, 0, 0, 0});
        h.stream("z_mado_button", {" B", 2, 2, 2, 0, 0, 4, 0});
        h.stream("z_gcopy", {0, 0, 0, 8, 8, 30, 30});
        h.stream("z_linea", {0, 0, 63, 47, 0xFF0000});
        h.stream("drawgcopy", {0, 0, 0, 8, 8, 40, 30});
        h.call("z_sentaku", c);
    }
};

TEST_F(records, AScreenWithoutItsDcPaintsNothingAndKeepsItsColours)
{
    HDC dc = s.ctx.buffer_dc;
    for (int deleted = 0; deleted < 2; deleted++) {
        if (deleted) {
            // A DC the host deleted but left in the record.
            HDC gone = CreateCompatibleDC(nullptr);
            DeleteDC(gone);
            s.ctx.buffer_dc = gone;
        } else {
            s.ctx.buffer_dc = nullptr;
        }
        s.pristine.buffer_dc = s.ctx.buffer_dc;
        s.ctx.pixels = nullptr;  // GDI is all there is to paint with
        s.pristine.pixels = nullptr;
        paint_everything();
        s.ctx.pixels = s.view + hostsim::screen::GUARD;
        s.pristine.pixels = s.ctx.pixels;
        EXPECT_TRUE(s.painted(UNTOUCHED).empty()) << deleted;
        EXPECT_TRUE(s.guards_intact());
        EXPECT_TRUE(s.record_intact());
        EXPECT_EQ((uint32_t)s.ctx.cur_color, 0u) << "the colour calls still replaced the colour";
        EXPECT_EQ(GetObjectType(s.ctx.fill_brush), (DWORD)OBJ_BRUSH);
    }
    s.ctx.buffer_dc = s.pristine.buffer_dc = dc;
}

// Without pixels, or with no size, the pixel exports write nothing; what
// GDI paints through the DC is painted as ever.
TEST_F(records, PixelsMissingOrWithoutSizeAreNeverWritten)
{
    uint8_t *pixels = s.ctx.pixels;
    struct {
        bool null_pixels;
        int32_t w, h;
    } cases[] = {{true, 64, 48}, {false, 0, 48}, {false, 64, 0}, {false, -64, 48}, {false, 64, -1}};
    for (auto &c : cases) {
        s.clear(UNTOUCHED);
        s.ctx.pixels = s.pristine.pixels = c.null_pixels ? nullptr : pixels;
        s.ctx.size_x = s.pristine.size_x = c.w;
        s.ctx.size_y = s.pristine.size_y = c.h;
        h.stream("z_linea", {0, 0, 63, 47, 0xFF0000});
        h.stream("drawgcopy", {0, 0, 0, 8, 8, 40, 30});
        h.stream("drawgcopyb", {0, 0, 0, 8, 8, 40, 30});
        s.ctx.pixels = s.pristine.pixels = pixels;
        s.ctx.size_x = s.pristine.size_x = 64;
        s.ctx.size_y = s.pristine.size_y = 48;
        EXPECT_TRUE(s.painted(UNTOUCHED).empty()) << c.w << "x" << c.h;
        EXPECT_TRUE(s.guards_intact());

        s.ctx.pixels = s.pristine.pixels = c.null_pixels ? nullptr : pixels;
        s.ctx.size_x = s.pristine.size_x = c.w;
        s.ctx.size_y = s.pristine.size_y = c.h;
        h.call("z_siroiro", &s.ctx);
        h.stream("z_boxf", {1, 1, 2, 2});
        s.ctx.pixels = s.pristine.pixels = pixels;
        s.ctx.size_x = s.pristine.size_x = 64;
        s.ctx.size_y = s.pristine.size_y = 48;
        EXPECT_EQ(s.painted(UNTOUCHED).size(), 4u) << "GDI paints the DC's bitmap";
    }
}

// A text the host could not give is painted as no text: everything else of
// the call is as with an empty one.
TEST_F(records, AMissingTextPaintsAsAnEmptyOne)
{
    auto &empty = h.make_screen(2, 64, 48);
    const char *none = nullptr;
    auto calls = [&](const char *text) {
        h.call("z_kuroiro", &h.find_screen(h.cur_screen)->ctx);
        h.stream("z_mes", {text, 2, 2});
        h.stream("z_mado", {text, 2, 40, 10, 0, 0, 0});
        h.stream("z_mado_mes", {text, 2, 1, 1});
        h.stream("z_mado_button", {text, 2, 2, 2, 0, 0, 4, 0});
        h.stream("z_mado_button_revs", {text, 2, 2, 20, 0, 0, 4, 0});
        h.stream("z_mado_button_o", {text, 2, 30, 2, 0, 0, 4, 0, 3});
        h.stream("z_bUt", {text, 0, 2});
        h.stream("z_a_bUt", {text, 0, 0});
    };
    frame(30, 8, true);
    h.stream("z_bUt", {"File", 0, 2});  // menu 0 open, so that its items paint
    frame(300, 200);                     // and nothing reacts from now on
    s.clear(UNTOUCHED);
    calls(none);
    h.cur_screen = 2;
    empty.clear(UNTOUCHED);
    calls("");
    EXPECT_FALSE(s.painted(UNTOUCHED).empty());
    EXPECT_EQ(differing_pixels(s, empty), 0);
}

// Two ids for one record: a copy from "another" screen is a copy within it.
TEST_F(records, OneRecordForTwoIdsCopiesWithinIt)
{
    auto &twin = h.make_screen(2, 64, 48);
    for (auto *sc : {&s, &twin})
        for (int y = 0; y < 48; y++)
            for (int x = 0; x < 64; x++) sc->set_pixel(x, y, rgb(x * 4, y * 5, 9));
    h.alias_screen(3, 1);  // id 3 names screen 1's record too
    for (const char *name : {"z_gcopy", "drawgcopy", "drawgcopyb"}) {
        h.cur_screen = 1;
        h.stream(name, {2, 5, 5, 20, 20, 10, 12});  // from id 3: screen 1 itself
        h.cur_screen = 2;
        h.stream(name, {0, 5, 5, 20, 20, 10, 12});  // within screen 2
        EXPECT_EQ(differing_pixels(s, twin), 0) << name;
    }
    EXPECT_TRUE(s.guards_intact());
}

// A window gone before the title is read or the buffer is shown: the title
// is empty, the buffer is painted all the same.
TEST_F(records, AWindowDestroyedUnderTheScreen)
{
    HWND gone = CreateWindowExA(0, "STATIC", "gone", WS_OVERLAPPED, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(gone);
    DestroyWindow(gone);
    s.ctx.window = s.pristine.window = gone;
    s.ctx.show_now = s.pristine.show_now = 1;

    char title[260];
    memset(title, 'x', sizeof title);
    EXPECT_EQ(h.call("func3", &s.ctx, 0, 0, (int32_t)(intptr_t)title), 0);
    EXPECT_STREQ(title, "");

    h.call("z_siroiro", &s.ctx);
    EXPECT_EQ(h.call("z_xline", &s.ctx, 1, 2, 10), 0);
    EXPECT_EQ(h.call("drw_btn", &s.ctx, 20, 10), 0);
    EXPECT_EQ(s.pixel(5, 2), WHITE);
    EXPECT_TRUE(s.record_intact());
    s.ctx.window = s.pristine.window = nullptr;
    s.ctx.show_now = s.pristine.show_now = 0;
}
