// Windows as a user moves them: hover, fold, grab, the dotted outline that
// follows the pointer, the drop, and the erases that clean up after it. Each
// frame runs in the order a script runs it.
#include "picture.h"

constexpr uint32_t OUTLINE = rgb(140, 140, 140);
constexpr uint32_t TITLE_BAR = rgb(0, 0, 127);

struct desk : lib {
    hostsim::screen &s = h.make_screen(1, 400, 300);
    hostsim::screen &oracle = h.make_screen(2, 400, 300);

    struct window {
        int slot, w, h, x, y;  // as the script passes them
        int border_only = 0;
    };
    std::vector<window> shown;

    void SetUp() override { h.cur_screen = 1; }

    // One frame: input, frame begin, outline clean-up, every window in the
    // order shown, outline. A second frame begin then copies the results
    // out; it changes nothing the next frame depends on, since it latches
    // the same pointer again.
    void step(int x, int y, bool press, int held)
    {
        h.call("z_mouse", x, y, s.w(), s.h());
        h.call("z_bl_bt", press ? 512 : 0, held);
        frame_begin();
        h.call("z_sentakukuro", &s.ctx);
        for (auto &w : shown) h.stream("z_mado", {"win", w.slot, w.w, w.h, w.x, w.y, w.border_only});
        h.call("z_sentaku", &s.ctx);
        frame_begin();
    }
    void press(int x, int y) { step(x, y, true, 1); }      // button goes down and stays down
    void drag_to(int x, int y) { step(x, y, false, 1); }   // moves with the button down
    void rest(int x, int y) { step(x, y, false, 0); }      // button up
    void click(int x, int y) { step(x, y, true, 0); }      // a press seen without the hold

    int drag_open(int slot) { return drags[2 * slot]; }
    int drag_folded(int slot) { return drags[2 * slot + 1]; }

    // The pixels of colour c.
    pixel_set in_colour(uint32_t c) const
    {
        pixel_set p;
        for (int y = 0; y < s.h(); y++)
            for (int x = 0; x < s.w(); x++)
                if (s.pixel(x, y) == c) p.insert({x, y});
        return p;
    }

    // The dotted band the outline is drawn as, for the given corners.
    pixel_set dotted_band(int x1, int y1, int x2, int y2)
    {
        oracle.clear();
        h.call("z_siroiro", &oracle.ctx);
        h.cur_screen = 2;
        h.stream("z_lo_boxf", {x1, y1, x2, y2});
        h.cur_screen = 1;
        auto v = oracle.painted();
        return {v.begin(), v.end()};
    }
};

// ---- what a window looks like ----------------------------------------------------------

// The window is its panel (or bar), the title bar, the white title and the
// fold button: the oracle paints these with the exports they are made of.
TEST_F(desk, WindowIsPaintedFromItsPartsInEveryFoldState)
{
    const int X = 20, Y = 30, w = 60, hh = 30;
    struct {
        int folded, border_only;
    } cases[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}};
    script_array fold_in{64};
    for (int theme = 0; theme < 4; theme++) {
        h.call("z_mado_color", 0, theme);
        for (auto &c : cases) {
            fold_in[7] = c.folded;
            h.call("z_bl_mia", fold_in.var());
            s.clear(UNTOUCHED);
            EXPECT_EQ(h.stream("z_mado", {"Tools", 7, w, hh, X - 3, Y - 21, c.border_only}), 0);
            EXPECT_EQ((uint32_t)s.ctx.cur_color, 0u) << "black is left current";

            oracle.clear(UNTOUCHED);
            h.cur_screen = 2;
            if (c.folded == 0) h.stream("z_demdy04", {X, Y, w, hh});
            if (c.folded == 1) h.call("z_demdy05", &oracle.ctx, X, Y, w);
            if (c.folded == 0 && c.border_only) {  // the client area keeps what it had
                h.call("z_color", &oracle.ctx, 0, 200, 0);
                h.stream("z_boxf", {X + 4, Y + 19, X + w + 3, Y + hh + 18});
            }
            h.call("z_aoiro", &oracle.ctx);
            h.stream("z_boxf", {X + 4, Y + 4, X + w + 3, Y + 16});
            h.call("z_siroiro", &oracle.ctx);
            h.stream("z_mes", {"Tools", X + 6, Y + 5});
            h.call("z_demdy06", &oracle.ctx, X, Y, w);
            h.cur_screen = 1;

            EXPECT_EQ(differing_pixels(s, oracle), 0) << "theme " << theme << " folded " << c.folded << " border " << c.border_only;
        }
    }
}

