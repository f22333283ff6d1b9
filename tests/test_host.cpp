// What the host page promises a host beyond the calls themselves: what the
// library leaves in a screen's DC, that an error the host raises during a
// fetch still gets every later fetch and then comes back, that the last
// brush and pen of a screen outlive the library, for the host to delete,
// and that no status is above 0, where a host's errors are.
#include "fixture.h"

#include <cstdio>
#include <string>

// Every attribute of a DC a host could rely on, as GDI reports it.
static std::string dc_state(HDC dc)
{
    POINT pos{}, window{}, viewport{}, brush_org{};
    GetCurrentPositionEx(dc, &pos);
    GetWindowOrgEx(dc, &window);
    GetViewportOrgEx(dc, &viewport);
    GetBrushOrgEx(dc, &brush_org);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    int has_clip = GetClipRgn(dc, clip);
    DeleteObject(clip);
    XFORM x{};
    GetWorldTransform(dc, &x);
    char text[640];
    snprintf(text, sizeof text,
             "bk mode %d, bk colour %06lx, text colour %08lx, align %u, extra %d, rop2 %d, fill mode %d, stretch %d, "
             "map mode %d, graphics mode %d, layout %lu, arc %d, dc brush %06lx, dc pen %06lx, "
             "brush %p, pen %p, font %p, bitmap %p, palette %p, position %ld,%ld, window org %ld,%ld, "
             "viewport org %ld,%ld, brush org %ld,%ld, clip %d, transform %g %g %g %g %g %g, path points %d",
             GetBkMode(dc), GetBkColor(dc), GetTextColor(dc), GetTextAlign(dc), GetTextCharacterExtra(dc), GetROP2(dc),
             GetPolyFillMode(dc), GetStretchBltMode(dc), GetMapMode(dc), GetGraphicsMode(dc), GetLayout(dc),
             GetArcDirection(dc), GetDCBrushColor(dc), GetDCPenColor(dc), GetCurrentObject(dc, OBJ_BRUSH),
             GetCurrentObject(dc, OBJ_PEN), GetCurrentObject(dc, OBJ_FONT), GetCurrentObject(dc, OBJ_BITMAP),
             GetCurrentObject(dc, OBJ_PAL), pos.x, pos.y, window.x, window.y, viewport.x, viewport.y, brush_org.x,
             brush_org.y, has_clip, x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy, GetPath(dc, nullptr, nullptr, 0));
    return text;
}

