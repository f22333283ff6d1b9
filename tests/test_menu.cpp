// The menu bar as a user works it, frame by frame: opening by a click,
// sliding to another title, closing, choosing an item, clicking elsewhere,
// and the erase of a closed list at the next frame begin.
#include "picture.h"

constexpr uint32_t BLUE = rgb(0, 0, 127);

struct bar : lib {
    hostsim::screen &s = h.make_screen(1, 400, 300);
    struct menu {
        int m, n;  // slot, item count
    };
    std::vector<menu> menus = {{0, 3}, {2, 3}, {4, 2}};
    std::vector<std::array<int, 5>> windows;  // slot, w, h, x, y

    void SetUp() override
    {
        h.cur_screen = 1;
        s.clear(UNTOUCHED);
    }

    // A frame: its input and frame begin, then its calls, windows first,
    // then each title followed by its items.
    void begin(int x, int y, bool press = false)
    {
        h.call("z_mouse", x, y, s.w(), s.h());
        h.call("z_bl_bt", press ? 512 : 0, press ? 1 : 0);
        frame_begin();
    }
    void calls()
    {
        h.call("z_sentakukuro", &s.ctx);
        for (auto &w : windows) h.stream("z_mado", {"win", w[0], w[1], w[2], w[3], w[4], 0});
        for (auto &m : menus) {
            h.stream("z_bUt", {"Menu", m.m, m.n});
            for (int j = 0; j < m.n; j++) h.stream("z_a_bUt", {"Item", m.m, j});
        }
        h.call("z_sentaku", &s.ctx);
    }
    void step(int x, int y, bool press = false)
    {
        begin(x, y, press);
        calls();
    }
    // The item states as the next frame begin hands them to the script.
    int item(int m, int j) { return items[m * 16 + j]; }
};

// Title m's cell starts at column 64 m + 1; menu 2's list covers columns
// 129..258 and, with 3 items, rows 18..95.
TEST_F(bar, ClickOpensTheListAndAClickOnTheTitleClosesIt)
{
    step(150, 8, true);
    EXPECT_EQ(s.pixel(140, 0), themes[0].dark) << "pressed title";
    EXPECT_EQ(s.pixel(140, 18), WHITE);
    EXPECT_EQ(s.pixel(140, 30), themes[0].light) << "list face";
    EXPECT_EQ(s.pixel(140, 95), 0u) << "list's black bottom";
    EXPECT_EQ(s.pixel(140, 96), UNTOUCHED);
    EXPECT_EQ(s.pixel(259, 50), UNTOUCHED);

    step(150, 8);
    step(150, 8, true);  // closes: the title shows highlighted, the list stays until the next frame
    EXPECT_EQ(s.pixel(140, 0), WHITE);
    EXPECT_EQ(s.pixel(140, 30), themes[0].light);

    begin(150, 8);
    EXPECT_EQ(s.pixel(140, 0), themes[0].light) << "erased: the title flat";
    EXPECT_EQ(s.pixel(140, 19), themes[0].dark);
    EXPECT_EQ(s.pixel(140, 20), 0u) << "the work area's black inner line";
    EXPECT_EQ(s.pixel(140, 30), themes[0].dark);
    EXPECT_EQ(s.pixel(258, 95), themes[0].dark);
    EXPECT_EQ(s.pixel(140, 96), UNTOUCHED);
    EXPECT_EQ(s.pixel(1, 150), themes[0].dark) << "the frame's shadow";
    EXPECT_EQ(s.pixel(2, 150), 0u);
    calls();
    EXPECT_EQ(s.pixel(140, 0), WHITE) << "the pointer still on it: highlighted again";
    EXPECT_EQ(s.pixel(140, 30), themes[0].dark) << "erased once, not repainted";
}

TEST_F(bar, PointerReachingAnotherTitleMovesTheOpenList)
{
    step(150, 8, true);
    step(280, 8);  // onto title 4, no click
    EXPECT_EQ(s.pixel(270, 30), themes[0].light) << "list 4 open";
    EXPECT_EQ(s.pixel(140, 30), themes[0].light) << "list 2 still shown";
    begin(280, 8);
    EXPECT_EQ(s.pixel(140, 30), themes[0].dark) << "list 2 erased";
    calls();
    EXPECT_EQ(s.pixel(270, 30), themes[0].light);
    EXPECT_EQ(s.pixel(270, 19), WHITE) << "list 4 painted back over the frame's shadow";
}