TEST_F(desk, WindowStandsAtTheScriptsPlaceBelowTheMenuBar)
{
    struct {
        int32_t x, y, X, Y;
    } cases[] = {
        {0, 0, 3, 21}, {10, 1, 13, 22}, {-50, -100, -47, 21}, {5, -21, 8, 21},
        {INT32_MAX, INT32_MAX, INT32_MIN + 2, 21},  // sums wrap; a wrapped y is far above the bar
    };
    for (auto &c : cases) {
        h.stream("z_mado", {"w", 4, 20, 10, c.x, c.y, 0});
        frame_begin();
        EXPECT_EQ(xs[4], c.X) << c.x;
        EXPECT_EQ(ys[4], c.Y) << c.y;
    }
}

// ---- the drag ----------------------------------------------------------------------------

// Window 0 with its frame at (100, 50), 209 x 124 pixels; its title bar
// takes the pointer at rows 55..65.
struct drag : desk {
    void SetUp() override
    {
        desk::SetUp();
        shown = {{0, 200, 100, 97, 29}};
    }
};

TEST_F(drag, OutlineFollowsThePointerAndTheWindowDropsWhereItWas)
{
    rest(150, 60);
    press(150, 60);
    EXPECT_EQ(drag_open(0), 1);
    EXPECT_EQ(dotted_band(100, 50, 308, 170), in_colour(OUTLINE)) << "the outline starts on the window";

    drag_to(180, 70);
    EXPECT_EQ(dotted_band(130, 60, 338, 180), in_colour(OUTLINE));
    EXPECT_EQ(xs[0], 100) << "the window itself stays";

    const uint32_t MARK = rgb(1, 2, 3);
    s.set_pixel(380, 250, MARK);
    drag_to(190, 80);
    EXPECT_EQ(dotted_band(140, 70, 348, 190), in_colour(OUTLINE));
    EXPECT_EQ(s.pixel(135, 178), themes[0].dark) << "the previous outline is erased";
    EXPECT_EQ(s.pixel(336, 100), themes[0].dark) << "its right band too";
    EXPECT_EQ(s.pixel(380, 250), MARK) << "and nothing else: it lay inside the work area";

    rest(190, 80);
    EXPECT_EQ(drag_open(0), 0);
    EXPECT_TRUE(in_colour(OUTLINE).empty());
    EXPECT_EQ(xs[0], 100) << "painted at its old place once more";
    EXPECT_EQ(s.pixel(105, 55), TITLE_BAR);

    rest(190, 80);
    EXPECT_EQ(xs[0], 140);
    EXPECT_EQ(ys[0], 70);
    EXPECT_EQ(s.pixel(105, 55), themes[0].dark) << "the old place is erased";
    EXPECT_EQ(s.pixel(145, 75), TITLE_BAR);

    // A click on the title bar grabs and drops in one call: it doesn't add
    // the old drag's travel a second time.
    click(200, 80);
    rest(200, 80);
    EXPECT_EQ(xs[0], 140);
    EXPECT_EQ(ys[0], 70);
}

TEST_F(drag, PressOnTheFoldButtonWithTheButtonHeldFoldsAndDrags)
{
    rest(295, 60);
    press(295, 60);
    EXPECT_EQ(folded[0], 1);
    EXPECT_EQ(drag_folded(0), 1);
    EXPECT_EQ(drag_open(0), 0);

    drag_to(325, 70);
    EXPECT_EQ(dotted_band(130, 60, 338, 80), in_colour(OUTLINE)) << "20 rows: the folded outline";

    rest(325, 70);
    rest(325, 70);
    EXPECT_EQ(xs[0], 130);
    EXPECT_EQ(ys[0], 60);
    EXPECT_EQ(s.pixel(150, 150), themes[0].dark) << "the open panel's old place is erased";
    EXPECT_EQ(s.pixel(150, 83), themes[0].dark) << "only the bar is painted";
    EXPECT_EQ(s.pixel(150, 82), 0u) << "the bar's black bottom row";
}

