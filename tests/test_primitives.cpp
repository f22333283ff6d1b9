// The primitives as pixels in the buffer: boxes, lines, outlines, dotted
// lines and frames, text, copies between screens, and immediate mode.
#include "fixture.h"

// These tests call the drawing exports and compare the pixels they leave in a screen's buffer with
// a set worked out by hand. Exports called through h.stream draw on the screen h.cur_screen names,
// while those called through h.call are handed a screen's record. The small builders turn
// coordinates or an ASCII picture into the expected set, so one equality check catches both
// missing and stray pixels. Most tests first call z_siroiro, which makes white the current colour,
// since the shapes take no colour of their own. The immediate tests also read the window the
// buffer is copied to.
static pixel_set row(int y, int x1, int x2, int step = 1)
{
    pixel_set s;
    for (int x = x1; x <= x2; x += step) s.insert({x, y});
    return s;
}

// Both ends are included when the step lands on them: column(5, 1, 7, 2) gives y 1, 3, 5 and 7.
static pixel_set column(int x, int y1, int y2, int step = 1)
{
    pixel_set s;
    for (int y = y1; y <= y2; y += step) s.insert({x, y});
    return s;
}

// Shapes may share pixels, such as the corner of two edges; the set keeps one of each.
static pixel_set join(pixel_set a, const pixel_set &b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// An ASCII picture, '#' for a painted pixel, top-left at (0, 0).
static pixel_set picture(std::initializer_list<const char *> rows)
{
    pixel_set s;
    int y = 0;
    for (const char *r : rows) {
        for (int x = 0; r[x]; x++)
            if (r[x] == '#') s.insert({x, y});
        y++;
    }
    return s;
}

// args needs at least two entries, both ints, because the failure message prints the first two.
struct shape_case {
    const char *name;
    std::vector<arg> args;
    pixel_set expected;
};

TEST_F(lib, StreamShapesPaintTheirPixels)
{
    // z_lo_line moves x and y by 2 each until they reach their ends and leaves out the end point,
    // so 0 to 10 stops at 8. An axis that arrives first waits: (0,0) to (4,10) runs diagonally to
    // (4,4), then down to (4,8). An x that starts beyond its end jumps there at once, so (10,0) to
    // (0,5) has dots only at x 0.
    const shape_case cases[] = {
        {"z_boxf", {5, 5, 5, 5}, {{5, 5}}},
        {"z_boxf", {0, 0, 9, 0}, row(0, 0, 9)},
        {"z_boxf", {2, 3, 4, 5}, join(join(row(3, 2, 4), row(4, 2, 4)), row(5, 2, 4))},
        {"z_line", {0, 7, 0, 9}, column(0, 7, 9)},
        {"z_lline", {0, 0, 9, 4}, join(join(row(0, 0, 9), row(4, 0, 9)), join(column(0, 1, 4), column(9, 1, 4)))},
        {"z_lo_line", {0, 0, 10, 0}, row(0, 0, 8, 2)},
        {"z_lo_line", {0, 0, 9, 0}, row(0, 0, 8, 2)},
        {"z_lo_line", {3, 3, 3, 3}, {}},
        {"z_lo_line", {0, 0, 4, 10}, {{0, 0}, {2, 2}, {4, 4}, {4, 6}, {4, 8}}},
        {"z_lo_line", {10, 0, 0, 5}, {{0, 0}, {0, 2}, {0, 4}}},
        {"z_lo_line", {5, 1, 5, 9}, column(5, 1, 7, 2)},
        {"z_lo_boxf", {1, 1, 12, 10}, picture({
                                           "..............",
                                           ".#.#.#.#.#.##.",
                                           "..#.#.#.#.##..",
                                           ".#.#.#.#.##.#.",
                                           "..#.#.#.##.#..",
                                           ".#.#......#.#.",
                                           "..#.#....#.#..",
                                           ".#.##.#.#.#.#.",
                                           "..##.#.#.#.#..",
                                           ".##.#.#.#.#.#.",
                                           ".#.#.#.#.#.#..",
                                       })},
        // Right to left there are no top and bottom dots, and the sides
        // show their last dot, one row past each ring's bottom.
        {"z_lo_boxf", {12, 1, 1, 11}, picture({
                                           "................",
                                           ".#..........#...",
                                           "#............#..",
                                           ".#..........#.#.",
                                           "#............#.#",
                                           ".#..........#.#.",
                                           "#............#.#",
                                           ".#..........#.#.",
                                           "#............#.#",
                                           ".#..........#.#.",
                                           "#............#..",
                                           ".#..........#...",
                                       })},
    };
    for (auto &c : cases) {
        // Each case starts from an empty buffer, or the previous shape would count as painted.
        scr.clear();
        h.call("z_siroiro", &scr.ctx);
        EXPECT_EQ(h.stream(c.name, c.args), 0);
        EXPECT_EQ(painted(), c.expected) << c.name << " " << c.args[0].i << "," << c.args[1].i;
    }
}

TEST_F(lib, DirectShapesPaintTheirPixels)
{
    h.call("z_siroiro", &scr.ctx);
    EXPECT_EQ(h.call("z_pset", &scr.ctx, 7, 8, 99), 0);
    EXPECT_EQ(painted(), pixel_set({{7, 8}}));
    scr.clear();
    // The order is start x, y, end x; z_yline below takes x, start y, end y.
    h.call("z_xline", &scr.ctx, 2, 4, 11);
    EXPECT_EQ(painted(), row(4, 2, 11));
    scr.clear();
    h.call("z_yline", &scr.ctx, 3, 10, 12);
    EXPECT_EQ(painted(), column(3, 10, 12));
}

TEST_F(lib, DottedLineStopsAfter1024Dots)
{
    // 1024 dots two apart end at x 2046. The width of 2052 leaves room for dots at 2048 and 2050,
    // so a limit set too high would show.
    auto &wide = h.make_screen(1, 2052, 2);
    h.cur_screen = 1;
    h.call("z_siroiro", &wide.ctx);
    h.stream("z_lo_line", {0, 0, 5000, 0});
    auto v = wide.painted();
    EXPECT_EQ(pixel_set(v.begin(), v.end()), row(0, 0, 2046, 2));
}

// Sums of extreme coordinates wrap; nothing lands on the screen by accident.
TEST_F(lib, ExtremeCoordinatesWrapQuietly)
{
    h.call("z_siroiro", &scr.ctx);
    const int32_t M = INT32_MAX, m = INT32_MIN;
    // Row 0 is on the screen, so only x keeps these dots off it: M - 3, M - 1, then INT32_MIN.
    h.stream("z_lo_line", {M - 3, 0, M, 0});  // x passes INT_MAX and wraps far left
    h.stream("z_lo_line", {M - 1, M - 1, m, m});
    h.stream("z_lo_boxf", {M - 2, M - 2, M, M});
    h.stream("z_lo_boxf", {m, m, m + 2, m + 2});
    h.stream("z_lline", {M, M, M, M});
    h.stream("z_boxf", {M, M, M, M});
    h.call("z_xline", &scr.ctx, m, M, M);
    h.call("z_yline", &scr.ctx, M, m, M);
    // The top edge reaches 63 pixels to the right of its start, so its far end wraps too.
    h.call("drw_btn", &scr.ctx, M - 10, M - 10);
    EXPECT_TRUE(painted().empty());
    EXPECT_TRUE(scr.guards_intact());
}

TEST_F(lib, TextIsDrawnInTheCurrentColourWithoutABackground)
{
    h.call("z_siroiro", &scr.ctx);
    EXPECT_EQ(h.stream("z_mes", {"", 2, 2}), 0);
    EXPECT_TRUE(painted().empty());

    // On a background that is neither black nor white, a filled text box in either colour would
    // show up as ink.
    scr.clear(rgb(10, 20, 30));
    EXPECT_EQ(h.stream("z_mes", {"Hi", 4, 5}), 0);
    auto ink = painted(rgb(10, 20, 30));
    // Without any ink the loop below would pass without checking anything.
    ASSERT_FALSE(ink.empty());
    for (auto [x, y] : ink) {
        EXPECT_GE(x, 4);
        EXPECT_GE(y, 5);
        EXPECT_EQ(scr.pixel(x, y), WHITE);  // transparent: only ink is painted
    }
}

TEST_F(lib, ScreenCopyTakesItsSourceByOffsetFromTheCurrentScreen)
{
    auto &dst = h.make_screen(2, 32, 16);
    auto &src = h.make_screen(3, 32, 16);
    // Each source pixel has its own colour, so a copy shifted by one pixel fails; blue 77 keeps
    // them all different from the 0 expected outside the copy.
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 32; x++) src.set_pixel(x, y, rgb(x * 8, y * 16, 77));
    h.cur_screen = 2;
    // The arguments are screen offset, source x and y, width and height, then target x and y.
    // Offset 1 from screen 2 reads screen 3, and source (4, 2) lands on (10, 11), hence x - 6 and
    // y - 9 below.
    EXPECT_EQ(h.stream("z_gcopy", {1, 4, 2, 5, 3, 10, 11}), 0);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 32; x++) {
            bool inside = x >= 10 && x < 15 && y >= 11 && y < 14;
            ASSERT_EQ(dst.pixel(x, y), inside ? src.pixel(x - 6, y - 9) : 0u) << x << "," << y;
        }

    // Offset 0 copies within the current screen.
    h.cur_screen = 3;
    // Two pixels by one at (30, 15) exactly fill the end of the last row.
    h.stream("z_gcopy", {0, 0, 0, 2, 1, 30, 15});
    EXPECT_EQ(src.pixel(30, 15), src.pixel(0, 0));
    EXPECT_EQ(src.pixel(31, 15), src.pixel(1, 0));
    EXPECT_TRUE(dst.guards_intact() && src.guards_intact());
}