// Menu 0 with 3 items: item j's zone covers columns 2..128, rows 18 j + 20..18 j + 35.
TEST_F(bar, ItemsFollowThePointerAndAClickChoosesOne)
{
    step(30, 8, true);
    step(30, 45);  // over item 1
    EXPECT_EQ(s.pixel(5, 41), BLUE);
    EXPECT_EQ(s.pixel(126, 54), BLUE);
    EXPECT_EQ(s.pixel(5, 55), themes[0].light);
    bool white_label = false;
    for (int x = 23; x < 60; x++)
        for (int y = 41; y < 54; y++) white_label |= s.pixel(x, y) == WHITE;
    EXPECT_TRUE(white_label);

    step(30, 45, true);
    EXPECT_EQ(item(0, 0), 0);
    EXPECT_EQ(item(0, 1), 1);
    EXPECT_EQ(item(0, 2), 0);
    step(30, 45);
    EXPECT_EQ(item(0, 1), 2) << "chosen by the click that closed the menu";
    EXPECT_EQ(s.pixel(30, 30), themes[0].dark) << "and the list erased";
    step(30, 45);
    EXPECT_EQ(item(0, 1), 2) << "kept until the script clears it";
    h.call("z_resetF_B", 0, 1);
    step(30, 45);
    EXPECT_EQ(item(0, 1), 0);

    // The closing click's choice ends the latch: the items after the chosen
    // one find the menu closed without it. Item 2 was "over" in the last
    // open frame; the closed list shows no pointer over it, so neither does
    // its state.
    step(30, 8, true);
    step(30, 63);
    step(30, 45, true);  // onto item 1 and click, in one frame
    step(300, 200);
    EXPECT_EQ(item(0, 1), 2);
    EXPECT_EQ(item(0, 2), 0);
    EXPECT_EQ(item(0, 0), 0);
}

// A list that slides to a lower title closes before its own z_bUt, which
// then finds it closed and drops its latch: the item the pointer was over
// must not stay "over" while the list is closed, nor after a click
// elsewhere closes the list it slid to. A choice made before stays chosen.
TEST_F(bar, AListSlidToALowerTitleLeavesNoItemOver)
{
    step(150, 8, true);
    step(150, 45);
    step(150, 45, true);  // item 1 of menu 2 chosen
    step(150, 8, true);   // open again
    step(150, 63);        // over item 2
    begin(150, 63);
    ASSERT_EQ(item(2, 2), 1);
    calls();
    step(30, 8);  // onto title 0: the list moves there
    begin(30, 8);
    EXPECT_EQ(item(2, 2), 0) << "the slide's own frame";
    calls();
    step(300, 200, true);  // a click elsewhere closes list 0
    for (int k = 0; k < 2; k++) {
        step(300, 200);
        for (int j = 0; j < 3; j++) EXPECT_EQ(item(2, j), 0) << j;
        for (int j = 0; j < 3; j++) EXPECT_EQ(item(0, j), 0) << j;
    }

    // Chosen while closed, under the latch: 2 stays through the frames the
    // menu has no latch, until the script clears it.
    step(150, 8, true);
    step(150, 45);
    step(150, 45, true);
    step(30, 8, true);  // opens menu 0, menu 2 closed without its latch
    step(300, 200, true);
    step(300, 200);
    EXPECT_EQ(item(2, 1), 2);
}

// Item 1's zone, edge by edge: columns 2..128, rows 38..53.
TEST_F(bar, EveryEdgeOfAnItemsZone)
{
    struct {
        int x, y, state;
    } points[] = {
        {2, 38, 1}, {128, 53, 1}, {60, 38, 1}, {60, 53, 1},
        {1, 45, 0}, {129, 45, 0}, {60, 37, 0}, {60, 54, 0},
    };
    for (auto &p : points) {
        step(30, 8, true);  // open menu 0
        step(p.x, p.y);
        begin(p.x, p.y);
        EXPECT_EQ(item(0, 1), p.state) << p.x << "," << p.y;
        calls();
        step(300, 200, true);  // closed again
    }
}