TEST_F(drag, FoldButtonFlipsOncePerPressAndShowsPressedWhileHeld)
{
    // The fold button's top-left pixel at (289, 56): white raised, black pressed.
    auto pressed_look = [&] { return s.pixel(289, 56) == 0; };
    rest(295, 60);
    EXPECT_FALSE(pressed_look());
    click(295, 60);
    EXPECT_EQ(folded[0], 1);
    EXPECT_EQ(drag_folded(0) + drag_open(0), 0) << "no drag without the hold";
    rest(295, 60);
    EXPECT_EQ(folded[0], 1);

    drag_to(295, 60);  // held, no press
    EXPECT_EQ(folded[0], 1);
    EXPECT_TRUE(pressed_look());
    rest(295, 60);
    click(295, 60);
    EXPECT_EQ(folded[0], 0);

    // A fold value of 2 paints no panel, never changes and never grabs.
    script_array fold_in{64};
    fold_in[0] = 2;
    h.call("z_bl_mia", fold_in.var());
    press(295, 60);
    rest(295, 60);
    EXPECT_EQ(folded[0], 2);
    EXPECT_EQ(drag_folded(0) + drag_open(0), 0);
}

// The fold button takes the pointer at columns 290..300, rows 57..63.
TEST_F(drag, EveryEdgeOfTheFoldButton)
{
    struct {
        int x, y, folds;
    } points[] = {
        {290, 60, 1}, {300, 60, 1}, {295, 57, 1}, {295, 63, 1},
        {289, 60, 0}, {301, 60, 0}, {295, 56, 0}, {295, 64, 0},
    };
    script_array open{64};
    for (auto &p : points) {
        h.call("z_bl_mia", open.var());
        rest(p.x, p.y);
        click(p.x, p.y);
        rest(p.x, p.y);
        EXPECT_EQ(folded[0], p.folds) << p.x << "," << p.y;
    }
}

TEST_F(drag, HeldValueOtherThanOneEndsTheDrag)
{
    rest(150, 60);
    press(150, 60);
    drag_to(170, 90);
    step(170, 90, false, 3);  // the hold test still passes
    EXPECT_EQ(drag_open(0), 0);
    rest(170, 90);
    EXPECT_EQ(xs[0], 120);
    EXPECT_EQ(ys[0], 80);
}

// The drop adds the whole travel to the window's offset; the floor at row 21
// applies to the position only.
TEST_F(drag, OffsetKeepsItsFullValueAboveTheFloor)
{
    auto drag_by = [&](int x, int y, int dy) {
        rest(x, y);
        press(x, y);
        drag_to(x, y + dy);
        rest(x, y + dy);
        rest(x, y + dy);
    };
    shown = {{0, 200, 100, 97, 9}};  // frame at row 30
    drag_by(150, 40, -50);
    EXPECT_EQ(ys[0], 21);
    drag_by(150, 30, 30);
    EXPECT_EQ(ys[0], 21) << "offset -20: still above the floor";
    drag_by(150, 30, 20);
    EXPECT_EQ(ys[0], 30);
}

// ---- two windows ----------------------------------------------------------------------

// Window 2 at (100, 50) and window 5 at (150, 70) overlap at 151..207 x 71..133.
struct pair_of_windows : desk {
    void SetUp() override
    {
        desk::SetUp();
        shown = {{2, 100, 60, 97, 29}, {5, 100, 60, 147, 49}};
    }
};