// A frame that paints with every kind of painter the library has, a drag,
// an open menu list, the editor's panels, copies and the pixel exports
// included, leaves the screen's DC as it was but for the two attributes
// every colour call sets.
TEST_F(lib, ADcKeepsAllButItsBackgroundModeAndTextColour)
{
    hostsim::screen &s = h.make_screen(1, 400, 300);
    h.make_screen(2, 16, 8).clear(WHITE);
    h.cur_screen = 1;
    HDC dc = s.ctx.buffer_dc;
    // The host's own choices, none of them the library's.
    HBRUSH host_brush = CreateSolidBrush(rgb(1, 2, 3));
    HPEN host_pen = CreatePen(PS_DOT, 1, rgb(4, 5, 6));
    SelectObject(dc, host_brush);
    SelectObject(dc, host_pen);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, rgb(7, 8, 9));
    SetTextColor(dc, rgb(10, 11, 12));
    MoveToEx(dc, 5, 6, nullptr);
    std::string before = dc_state(dc);

    script_array mode{4}, dx{4}, dy{4};
    mode[0] = 1;
    auto one_frame = [&](int x, int y, bool press, bool held) {
        h.call("z_mouse", x, y, 400, 300);
        h.call("z_bl_bt", press ? 512 : 0, held ? 1 : 0);
        frame_begin();
        h.call("z_sentakukuro", &s.ctx);
        h.stream("z_mado", {"Tools", 1, 200, 60, 20, 10, 0});
        h.stream("z_mado_mes", {"text", 1, 8, 6});
        h.stream("z_mado_button", {" OK", 1, 8, 30, 0, 0, 18, 0});
        h.stream("z_mado_button_o", {" Grid", 1, 80, 30, 0, 0, 10, 0, 0});
        h.stream("z_mado_gcopy", {1, 1, 0, 0, 16, 8, 150, 10});
        h.stream("z_mado", {"", 4, 250, 100, 20, 150, 1});
        h.stream("z_mdbt01", {mode});
        h.stream("z_mdbt02", {1, 2, 3, 4, 1});
        h.stream("z_mdbt03", {1, 0, 3, 4, 5, 6});
        h.stream("z_mdbt04", {1, 2, 3, 4, 5});
        h.stream("z_mdbt05", {dx, dy});
        h.stream("z_bUt", {"File", 0, 2});
        h.stream("z_a_bUt", {"Open", 0, 0});
        h.stream("z_a_bUt", {"Quit", 0, 1});
        h.stream("z_mes", {"a text", 300, 200});
        h.stream("z_lo_boxf", {300, 100, 380, 180});
        h.stream("z_gcopy", {1, 0, 0, 16, 8, 300, 250});
        h.stream("z_linea", {0, 299, 399, 0, 0x123456});
        h.stream("drawgcopy", {1, 0, 0, 16, 8, 350, 250});
        h.call("z_xline", &s.ctx, 0, 299, 399);
        h.call("drw_btn", &s.ctx, 300, 20);
        h.call("z_sentaku", &s.ctx);
        h.call("z_color", &s.ctx, -1, 3, 0);  // a palette colour, last
    };
    h.call("z_demdy02", &s.ctx, 400, 300);
    one_frame(60, 40, false, false);
    one_frame(60, 40, true, true);    // grabs the window by its title bar
    one_frame(120, 80, false, true);  // the outline follows
    EXPECT_EQ(drags[2], 1) << "no drag";
    one_frame(30, 8, true, false);    // drops it, and opens the menu
    one_frame(40, 30, false, false);  // over an item of the open list
    frame_begin();
    EXPECT_EQ(xs[1], 23 + 60) << "no drop";
    EXPECT_EQ(items[0], 1) << "no open list";

    std::string want = before;
    char bk[32], text[32];
    snprintf(bk, sizeof bk, "bk mode %d,", TRANSPARENT);
    snprintf(text, sizeof text, "text colour %08lx,", (unsigned long)(uint32_t)s.ctx.cur_color);
    want.replace(0, want.find(',') + 1, bk);
    size_t at = want.find("text colour");
    want.replace(at, want.find(',', at) - at + 1, text);
    EXPECT_EQ(dc_state(dc), want);
    EXPECT_EQ((uint32_t)s.ctx.cur_color, 0x01000003u) << "the last colour call was not the palette one";

    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(host_brush);
    DeleteObject(host_pen);
}

// ---- an error raised during a fetch ------------------------------------------------------------

// A host's record whose first fetch raises its error; every later fetch is
// counted and answered.
static struct {
    int32_t error;
    int fetches;
    int32_t variable[256];
} raised;

static int32_t __cdecl raising_int(int32_t)
{
    if (!raised.fetches++) raised.error = 5;
    return 0;
}
static const char *__cdecl raising_str()
{
    if (!raised.fetches++) raised.error = 5;
    return "";
}
static int32_t *__cdecl raising_var()
{
    if (!raised.fetches++) raised.error = 5;
    return raised.variable;
}

static screen_ctx *the_screen;
static screen_ctx *__cdecl one_screen(int32_t) { return the_screen; }

TEST_F(lib, AnErrorRaisedByAFetchComesBackAfterEveryLaterFetch)
{
    scr.clear(WHITE);
    h.call("z_kuroiro", &scr.ctx);
    const screen_ctx record = scr.ctx;
    the_screen = &scr.ctx;
    int32_t screen_id = 0;
    arg_stream stream{};
    stream.error_word = &raised.error;
    stream.cur_screen_id = &screen_id;
    stream.get_int = raising_int;
    stream.get_str = raising_str;
    stream.get_var = raising_var;
    stream.get_screen = one_screen;
    for (const export_line &e : export_table) {
        if (!e.stream) continue;
        raised.error = 0;
        raised.fetches = 0;
        EXPECT_EQ(h.find(e.name)((int32_t)(intptr_t)&stream, 0, 0, 0), 5) << e.name;
        EXPECT_EQ(raised.fetches, (int)strlen(e.args)) << e.name;
        EXPECT_TRUE(painted(WHITE).empty()) << e.name;
        EXPECT_EQ(memcmp(&record, &scr.ctx, sizeof record), 0) << e.name;
    }
}

// ---- unloading -------------------------------------------------------------------------------

