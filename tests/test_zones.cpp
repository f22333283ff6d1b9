// Each hot zone against the picture of its part: the part is painted and its
// pixels found on the screen, then the pointer finds the zone's edges, and the
// zone must stand where the table says relative to those pixels. The edge
// tests elsewhere pin a zone by its numbers and the picture tests pin the
// pixels; this is what ties the two together, so a part moved on one side
// only shows here.
#include "picture.h"

constexpr uint32_t DARK_BLUE = rgb(0, 0, 127);  // title bars and item highlights

struct zones : lib {
    hostsim::screen &s = h.make_screen(1, 400, 300);
    script_array fold_in{64}, hot_in{64};

    // Window 2, client area 100 x 50, its frame at (43, 81).
    static constexpr int SLOT = 2, W = 100, H = 50;
    static constexpr int FX = 43, FY = 81;
    // Menu 1 with three items; its cell starts at column 65.
    static constexpr int MENU = 1, ITEMS = 3;

    void SetUp() override { h.cur_screen = 1; }

    void input(int x, int y, bool press = false, bool held = false)
    {
        h.call("z_mouse", x, y, s.w(), s.h());
        h.call("z_bl_bt", press ? 512 : 0, held ? 1 : 0);
        frame_begin();
    }
    void window() { h.stream("z_mado", {"", SLOT, W, H, FX - 3, FY - 21, 0}); }
    void fold(int v) { fold_in[SLOT] = v, h.call("z_bl_mia", fold_in.var()); }
    int32_t button() { return h.stream("z_mado_button", {"", SLOT, 10, 5, 0, 0, 0, 0}); }
    void menu()
    {
        h.stream("z_bUt", {"", MENU, ITEMS});
        for (int j = 0; j < ITEMS; j++) h.stream("z_a_bUt", {"", MENU, j});
    }

    // What paint() puts on a cleared screen, or only its pixels of one colour.
    pixel_set picture(const std::function<void()> &paint, uint32_t only = UNTOUCHED)
    {
        s.clear(UNTOUCHED);
        paint();
        pixel_set p;
        for (auto q : s.painted(UNTOUCHED))
            if (only == UNTOUCHED || s.pixel(q.first, q.second) == only) p.insert(q);
        return p;
    }
};

struct box {
    int x1, y1, x2, y2;
};

static box bounds(const pixel_set &p)
{
    box b{9999, 9999, -9999, -9999};
    for (auto [x, y] : p) b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
    return b;
}

// Whether the window is hot with the pointer at (x, y).
static bool window_hot(zones &t, int x, int y)
{
    t.input(x, y);
    t.window();
    t.frame_begin();
    return t.hot[zones::SLOT] == 1;
}

TEST_F(zones, EachHotZoneStandsWhereItsPictureSays)
{
    struct zone_case {
        const char *name;
        std::function<pixel_set(zones &)> paint;  // the part's pixels
        std::function<bool(zones &, int, int)> hot;  // the part reacts with the pointer at (x, y)
        box zone;  // the zone's first and last pixels, from the picture's
    } cases[] = {
        // A press with the button held grabs the window; the release after
        // it drops it where it was, as no outline moved.
        {"title bar",
         [](zones &t) {
             t.fold(0);
             t.input(0, 0);
             return t.picture([&] { t.window(); }, DARK_BLUE);
         },
         [](zones &t, int x, int y) {
             t.input(x, y, true, true);
             t.window();
             t.frame_begin();
             bool grabbed = t.drags[2 * SLOT] == 1;
             t.input(0, 0);
             t.h.call("z_sentakukuro", &t.s.ctx);
             t.window();
             return grabbed;
         },
         {1, 1, -1, -1}},
        {"fold button",
         [](zones &t) { return t.picture([&] { t.h.call("z_demdy06", &t.s.ctx, FX, FY, W); }); },
         [](zones &t, int x, int y) {
             t.input(x, y, true);
             t.window();
             t.frame_begin();
             bool flipped = t.folded[SLOT] == 1;
             t.fold(0);
             return flipped;
         },
         {1, 1, -1, -1}},
        // The window's zone takes in its bottom row.
        {"window body",
         [](zones &t) { return t.picture([&] { t.window(); }); },
         window_hot,
         {1, 1, -1, 0}},
        // Folded, it reaches one row below the bar.
        {"folded window",
         [](zones &t) {
             t.fold(1);
             return t.picture([&] { t.window(); });
         },
         window_hot,
         {1, 1, -1, 1}},
        // Without the face's top row, bottom row and right column.
        {"button face",
         [](zones &t) {
             t.fold(0);
             t.hot_in[SLOT] = 1, t.h.call("z_bl_mib", t.hot_in.var());
             return t.picture([&] { t.button(); });
         },
         [](zones &t, int x, int y) {
             t.input(x, y, true);
             return t.button() == -10;
         },
         {0, 1, -1, -1}},
        // One column more on the right, the next title's first; the cell's
        // right edge starts a row above the screen, out of sight.
        {"menu title",
         [](zones &t) {
             t.input(0, 299);
             return t.picture([&] { t.h.call("z_demdy01", &t.s.ctx, 0, 0, MENU); });
         },
         [](zones &t, int x, int y) {
             t.input(x, y);
             t.s.clear(UNTOUCHED);
             t.h.stream("z_bUt", {"", MENU, ITEMS});
             return t.s.pixel(75, 0) == WHITE;  // the highlighted top edge
         },
         {0, 0, 1, 0}},
        // Item 1 of the open list. Its zone stands 2 rows above its
        // highlight, 2 columns wider on the left and 1 on the right.
        {"menu item",
         [](zones &t) {
             t.input(90, 8, true);
             t.menu();  // opens the list
             return t.picture([&] {
                 t.input(120, 46);
                 t.menu();
             }, DARK_BLUE);
         },
         [](zones &t, int x, int y) {
             t.input(x, y);
             t.menu();
             t.frame_begin();
             return t.items[MENU * 16 + 1] == 1;
         },
         {-2, -2, 1, -1}},
    };

    for (auto &p : cases) {
        pixel_set pixels = p.paint(*this);
        ASSERT_FALSE(pixels.empty()) << p.name;
        box b = bounds(pixels);
        box z = {b.x1 + p.zone.x1, b.y1 + p.zone.y1, b.x2 + p.zone.x2, b.y2 + p.zone.y2};
        int mx = (z.x1 + z.x2) / 2, my = (z.y1 + z.y2) / 2;
        struct {
            int x, y;
            bool in;
        } probes[] = {
            {z.x1, my, true}, {z.x1 - 1, my, false}, {z.x2, my, true}, {z.x2 + 1, my, false},
            {mx, z.y1, true}, {mx, z.y1 - 1, false}, {mx, z.y2, true}, {mx, z.y2 + 1, false},
        };
        for (auto &q : probes)
            EXPECT_EQ(p.hot(*this, q.x, q.y), q.in)
                << p.name << " at " << q.x << "," << q.y << ", its picture " << b.x1 << "," << b.y1 << " to " << b.x2
                << "," << b.y2;
    }
}