TEST_F(pair_of_windows, HighestSlotTakesThePointerAndAloneReacts)
{
    rest(180, 80);  // over window 2's panel and window 5's title bar
    EXPECT_EQ(hot[5], 1);
    EXPECT_EQ(hot[2], 0);
    press(180, 80);
    EXPECT_EQ(drag_open(5), 1);
    EXPECT_EQ(drag_open(2), 0);
    rest(180, 80);
    rest(180, 80);

    // Window 2 becomes hot one frame after the pointer leaves window 5.
    rest(120, 60);
    EXPECT_EQ(hot[2], 0);
    EXPECT_EQ(hot[5], 0);
    rest(120, 60);
    EXPECT_EQ(hot[2], 1);
    EXPECT_EQ(std::count(hot.data(), hot.data() + 16, 1), 1);
}

// Values other than 1 that a script wrote into the hot flags are cleared
// as soon as one window is hot, even when that window is slot 0.
TEST_F(desk, OneHotWindowClearsStrayFlags)
{
    shown = {{0, 100, 60, 97, 29}};
    script_array stray{64};
    stray[5] = 2;
    stray[9] = -1;
    h.call("z_bl_mib", stray.var());
    rest(150, 100);
    EXPECT_EQ(hot[0], 1);
    for (int i = 1; i < 16; i++) EXPECT_EQ(hot[i], 0) << i;
}

TEST_F(pair_of_windows, DuringADragNoHotFlagFollowsThePointer)
{
    rest(120, 60);
    rest(120, 60);
    press(120, 60);  // grabs window 2
    drag_to(180, 100);
    drag_to(200, 120);
    EXPECT_EQ(hot[2], 1);
    EXPECT_EQ(hot[5], 0);
}

// ---- the erases ---------------------------------------------------------------------------

// An erase that reaches the screen frame's strips (columns below 3 or past
// W - 4, rows below 23 or past H - 4 for the outline; a box not strictly
// inside 2 < x, x2 < W - 3, y2 < H - 3 for the old place) repaints the whole
// frame; one that stays inside erases only itself. Window 0 is 200 x 100.
TEST_F(desk, ErasesRepaintTheFrameExactlyWhenTheyReachIt)
{
    struct {
        const char *what;
        int X, Y;       // the window's frame corner
        bool old_place;  // the erase of the old place, else of the outline
        bool repaint;
    } cases[] = {
        {"outline at x 3", 3, 40, false, false},    {"outline at x 2", 2, 40, false, true},
        {"outline at y 23", 40, 23, false, false},  {"outline at y 22", 40, 22, false, true},
        {"outline to x 396", 188, 40, false, false}, {"outline to x 397", 189, 40, false, true},
        {"outline to y 296", 40, 176, false, false}, {"outline to y 297", 40, 177, false, true},
        {"old place at x 3", 3, 40, true, false},   {"old place at x 2", 2, 40, true, true},
        {"old place to x 396", 188, 40, true, false}, {"old place to x 397", 189, 40, true, true},
        {"old place to y 296", 40, 173, true, false}, {"old place to y 297", 40, 174, true, true},
    };
    for (auto &c : cases) {
        // The screen is cleared right before z_sentakukuro of the frame
        // under test, so what that call paints stands alone.
        auto frame = [&](int x, int y, bool press, int held, bool clear) {
            h.call("z_mouse", x, y, s.w(), s.h());
            h.call("z_bl_bt", press ? 512 : 0, held);
            frame_begin();
            if (clear) s.clear(UNTOUCHED);
            h.call("z_sentakukuro", &s.ctx);
            bool repainted = s.pixel(399, 150) != UNTOUCHED;
            h.stream("z_mado", {"win", 0, 200, 100, c.X - 3, c.Y - 21, 0});
            h.call("z_sentaku", &s.ctx);
            return repainted;
        };
        int tx = c.X + 20, ty = c.Y + 8;  // on the title bar
        frame(tx, ty, false, 0, false);
        frame(tx, ty, true, 1, false);
        if (!c.old_place) {
            EXPECT_EQ(frame(tx, ty, false, 1, true), c.repaint) << c.what;  // erases the outline where it began
        } else {
            frame(tx, ty, false, 0, false);  // released: the drop, with no travel
            EXPECT_EQ(frame(tx, ty, false, 0, true), c.repaint) << c.what;  // the erase of the old place
        }
        for (int k = 0; k < 4; k++) frame(tx, ty, false, 0, false);  // the drag and its erases are over
        EXPECT_EQ(xs[0], c.X) << c.what << ": no travel, no move";
    }
}

