// The editor's panels: the mode tabs and status read-outs in window 4, and
// the drag pad over window 5.
#include "picture.h"

struct editor : lib {
    hostsim::screen &s = h.make_screen(1, 400, 300);
    hostsim::screen &oracle = h.make_screen(2, 400, 300);
    script_array wx{64}, wy{64}, wfold{64}, whot{64}, mode{4};

    // Window 4's frame at (20, 30): client origin (24, 49). Window 5's at (100, 40).
    void SetUp() override
    {
        h.cur_screen = 1;
        wx[4] = 20, wy[4] = 30, wx[5] = 100, wy[5] = 40;
        h.call("z_get_bt_hx", wx.var());
        h.call("z_get_bt_hy", wy.var());
        make_hot(4, 1);
        s.clear(UNTOUCHED);
    }
    void make_hot(int i, int v) { whot[i] = v, h.call("z_bl_mib", whot.var()); }
    void fold(int i, int v) { wfold[i] = v, h.call("z_bl_mia", wfold.var()); }

    // A frame's input, with the pointer at client (x, y) of window i.
    void pointer(int i, int x, int y, bool press, bool held)
    {
        h.call("z_mouse", wx[i] + 4 + x, wy[i] + 19 + y, s.w(), s.h());
        h.call("z_bl_bt", press ? 512 : 0, held ? 1 : 0);
        frame_begin();
    }
    int32_t tabs() { return h.stream("z_mdbt01", {mode}); }

    // Tab k's face: its top-left pixel is white raised and black sunken.
    bool sunken(int k) const { return s.pixel(24 + 66 * (k - 1), 49) == 0; }
    uint32_t face(int k) const { return s.pixel(26 + 66 * (k - 1), 58); }
};

TEST_F(editor, TabsShowTheModeEachInItsOwnTheme)
{
    pointer(4, 300, 100, false, false);
    for (int32_t m : {0, 1, 2, 3, 7}) {
        mode[0] = m;
        EXPECT_EQ(tabs(), 0);
        EXPECT_EQ(mode[0], m);
        for (int k = 1; k <= 3; k++) {
            EXPECT_EQ(sunken(k), k == m) << "mode " << m << " tab " << k;
            EXPECT_EQ(face(k), themes[k].light) << "tab " << k;
        }
    }
    h.call("z_haiiro", &s.ctx);
    EXPECT_EQ((uint32_t)s.ctx.cur_color, themes[0].light) << "theme 0 afterwards";
}

// The press is seen by both passes: in its frame the newly selected tab ends
// raised, from the next frame on it rests sunken.
TEST_F(editor, PressOnATabSelectsItsMode)
{
    mode[0] = 1;
    pointer(4, 90, 8, true, true);
    tabs();
    EXPECT_EQ(mode[0], 2);
    EXPECT_FALSE(sunken(1));
    EXPECT_FALSE(sunken(2));
    pointer(4, 90, 8, false, false);
    tabs();
    EXPECT_TRUE(sunken(2));

    // Only a press over a tab of the hot window counts; a tab's top row is
    // not over it.
    struct {
        int x, y, hot;
    } misses[] = {{90, 0, 1}, {130, 8, 1}, {65, 8, 1}, {160, 8, 0}};
    for (auto &c : misses) {
        make_hot(4, c.hot);
        pointer(4, c.x, c.y, true, true);
        tabs();
        EXPECT_EQ(mode[0], 2) << c.x << "," << c.y;
    }
    make_hot(4, 1);
    pointer(4, 132, 14, true, true);
    tabs();
    EXPECT_EQ(mode[0], 3);
}

TEST_F(editor, FoldedWindowShowsNoPanels)
{
    fold(4, 1);
    mode[0] = 1;
    pointer(4, 90, 8, true, true);
    EXPECT_EQ(tabs(), 0);
    EXPECT_EQ(mode[0], 1);
    EXPECT_EQ(h.stream("z_mdbt02", {1, 2, 3, 4, 5}), 0);
    EXPECT_EQ(h.stream("z_mdbt03", {1, 2, 3, 4, 5, 6}), 0);
    EXPECT_EQ(h.stream("z_mdbt04", {1, 2, 3, 4, 5}), 0);
    EXPECT_TRUE(s.painted(UNTOUCHED).empty());

    EXPECT_EQ(h.stream("z_mdbt01", {arg(nullptr, 0)}), 0) << "no mode variable";
    EXPECT_TRUE(s.painted(UNTOUCHED).empty());
}