// The library frees nothing of a screen's at FreeLibrary: the last brush and
// pen its colour call made stay in the record, alive, for the host to delete.
TEST(host_unload, TheLastBrushAndPenOutliveTheLibrary)
{
    HBRUSH brush;
    HPEN pen;
    {
        hostsim::host h;
        hostsim::screen &s = h.make_screen(0, 16, 8);
        h.call("z_akairo", &s.ctx);
        brush = s.ctx.fill_brush;
        pen = s.ctx.line_pen;
        s.ctx.fill_brush = nullptr;  // taken over here: the stand-in host would delete them
        s.ctx.line_pen = nullptr;
    }
    ASSERT_EQ(GetModuleHandleA("tesmor.dll"), nullptr) << "the library is still loaded";
    EXPECT_EQ(GetObjectType(brush), (DWORD)OBJ_BRUSH);
    EXPECT_EQ(GetObjectType(pen), (DWORD)OBJ_PEN);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(pen));
}

// ---- statuses ---------------------------------------------------------------------------------

// Every result an export gives without a pending error is 0 or below, so a
// host's positive error values never look like a status: each status the
// host page lists, and every export but func2 (whose message box waits for
// a person) called with every argument at values from the edges of 32 bits
// to the slots around 10 and 15.
TEST_F(lib, NoResultIsAboveZero)
{
    h.make_screen(1, 64, 48);
    script_array vars[] = {script_array{1024}, script_array{64}, script_array{64},
                           script_array{64}, script_array{64}, script_array{128}};
    script_array buffer{260}, var64{64};
    const int32_t values[] = {0, 1, -1, 2, 3, 10, 11, 15, 16, 63, 1000, INT32_MIN, INT32_MAX};
    for (int32_t v : values) {
        frame(10, 30, true, true);
        for (const export_line &e : export_table) {
            if (!strcmp(e.name, "func2")) continue;
            int32_t r;
            if (e.stream) {
                std::vector<arg> args;
                int arrays = 0;
                for (const char *k = e.args; *k; k++) {
                    if (*k == 't') args.emplace_back("a label");
                    else if (*k == 'A' || *k == 'm') args.emplace_back(vars[arrays++ % 6]);
                    else args.emplace_back(v);
                }
                r = h.stream(e.name, args);
            } else {
                int32_t a[4];
                for (int k = 0; k < 4; k++) {
                    char c = e.args[k];
                    a[k] = c == 'S' ? (int32_t)(intptr_t)&scr.ctx
                         : c == 'V' ? (int32_t)(intptr_t)var64.var()
                         : c == 'P' ? (int32_t)(intptr_t)buffer.data()
                         : c == 'B' ? (int32_t)(intptr_t)buffer.data()
                         : c == 't' ? (int32_t)(intptr_t)"a text"
                                    : v;
                }
                r = h.call(e.name, a[0], a[1], a[2], a[3]);
            }
            EXPECT_LE(r, 0) << e.name << " with " << v;
        }
    }

    // The statuses themselves: a click, a toggle on and off and at rest in
    // window 15, a window's title, the sum.
    hostsim::screen &shown = h.make_screen(3, 64, 48, true);
    SetWindowTextA(shown.hwnd, "a title");
    h.cur_screen = 0;
    script_array fold{64};
    h.call("z_bl_mia", fold.var());
    struct {
        const char *what;
        std::function<int32_t()> call;
        int32_t status;
    } statuses[] = {
        {"a click", [&] { return h.stream("z_mado_button", {"", 15, 0, 0, 20, 10, 0, 0}); }, -10},
        {"a toggle turned on", [&] { return h.stream("z_mado_button_o", {"", 15, 0, 0, 20, 10, 0, 0, 5}); }, -10},
        {"and off", [&] { return h.stream("z_mado_button_o", {"", 15, 0, 0, 20, 10, 0, 0, 5}); }, -11},
        {"at rest", [&] { return h.stream("z_mado_button_o", {"", 15, 30, 0, 20, 10, 0, 0, 6}); }, -15},
        {"the title's length", [&] { return h.call("func3", &shown.ctx, 0, 0, (int32_t)(intptr_t)buffer.data()); }, -7},
        {"the sum", [&] { return h.call("functest", 1); }, -1783293664},
    };
    // Window 15 at (0, 21), its client area from (4, 40): the pointer on
    // its buttons' face at client (0, 0), clicking in every frame, after a
    // frame that ends whatever drag the calls above began.
    frame(10, 45);
    h.call("z_sentakukuro", &scr.ctx);
    for (auto &s : statuses) {
        frame(10, 45, true, false);
        h.stream("z_mado", {"", 15, 50, 20, -3, -21, 0});
        EXPECT_EQ(s.call(), s.status) << s.what;
    }
}