// The two repaints of the work area and its frame, on a 12 x 28 screen.
TEST_F(desk, ErasesNearTheEdgeRepaintTheWorkAreaAndFrameInEveryTheme)
{
    auto &small = h.make_screen(3, 12, 28);
    auto cleanup = [&](bool press, int held) {
        h.call("z_mouse", 150, 60, 12, 28);
        h.call("z_bl_bt", press ? 512 : 0, held);
        frame_begin();
        small.clear(UNTOUCHED);
        h.call("z_sentakukuro", &small.ctx);
    };
    // The screen frame, after an outline erase that reaches past the edge.
    const picture screen_frame = {
        "LLLLLLLLLLLL", "LLLLLLLLLLLL", "LLLLLLLLLLLL", "LLLLLLLLLLLL", "LLLLLLLLLLLL", "LLLLLLLLLLLL",
        "LLLLLLLLLLLL", "LLLLLLLLLLLL", "LLLLLLLLLLLL", "LLLLLLLLLLLL", "LLLLLLLLLLLL", "LLLLLLLLLLLL",
        "LLLLLLLLLLLL", "LLLLLLLLLLLL", "LLLLLLLLLLLL", "LLLLLLLLLLLL", "LLLLLLLLLLLL", "LLLLLLLLLLLL",
        "LLLLLLLLLLLL",
        "LDDDDDDDDDLL",
        "LDKKKKKKKWLL",
        "LDKDDDDDDWLL", "LDKDDDDDDWLL", "LDKDDDDDDWLL", "LDKDDDDDDWLL",
        "LDWWWWWWWWLL",
        "LLLLLLLLLLLL", "LLLLLLLLLLLL"};
    // The old place (0, 0)-(8, 23) of a window never placed, and the frame
    // repainted around it: column 0 and the menu bar's rows keep the box.
    const picture frame_with_box = {
        "DLLLLLLLLLLL", "DLLLLLLLLLLL", "DLLLLLLLLLLL",
        "DLLDDDDDD.LL", "DLLDDDDDD.LL", "DLLDDDDDD.LL", "DLLDDDDDD.LL", "DLLDDDDDD.LL", "DLLDDDDDD.LL",
        "DLLDDDDDD.LL", "DLLDDDDDD.LL", "DLLDDDDDD.LL", "DLLDDDDDD.LL", "DLLDDDDDD.LL", "DLLDDDDDD.LL",
        "DLLDDDDDD.LL", "DLLDDDDDD.LL", "DLLDDDDDD.LL", "DLLDDDDDD.LL",
        "DDDDDDDDDDLL",
        "DDKKKKKKKWLL",
        "DDKDDDDDDWLL", "DDKDDDDDDWLL", "DDKDDDDDDWLL", ".DKDDDDDDWLL",
        ".DWWWWWWWWLL",
        "LLLLLLLLLLLL", "LLLLLLLLLLLL"};

    for (int theme = 0; theme < 4; theme++) {
        h.call("z_mado_color", 0, theme);
        // No drag since load: a click erases slot 0's place in the second
        // call after its last held frame, and only then.
        cleanup(true, 1);
        EXPECT_TRUE(small.painted(UNTOUCHED).empty());
        cleanup(false, 0);
        EXPECT_TRUE(small.painted(UNTOUCHED).empty());
        cleanup(false, 0);
        expect_picture(small, frame_with_box, themes[theme], UNTOUCHED, "frame with box");
        cleanup(false, 0);
        EXPECT_TRUE(small.painted(UNTOUCHED).empty());
    }

    // A drag of window 0: on this tiny screen every outline reaches the edge.
    shown = {{0, 200, 100, 97, 29}};
    press(150, 60);
    for (int theme = 0; theme < 4; theme++) {
        h.call("z_mado_color", 0, theme);
        cleanup(false, 1);
        expect_picture(small, screen_frame, themes[theme], UNTOUCHED, "screen frame");
    }
}