// A click elsewhere closes the menu with no choice. A later click where an
// item of the closed menu would lie chooses nothing.
TEST_F(bar, ClickElsewhereClosesWithoutAChoiceAndLeavesNoneArmed)
{
    step(30, 8, true);
    step(30, 45);
    step(300, 200, true);
    step(30, 45);
    EXPECT_EQ(item(0, 1), 0);
    step(30, 45, true);
    step(30, 45);
    EXPECT_EQ(item(0, 1), 0);

    // The same after sliding away: the choice never lands on menu 0.
    step(30, 8, true);
    step(150, 8);
    step(30, 45, true);  // also closes menu 2, whose items lie elsewhere
    step(30, 45);
    EXPECT_EQ(item(0, 1), 0);
    EXPECT_EQ(item(2, 1), 0);
}

TEST_F(bar, PointerOnTheSharedColumnHighlightsBothTitles)
{
    menus = {{0, 3}, {1, 3}};
    step(65, 8);
    EXPECT_EQ(s.pixel(10, 0), WHITE);
    EXPECT_EQ(s.pixel(64, 5), themes[0].dark);
    EXPECT_EQ(s.pixel(65, 5), WHITE);
    EXPECT_EQ(s.pixel(100, 0), WHITE);
}

// Title text goes at (64 m + 10, 3), in the colour current before the call:
// the very pixels z_mes paints there.
TEST_F(bar, TitleTextStandsInItsCell)
{
    auto &oracle = h.make_screen(2, 400, 300);
    oracle.clear(UNTOUCHED);
    h.cur_screen = 2;
    h.call("z_kuroiro", &oracle.ctx);
    for (int m : {0, 2, 4}) h.stream("z_mes", {"Menu", 64 * m + 10, 3});
    h.cur_screen = 1;
    step(300, 200);
    for (int y = 0; y < 19; y++)
        for (int x = 0; x < 400; x++)
            if (oracle.pixel(x, y) == 0) EXPECT_EQ(s.pixel(x, y), 0u) << x << "," << y;
            else EXPECT_NE(s.pixel(x, y), 0u) << x << "," << y;
}

TEST_F(bar, NothingOpensBeforeTheFirstFrameBegin)
{
    h.call("z_mouse", 30, 8, s.w(), s.h());
    h.call("z_bl_bt", 512, 1);
    h.stream("z_bUt", {"Menu", 0, 3});
    h.stream("z_bUt", {"Menu", 0, 3});
    EXPECT_EQ(s.pixel(30, 30), UNTOUCHED);
}

// Window 0 stands under menu 2's list; its fold button (229..241 x 28..36)
// lies in the zone of item 0. Windows are called before the bar.
TEST_F(bar, OpenListTakesTheClickFromTheWindowBeneath)
{
    windows = {{0, 100, 60, 137, 1}};
    step(150, 8, true);
    step(150, 8);  // the list is open: menu_any_open is now set
    step(235, 32, true);
    step(235, 32);
    EXPECT_EQ(folded[0], 0);
    EXPECT_EQ(drags[0] + drags[1], 0);
    EXPECT_EQ(item(2, 0), 2);

    // Right after the click that opened the list the flag is not yet set:
    // the window still reacts.
    step(150, 8, true);
    step(235, 32, true);
    step(235, 32);
    EXPECT_EQ(folded[0], 1);
}

TEST_F(bar, IndexOutOfRangeTouchesNothing)
{
    step(30, 8, true);  // menu 0 open
    std::vector<uint32_t> before;
    for (int y = 0; y < s.h(); y++)
        for (int x = 0; x < s.w(); x++) before.push_back(s.pixel(x, y));
    h.call("z_mouse", 30, 18 * 16 + 25, s.w(), s.h());  // where an item 16 would be
    for (int32_t bad : {16, -1, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(h.stream("z_bUt", {"x", bad, 3}), 0);
        EXPECT_EQ(h.stream("z_a_bUt", {"x", bad, 0}), 0);
        EXPECT_EQ(h.stream("z_a_bUt", {"x", 0, bad}), 0);
        EXPECT_EQ(h.call("z_resetF_B", bad, 0), 0);
        EXPECT_EQ(h.call("z_resetF_B", 0, bad), 0);
        EXPECT_EQ(h.call("z_demdy01", &s.ctx, 0, 0, bad), 0);
    }
    std::vector<uint32_t> after;
    for (int y = 0; y < s.h(); y++)
        for (int x = 0; x < s.w(); x++) after.push_back(s.pixel(x, y));
    EXPECT_TRUE(before == after);
    frame_begin();
    for (int k = 0; k < 256; k++) EXPECT_EQ(items[k], 0) << k;
}
