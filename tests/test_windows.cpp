// Window-relative drawing and window buttons, with windows placed, folded and
// made hot through the array-sync exports, as a script restoring its layout.
#include "fixture.h"

struct windows : lib {
    hostsim::screen &s = h.make_screen(1, 200, 100);
    script_array wx{64}, wy{64}, wfold{64}, whot{64};

    void SetUp() override { h.cur_screen = 1; }

    void place(int i, int x, int y)
    {
        wx[i] = x, wy[i] = y;
        h.call("z_get_bt_hx", wx.var());
        h.call("z_get_bt_hy", wy.var());
    }
    void fold(int i, int v) { wfold[i] = v, h.call("z_bl_mia", wfold.var()); }
    void make_hot(int i, int v) { whot[i] = v, h.call("z_bl_mib", whot.var()); }

    pixel_set lit(uint32_t background = 0) const
    {
        auto v = s.painted(background);
        return {v.begin(), v.end()};
    }

    // A frame whose pointer is at (x, y) of window i's client area.
    void pointer_in(int i, int x, int y, bool press)
    {
        h.call("z_mouse", wx[i] + 4 + x, wy[i] + 19 + y, s.w(), s.h());
        h.call("z_bl_bt", press ? 512 : 0, press ? 1 : 0);
        frame_begin();
    }
};

static pixel_set rect(int x1, int y1, int x2, int y2)
{
    pixel_set r;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) r.insert({x, y});
    return r;
}

// ---- window-relative drawing ---------------------------------------------------------

TEST_F(windows, ContentIsPaintedAtTheClientOrigin)
{
    place(2, 20, 10);  // client origin (24, 29)
    struct {
        const char *name;
        std::vector<arg> args;
        pixel_set expected;
    } cases[] = {
        {"z_mado_boxf", {2, 1, 2, 0, 0}, {{25, 31}}},
        {"z_mado_boxf", {2, 0, 0, 3, 1}, rect(24, 29, 27, 30)},
        {"z_mado_line", {2, 0, 0, 3, 0}, rect(24, 29, 27, 29)},
        {"z_mado_lline", {2, 0, 0, 3, 2}, [] {
             pixel_set p = rect(24, 29, 27, 29);
             for (auto q : {rect(25, 31, 27, 31), rect(24, 30, 24, 31), rect(27, 30, 27, 31)}) p.insert(q.begin(), q.end());
             return p;
         }()},
        {"z_mado_lline", {2, 1, 1, 1, 1}, {{25, 30}}},
        // Corners right to left: each edge is a reversed fill, as GDI takes it.
        {"z_mado_lline", {2, 3, 0, 0, 2}, {{26, 29}, {27, 29}, {24, 30}, {27, 30}, {24, 31}, {26, 31}, {27, 31}, {28, 31}}},
        {"z_mado_boxf", {5, 0, 0, 0, 0}, {{4, 19}}},  // a window never placed
        {"z_mado_boxf", {2, -30, -40, 0, 0}, {}},     // no clipping: off the screen
    };
    for (auto &c : cases) {
        s.clear();
        h.call("z_siroiro", &s.ctx);
        EXPECT_EQ(h.stream(c.name, c.args), 0);
        EXPECT_EQ(lit(), c.expected) << c.name << " " << c.args[1].i;
    }

    // Text: its top-left corner at the client origin.
    s.clear();
    h.stream("z_mado_mes", {"Hi", 2, 0, 0});
    auto ink = lit();
    ASSERT_FALSE(ink.empty());
    int left = 999, top = 999;
    for (auto [x, y] : ink) left = std::min(left, x), top = std::min(top, y);
    EXPECT_GE(left, 24);
    EXPECT_LE(left, 26);
    EXPECT_GE(top, 29);
}

TEST_F(windows, ContentFollowsTheWindowAndVanishesWhileFolded)
{
    h.call("z_siroiro", &s.ctx);
    place(2, 20, 10);
    h.stream("z_mado_boxf", {2, 0, 0, 0, 0});
    place(2, 60, 40);
    h.stream("z_mado_boxf", {2, 0, 0, 0, 0});
    EXPECT_EQ(lit(), pixel_set({{24, 29}, {64, 59}}));

    s.clear();
    h.make_screen(2, 32, 16).clear(WHITE);
    fold(2, 1);
    const std::vector<arg> calls[] = {
        {"Hi", 2, 0, 0}, {2, 0, 0, 5, 5}, {2, 0, 0, 5, 5}, {2, 0, 0, 5, 5}, {2, 1, 0, 0, 8, 8, 0, 0},
    };
    const char *names[] = {"z_mado_mes", "z_mado_boxf", "z_mado_line", "z_mado_lline", "z_mado_gcopy"};
    for (int k = 0; k < 5; k++) {
        EXPECT_EQ(h.stream(names[k], calls[k]), 0) << names[k];
        EXPECT_EQ(h.fetched(), (int)calls[k].size()) << names[k];
    }
    EXPECT_TRUE(lit().empty());
}

