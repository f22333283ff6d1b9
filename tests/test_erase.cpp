// The erase of a window's old place after a fold or a drop, when the next
// press comes soon after: on another window's title bar it begins that
// window's drag, and the old place of the first must still be erased. A
// script paints the backdrop once, so a place left unerased stays on it.
#include "fixture.h"

constexpr uint32_t WORK_AREA = rgb(127, 127, 127);  // the dark face of theme 0

struct erase_after : lib {
    hostsim::screen &s = h.make_screen(1, 400, 300);
    void SetUp() override
    {
        h.cur_screen = 1;
        h.call("z_demdy02", &s.ctx, 400, 300);
    }
    int one_border_only = 0;  // window 1 paints its border alone: its client area is the script's
    // Window 1 at frame (13, 31), 120 x 60; window 2 at frame (203, 51), 140 x 70.
    void step(int x, int y, bool press, bool held)
    {
        h.call("z_mouse", x, y, s.w(), s.h());
        h.call("z_bl_bt", press ? 512 : 0, held ? 1 : 0);
        frame_begin();
        h.call("z_sentakukuro", &s.ctx);
        h.stream("z_mado", {"One", 1, 120, 60, 10, 10, one_border_only});
        h.stream("z_mado", {"Two", 2, 140, 70, 200, 30, 0});
        h.call("z_sentaku", &s.ctx);
    }
    // The pixels of the box that are not the colour.
    int not_of(uint32_t colour, int x1, int y1, int x2, int y2) const
    {
        int n = 0;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) n += s.pixel(x, y) != colour;
        return n;
    }
    int not_erased(int x1, int y1, int x2, int y2) const { return not_of(WORK_AREA, x1, y1, x2, y2); }
    // What a script paints once: a green box.
    void paint_once(int x1, int y1, int x2, int y2)
    {
        h.call("z_midoriiro", &s.ctx);
        h.stream("z_boxf", {x1, y1, x2, y2});
    }
};

struct erase_case {
    const char *what;
    bool drag_first;  // window 1 is dragged and dropped; else folded by its button
    int gap;          // frames with the button up between that and the press on window 2
};

class erase_then_press : public erase_after, public ::testing::WithParamInterface<erase_case> {};

TEST_P(erase_then_press, leaves_no_old_place)
{
    const erase_case &c = GetParam();
    step(390, 290, false, false);
    step(390, 290, false, false);
    if (c.drag_first) {
        step(60, 40, true, true);  // window 1's title bar
        step(60, 200, false, true);
        step(60, 200, false, true);
    } else {
        step(128, 41, true, true);  // window 1's fold button
    }
    for (int k = 0; k < c.gap; k++) step(c.drag_first ? 60 : 128, c.drag_first ? 200 : 41, false, false);
    step(260, 60, true, true);  // window 2's title bar: its drag begins
    step(250, 80, false, true);
    for (int k = 0; k < 5; k++) step(250, 80, false, false);

    // Window 1's old body: below its bar when it was folded, all of it when
    // it was dropped 160 rows lower.
    int top = c.drag_first ? 31 : 31 + 23;
    EXPECT_EQ(not_erased(13, top, 141, 114), 0) << c.what;
    EXPECT_EQ(folded[1], c.drag_first ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(cases, erase_then_press,
                         ::testing::Values(erase_case{"fold, then a press in the next frame", false, 1},
                                           erase_case{"fold, then a press one frame later", false, 2},
                                           erase_case{"fold, then a press once the erase is done", false, 3},
                                           erase_case{"drop, then a press in the next frame", true, 1},
                                           erase_case{"drop, then a press one frame later", true, 2},
                                           erase_case{"drop, then a press once the erase is done", true, 3}));

// Each erase is done once. What the script paints at the erased place
// afterwards stays, through the next frame begins and the next clicks.
constexpr uint32_t GREEN = rgb(0, 255, 0);

// Menu 2's list (columns 129..258, rows 18..95 with 3 items) closed by a
// click on its title is erased at the next frame begin, and not again.
TEST_F(erase_after, ClosedListIsErasedOnce)
{
    auto menu_step = [&](int x, int y, bool press) {
        h.call("z_mouse", x, y, s.w(), s.h());
        h.call("z_bl_bt", press ? 512 : 0, press ? 1 : 0);
        frame_begin();
        h.call("z_sentakukuro", &s.ctx);
        h.stream("z_bUt", {"Menu", 2, 3});
        for (int j = 0; j < 3; j++) h.stream("z_a_bUt", {"Item", 2, j});
        h.call("z_sentaku", &s.ctx);
    };
    menu_step(150, 8, true);  // opens
    menu_step(150, 8, false);
    menu_step(150, 8, true);  // closes
    menu_step(390, 290, false);
    ASSERT_EQ(not_erased(140, 30, 250, 90), 0) << "the list erased";
    // The click's countdown runs out: the work area is painted anew.
    for (int k = 0; k < 2; k++) menu_step(390, 290, false);
    paint_once(140, 30, 250, 90);
    for (int k = 0; k < 3; k++) menu_step(390, 290, false);
    EXPECT_EQ(not_of(GREEN, 140, 30, 250, 90), 0);
}

// Window 1, its client area the script's, dragged 160 rows down: its old
// place is erased two frames after the release. Then a click on the
// backdrop and a second press soon after, with the button still down: the
// second press comes just when an erase that was still due would be done,
// and there is none due.
TEST_F(erase_after, DroppedWindowsOldPlaceIsErasedOnce)
{
    one_border_only = 1;
    step(390, 290, false, false);
    step(60, 40, true, true);  // window 1's title bar
    step(60, 200, false, true);
    step(60, 200, false, true);
    for (int k = 0; k < 5; k++) step(60, 200, false, false);
    ASSERT_EQ(not_erased(13, 31, 141, 114), 0) << "the old place erased";
    EXPECT_EQ(ys[1], 191);

    paint_once(30, 220, 120, 260);  // in window 1's client area at its new place
    step(300, 250, true, true);
    step(300, 250, false, false);
    step(300, 250, true, true);
    EXPECT_EQ(not_of(GREEN, 30, 220, 120, 260), 0);
}