// Each panel against the same boxes and texts painted with the
// window-relative exports.
TEST_F(editor, StatusPanelsShowTheirLabels)
{
    using paint = std::function<void(editor &)>;
    auto colour = [](const char *name) { return paint([name](editor &t) { t.h.call(name, &t.oracle.ctx); }); };
    auto boxes = [](std::vector<std::array<int, 4>> list) {
        return paint([list](editor &t) {
            for (auto &b : list) t.h.stream("z_mado_boxf", {4, b[0], b[1], b[2], b[3]});
        });
    };
    auto text = [](const char *t, int x, int y) {
        return paint([t, x, y](editor &e) { e.h.stream("z_mado_mes", {t, 4, x, y}); });
    };
    const std::vector<std::array<int, 4>> boxes02 = {{0, 54, 63, 19}, {66, 54, 63, 19}, {132, 54, 63, 19},
                                                     {198, 54, 37, 19}, {238, 54, 63, 19}};
    const std::vector<std::array<int, 4>> boxes03 = {{0, 20, 63, 14},  {50, 36, 63, 14},  {90, 52, 63, 14},
                                                     {140, 68, 63, 14}, {190, 84, 63, 14}, {0, 78, 63, 19}};
    const std::vector<std::array<int, 4>> boxes04 = {{0, 24, 63, 14}, {40, 40, 63, 14}, {106, 40, 63, 14},
                                                     {172, 40, 63, 14}, {238, 40, 63, 14}};
    const uint32_t yellow = rgb(255, 255, 0), purple = rgb(255, 0, 255);
    struct {
        const char *name;
        std::vector<arg> values;
        std::vector<paint> expected;
        uint32_t left_current;
    } cases[] = {
        {"z_mdbt02", {7, 12, -3, 99, 0},
         {colour("z_kuroiro"), boxes(boxes02), colour("z_akairo"), text("Patrn 7", 8, 58), colour("z_kiiroiro"),
          text("Sprite 12", 72, 58), text("Layer -3", 142, 58), text("Pt 99", 200, 58), text("  OFF", 248, 58)},
         yellow},
        {"z_mdbt02", {0, 0, 0, 0, 5},
         {colour("z_kuroiro"), boxes(boxes02), colour("z_akairo"), text("Patrn 0", 8, 58), colour("z_kiiroiro"),
          text("Sprite 0", 72, 58), text("Layer 0", 142, 58), text("Pt 0", 200, 58), text("  O N", 248, 58)},
         yellow},
        {"z_mdbt03", {1, 0, 2, 3, 4, 5},
         {colour("z_kuroiro"), boxes(boxes03), colour("z_akairo"), text("AniNo 1", 10, 22), colour("z_kiiroiro"),
          text(" Normal", 60, 38), colour("z_midoriiro"), text("All 2", 100, 54), colour("z_murasakiiro"),
          text("Time 3", 150, 70), colour("z_akairo"), text("Layer 4", 200, 86), text("Layer 5", 10, 82)},
         0},
        {"z_mdbt03", {1, -1, 2, 3, 4, 5},
         {colour("z_kuroiro"), boxes(boxes03), colour("z_akairo"), text("AniNo 1", 10, 22), colour("z_kiiroiro"),
          text("  Loop", 60, 38), colour("z_midoriiro"), text("All 2", 100, 54), colour("z_murasakiiro"),
          text("Time 3", 150, 70), colour("z_akairo"), text("Layer 4", 200, 86), text("Layer 5", 10, 82)},
         0},
        {"z_mdbt04", {INT32_MIN, INT32_MAX, 1, 2, 3},
         {colour("z_kuroiro"), boxes(boxes04), colour("z_akairo"), text("Allani -2147483648", 10, 26),
          text("AllLyr 2147483647", 50, 42), colour("z_kiiroiro"), text("Layer 1", 116, 42),
          text("Allsp 2", 182, 42), colour("z_murasakiiro"), text("FstLyr 3", 248, 42)},
         purple},
    };
    for (auto &c : cases) {
        s.clear(UNTOUCHED);
        EXPECT_EQ(h.stream(c.name, c.values), 0);
        EXPECT_EQ((uint32_t)s.ctx.cur_color, c.left_current) << c.name;
        oracle.clear(UNTOUCHED);
        h.cur_screen = 2;
        for (auto &p : c.expected) p(*this);
        h.cur_screen = 1;
        EXPECT_EQ(differing_pixels(s, oracle), 0) << c.name << " " << c.values[4].i;
    }
}

// The pad covers client x 0..318 and y 1..319 of window 5.
TEST_F(editor, DragPadReportsTheTravelSinceThePressInsideIt)
{
    script_array dx{4}, dy{4};
    struct {
        int x, y;
        bool press, held;
        int dx, dy;
    } frames[] = {
        {100, 100, false, false, 0, 0},    // no press yet
        {100, 100, true, true, 0, 0},      // press, held
        {130, 90, false, true, 30, -10},
        {319, 95, false, true, 30, -10},   // outside the pad: frozen
        {130, 0, false, true, 30, -10},
        {140, 95, false, false, 30, -10},  // released
        {140, 95, false, true, 40, -5},    // held without a press moves only the end
        {10, 10, true, false, 130, 85},    // a press without the hold moves only the start
        {0, 1, true, true, 0, 0},
        {318, 319, false, true, 318, 318},
    };
    fold(5, 1);  // neither folding nor the hot flag matters
    make_hot(5, 0);
    int n = 0;
    for (auto &f : frames) {
        pointer(5, f.x, f.y, f.press, f.held);
        EXPECT_EQ(h.stream("z_mdbt05", {dx, dy}), 0);
        EXPECT_EQ(dx[0], f.dx) << "frame " << n;
        EXPECT_EQ(dy[0], f.dy) << "frame " << n;
        n++;
    }
    EXPECT_TRUE(s.painted(UNTOUCHED).empty());

    // A missing variable is skipped; the other is still written.
    dy[0] = 77;
    EXPECT_EQ(h.stream("z_mdbt05", {arg(nullptr, 0), dy}), 0);
    EXPECT_EQ(dy[0], 318);
}