TEST_F(lib, ButtonEdgesAreBlueAndLeaveBlueCurrent)
{
    auto &s = h.make_screen(1, 96, 40);
    EXPECT_EQ(h.call("drw_btn", &s.ctx, 10, 5, 0), 0);
    auto v = s.painted();
    // From (10, 5) the top edge is 64 pixels long and the left edge 25, both counting the shared
    // corner.
    EXPECT_EQ(pixel_set(v.begin(), v.end()), join(row(5, 10, 73), column(10, 5, 29)));
    for (auto [x, y] : v) EXPECT_EQ(s.pixel(x, y), rgb(0, 0, 255));
    h.cur_screen = 1;
    // No colour call comes before this box, so its blue can only be what drw_btn left current.
    h.stream("z_boxf", {50, 20, 50, 20});
    EXPECT_EQ(s.pixel(50, 20), rgb(0, 0, 255));
}

// Immediate mode: the single-line exports and drw_btn copy what they painted
// to the window, shifted by the view.
struct immediate : lib {
    hostsim::screen &win = h.make_screen(1, 128, 64, true);

    void SetUp() override
    {
        // The window starts at 0, so a pixel that differs must have been copied there.
        win.fill_window(0);
        win.ctx.show_now = 1;
    }
};

TEST_F(immediate, LinesAreShownAtOnceAtTheViewOffset)
{
    // A window position is the buffer position minus the view: buffer x 5 to 14 on row 7 shows as
    // x 2 to 11 on row 5.
    win.ctx.view_x = 3;
    win.ctx.view_y = 2;
    h.call("z_siroiro", &win.ctx);
    h.call("z_xline", &win.ctx, 5, 7, 14);
    for (int x = 0; x < 20; x++) EXPECT_EQ(win.window_pixel(x, 5), x >= 2 && x <= 11 ? WHITE : 0u) << x;
    h.call("z_yline", &win.ctx, 30, 10, 12);
    for (int y = 0; y < 20; y++) EXPECT_EQ(win.window_pixel(27, y), y >= 8 && y <= 10 ? WHITE : 0u) << y;

    // Out of immediate mode only the buffer is painted.
    win.ctx.show_now = 0;
    h.call("z_xline", &win.ctx, 5, 30, 14);
    EXPECT_EQ(win.pixel(5, 30), WHITE);
    // Buffer (5, 30) would show here if it were copied.
    EXPECT_EQ(win.window_pixel(2, 28), 0u);
}