TEST_F(windows, CopyLandsWindowRelativeFromTheSourcesOwnCoordinates)
{
    place(0, 10, 0);  // client origin (14, 19)
    auto &src = h.make_screen(2, 32, 16);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 32; x++) src.set_pixel(x, y, rgb(x * 8 + 1, y * 16, 9));
    EXPECT_EQ(h.stream("z_mado_gcopy", {0, 1, 3, 4, 3, 2, 1, 1}), 0);  // 3 wide, 2 high
    EXPECT_EQ(lit(), rect(15, 20, 17, 21));
    EXPECT_EQ(s.pixel(15, 20), src.pixel(3, 4));
    EXPECT_EQ(s.pixel(17, 21), src.pixel(5, 5));

    // Offset 0 copies within the current screen.
    h.stream("z_mado_gcopy", {0, 0, 15, 20, 1, 1, 20, 20});
    EXPECT_EQ(s.pixel(34, 39), src.pixel(3, 4));
}

TEST_F(windows, WindowIndexOutOfRangePaintsNothing)
{
    h.call("z_siroiro", &s.ctx);
    for (int32_t i : {16, -1, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(h.stream("z_mado", {"w", i, 20, 10, 0, 0, 0}), 0);
        EXPECT_EQ(h.call("z_demdy04a", &s.ctx, i, 20, 10), 0);
        EXPECT_EQ(h.stream("z_mado_boxf", {i, 0, 0, 5, 5}), 0);
        EXPECT_EQ(h.stream("z_mado_line", {i, 0, 0, 5, 5}), 0);
        EXPECT_EQ(h.stream("z_mado_lline", {i, 0, 0, 5, 5}), 0);
        EXPECT_EQ(h.stream("z_mado_mes", {"x", i, 0, 0}), 0);
        EXPECT_EQ(h.stream("z_mado_gcopy", {i, 0, 0, 0, 5, 5, 0, 0}), 0);
        EXPECT_EQ(h.stream("z_mado_button", {"b", i, 0, 0, 0, 0, 0, 0}), 0);
        EXPECT_EQ(h.stream("z_mado_button_revs", {"b", i, 0, 0, 0, 0, 0, 0}), 0);
        EXPECT_EQ(h.stream("z_mado_button_o", {"b", i, 0, 0, 0, 0, 0, 0, 0}), 0);
        EXPECT_EQ(h.stream("z_mado_button_o", {"b", 0, 0, 0, 0, 0, 0, 0, i}), 0);  // toggle slot
    }
    EXPECT_TRUE(lit().empty());
}

// ---- buttons -------------------------------------------------------------------------

struct buttons : windows {
    void SetUp() override
    {
        windows::SetUp();
        place(3, 100, 50);  // the default button at (10, 5) covers (114, 74)-(177, 89)
        make_hot(3, 1);
    }
    int32_t push(const char *name = "z_mado_button") { return h.stream(name, {"", 3, 10, 5, 0, 0, 0, 0}); }
    int32_t toggle(int slot = 2) { return h.stream("z_mado_button_o", {"", 3, 10, 5, 0, 0, 0, 0, slot}); }
    bool sunken() const { return s.pixel(114, 74) == 0; }  // raised: white corner; sunken: black
};

TEST_F(buttons, DefaultButtonIs64By16)
{
    s.clear(rgb(0, 200, 0));
    pointer_in(3, 40, 8, false);
    EXPECT_EQ(push(), 0);
    EXPECT_EQ(lit(rgb(0, 200, 0)), rect(114, 74, 177, 89));
    EXPECT_FALSE(sunken());
}

// Client points of the button at (10, 5), 64 x 16: the hot zone is columns
// 10..72 and rows 6..19.
TEST_F(buttons, EveryEdgeOfTheHotZone)
{
    struct {
        int x, y;
        bool hit;
    } cases[] = {
        {10, 6, true},  {72, 19, true}, {40, 12, true},                     // left column, far corner, middle
        {10, 5, false}, {40, 20, false}, {73, 12, false}, {9, 12, false},   // top row, bottom row, right column, outside
    };
    for (auto &c : cases) {
        pointer_in(3, c.x, c.y, true);
        EXPECT_EQ(push(), c.hit ? -10 : 0) << c.x << "," << c.y;
        EXPECT_EQ(sunken(), c.hit) << c.x << "," << c.y;
    }
}

// The press test masks with what the frame begin sets: before the first
// z_aDDbT nothing reacts, and a press is bit 9 of the button word alone.
TEST_F(buttons, NothingReactsBeforeTheFirstFrameBegin)
{
    h.call("z_mouse", 150, 80, s.w(), s.h());
    h.call("z_bl_bt", 512, 1);
    EXPECT_EQ(push(), 0);
    EXPECT_EQ(toggle(), -3);
    frame_begin();
    h.call("z_bl_bt", ~512, 1);  // every other bit set
    EXPECT_EQ(push(), 0);
    h.call("z_bl_bt", 512, 0);
    EXPECT_EQ(push(), -10);
}

TEST_F(buttons, OnlyAPressInTheHotWindowCounts)
{
    pointer_in(3, 40, 12, false);
    EXPECT_EQ(push(), 0);
    make_hot(3, 0);
    pointer_in(3, 40, 12, true);
    EXPECT_EQ(push(), 0);
    EXPECT_FALSE(sunken());
}

TEST_F(buttons, ReversedButtonRestsSunkenAndRisesOnAClick)
{
    pointer_in(3, 40, 12, false);
    EXPECT_EQ(push("z_mado_button_revs"), 0);
    EXPECT_TRUE(sunken());
    pointer_in(3, 40, 12, true);
    EXPECT_EQ(push("z_mado_button_revs"), -10);
    EXPECT_FALSE(sunken());
}

TEST_F(buttons, ToggleFlipsOncePerClick)
{
    struct {
        bool press;
        int32_t result;
        bool sunken;
    } frames[] = {
        {false, -3, false}, {true, -10, true}, {false, -3, true}, {false, -3, true},
        {true, -11, true},  {false, -3, false},
    };
    int n = 0;
    for (auto &f : frames) {
        pointer_in(3, 40, 12, f.press);
        EXPECT_EQ(toggle(), f.result) << "frame " << n;
        EXPECT_EQ(sunken(), f.sunken) << "frame " << n;
        n++;
    }
}

TEST_F(buttons, TogglesShareTheirSlotAndKeepStateWhileFoldedOrOnAnError)
{
    pointer_in(3, 40, 12, true);
    h.error = 5;
    EXPECT_EQ(toggle(7), 5);
    h.error = 0;
    fold(3, 1);
    s.clear();
    EXPECT_EQ(toggle(7), -3);
    EXPECT_EQ(push(), 0);
    EXPECT_TRUE(lit().empty());
    fold(3, 0);
    EXPECT_EQ(toggle(7), -10);  // the first click that counts turns it on
    pointer_in(3, 40, 12, false);
    EXPECT_EQ(h.stream("z_mado_button_o", {"", 3, 10, 25, 0, 0, 0, 0, 7}), -3);  // another toggle, same slot
    EXPECT_EQ(s.pixel(114, 94), 0u);  // shown sunken: its top-left pixel is black

    // A toggle in window 0 that isn't clicked reports 0.
    EXPECT_EQ(h.stream("z_mado_button_o", {"", 0, 0, 0, 0, 0, 0, 0, 1}), 0);
}

// The label: one column further right over a sunken face.
TEST_F(buttons, LabelShiftsRightWhenTheFaceIsSunken)
{
    auto label_ink = [&] {
        pixel_set ink;
        for (int y = 76; y < 88; y++)
            for (int x = 116; x < 175; x++)
                if (s.pixel(x, y) == 0) ink.insert({x, y});
        return ink;
    };
    pointer_in(3, 40, 12, false);
    h.stream("z_mado_button", {"Go", 3, 10, 5, 0, 0, 8, 0});
    pixel_set up = label_ink();
    ASSERT_FALSE(up.empty());
    pointer_in(3, 40, 12, true);
    h.stream("z_mado_button", {"Go", 3, 10, 5, 0, 0, 8, 0});
    pixel_set down = label_ink(), shifted;
    for (auto [x, y] : up) shifted.insert({x + 1, y});
    EXPECT_EQ(down, shifted);
}