TEST_F(immediate, ButtonShowsItsEdgesAndA63By24Block)
{
    // Paint the buffer white without showing it; drw_btn then shows its box.
    h.call("z_siroiro", &win.ctx);
    h.cur_screen = 1;
    // z_boxf does not copy to the window even with show_now set, so white found there later was
    // brought by drw_btn.
    h.stream("z_boxf", {0, 0, 127, 63});
    h.call("drw_btn", &win.ctx, 10, 10);
    const uint32_t BLUE = rgb(0, 0, 255);
    EXPECT_EQ(win.window_pixel(73, 10), BLUE);      // end of the top edge
    EXPECT_EQ(win.window_pixel(10, 34), BLUE);      // end of the left edge
    // The block starts at (10, 10) and covers x 10 to 72 and y 10 to 33, one short of both edge
    // ends, which the edges' own copies show.
    EXPECT_EQ(win.window_pixel(72, 33), WHITE);     // last pixel of the block
    EXPECT_EQ(win.window_pixel(73, 33), 0u);        // one short across
    EXPECT_EQ(win.window_pixel(72, 34), 0u);        // and down
}

TEST_F(immediate, APaletteIsSelectedForTheCopyAndPutBack)
{
    // The fields are laid out as in LOGPALETTE with a single entry, which the cast below relies
    // on.
    struct {
        WORD version = 0x300, count = 1;
        PALETTEENTRY e[1] = {{255, 255, 255, 0}};
    } lp;
    HPALETTE pal = CreatePalette((LOGPALETTE *)&lp);
    win.ctx.palette = pal;
    h.call("z_siroiro", &win.ctx);
    h.call("z_xline", &win.ctx, 0, 0, 9);
    EXPECT_EQ(win.window_pixel(9, 0), WHITE);
    DeleteObject(pal);  // it was selected back out, so it can go
    // GetObjectType gives 0 for a handle that is no longer valid, so this shows the deletion took
    // effect.
    EXPECT_EQ(GetObjectType(pal), 0u);
}
