// The bevel painters as pixels: each painter's picture in every theme, the
// colour each leaves current, and what an unknown theme does to the rows.
#include "picture.h"

struct painter_case {
    const char *what;
    std::function<void(lib &)> paint;
    picture pic;
};

TEST_F(lib, EveryPainterPaintsItsRowsInEveryTheme)
{
    screen_ctx *sc = &scr.ctx;
    const painter_case cases[] = {
        {"raised face", [](lib &t) { t.h.stream("z_demdy08", {-2, 0, 6, -17, 0, 4}); },
         {"..........",
          "..........",
          "..WWWWWWK.",
          "..WWWWWDK.",
          "..WWLLLDK.",
          "..WDDDDDK.",
          "..KKKKKKK."}},
        {"raised face of negative height", [](lib &t) { t.h.stream("z_demdy08", {-2, 0, 6, -17, 0, -2}); },
         {"..KKKKKK....",
          "...W...D....",
          "..WWWWWDK...",
          "..WWWWWDL..."}},
        {"sunken face", [](lib &t) { t.h.stream("z_demdy09", {-3, 1, 6, -20, 3, 4}); },
         {"..........",
          "..........",
          "..KKKKKKW.",
          "..KDDDDWW.",
          "..KDLLLWW.",
          "..KWWWWWW.",
          "..WWWWWWW."}},
        {"fold button", [sc](lib &t) { t.h.call("z_demdy06", sc, 2, -5, 10); },
         {"...............",
          ".WWWWWWWWWWWWK.",
          ".WWWWWWWWWWWDK.",
          ".WWLLLLLLLLLDK.",
          ".WWLLLLLLLLLDK.",
          ".WWLKKKKKLLLDK.",
          ".WWLKKKKKLLLDK.",
          ".WWLLLLLLLLLDK.",
          ".WDDDDDDDDDDDK.",
          ".KKKKKKKKKKKKK."}},
        {"fold button pressed", [sc](lib &t) { t.h.call("z_demdy07", sc, 0, -5, 12); },
         {"...............",
          ".KKKKKKKKKKKKW.",
          ".KDDDDDDDDDDWW.",
          ".KDLLLLLLLLLWW.",
          ".KDLLLLLLLLLWW.",
          ".KDLLKKKKKLLWW.",
          ".KDLLKKKKKLLWW.",
          ".KDLLLLLLLLLWW.",
          ".KWWWWWWWWWWWW.",
          ".WWWWWWWWWWWWW."}},
        {"raised panel", [](lib &t) { t.h.stream("z_demdy04", {1, 1, 3, 1}); },
         {"...............",
          ".WWWWWWWWWWWK..",
          ".WWWWWWWWWWDK..",
          ".WWLLLLLLLLDK..", ".WWLLLLLLLLDK..", ".WWLLLLLLLLDK..", ".WWLLLLLLLLDK..", ".WWLLLLLLLLDK..",
          ".WWLLLLLLLLDK..", ".WWLLLLLLLLDK..", ".WWLLLLLLLLDK..", ".WWLLLLLLLLDK..", ".WWLLLLLLLLDK..",
          ".WWLLLLLLLLDK..", ".WWLLLLLLLLDK..", ".WWLLLLLLLLDK..", ".WWLLLLLLLLDK..", ".WWLLLLLLLLDK..",
          ".WWLLLLLLLLDK..", ".WWLLLLLLLLDK..", ".WWLLLLLLLLDK..", ".WWLLLLLLLLDK..", ".WWLLLLLLLLDK..",
          ".WWLLLLLLLLDK..",
          ".WDDDDDDDDDDK..",
          ".KKKKKKKKKKKK.."}},
        {"screen frame", [sc](lib &t) { t.h.call("z_demdy02", sc, 10, 27); },
         {"LLLLLLLLLLL.", "LLLLLLLLLLL.", "LLLLLLLLLLL.", "LLLLLLLLLLL.", "LLLLLLLLLLL.", "LLLLLLLLLLL.",
          "LLLLLLLLLLL.", "LLLLLLLLLLL.", "LLLLLLLLLLL.", "LLLLLLLLLLL.", "LLLLLLLLLLL.", "LLLLLLLLLLL.",
          "LLLLLLLLLLL.", "LLLLLLLLLLL.", "LLLLLLLLLLL.", "LLLLLLLLLLL.", "LLLLLLLLLLL.", "LLLLLLLLLLL.",
          "LLLLLLLLLLL.",
          "LDDDDDDDLLL.",
          "LDKKKKKWLLL.",
          "LDKDDDDWLLL.",
          "LDKDDDDWLLL.",
          "LDKDDDDWLLL.",
          "LDWWWWWWLLL.",
          "LLLLLLLLLLL.",
          "LLLLLLLLLLL.",
          "LLLLLLLLLLL."}},
        {"screen frame edges", [](lib &t) { t.h.stream("z_demdy02exa", {10, 27, 3, 5, 6, 8}); },
         {"LLLLLLLLLLL.", "LLLLLLLLLLL.", "LLLLLLLLLLL.",
          "LLL.....LLL.", "LLL.....LLL.",
          "LLLDDDD.LLL.", "LLLDDDD.LLL.", "LLLDDDD.LLL.", "LLLDDDD.LLL.",
          "LLL.....LLL.", "LLL.....LLL.", "LLL.....LLL.", "LLL.....LLL.", "LLL.....LLL.", "LLL.....LLL.",
          "LLL.....LLL.", "LLL.....LLL.", "LLL.....LLL.", "LLL.....LLL.", "LLL.....LLL.",
          "LLKKKKKWLLL.",
          "LLK....WLLL.",
          "LLK....WLLL.",
          "LLK....WLLL.",
          "LLWWWWWWLLL.",
          "LLLLLLLLLLL.",
          "LLLLLLLLLLL.",
          "LLLLLLLLLLL."}},
        {"dark box", [](lib &t) { t.h.stream("z_demdy02ex", {1, 2, 3, 2}); }, {"....", "....", ".DDD"}},
    };
    for (int theme = 0; theme < 4; theme++) {
        h.call("z_mado_color", 0, theme);
        for (auto &c : cases) {
            scr.clear(UNTOUCHED);
            c.paint(*this);
            expect_picture(scr, c.pic, themes[theme], UNTOUCHED, c.what);
            // Every painter leaves black current, but the dark box its own colour.
            uint32_t left = strcmp(c.what, "dark box") ? 0 : themes[theme].dark;
            EXPECT_EQ((uint32_t)scr.ctx.cur_color, left) << c.what << " theme " << theme;
        }
    }
}

// A screen frame too small for its work area: what is left of it are the
// strips, the left one 3 columns wide and the top band 24 rows high.
TEST_F(lib, TinyScreenFramesKeepTheirStrips)
{
    h.call("z_mado_color", 0, 0);
    scr.clear(UNTOUCHED);
    h.call("z_demdy02", &scr.ctx, 2, 27);  // 3 columns wide
    for (int y : {0, 10, 19, 26}) {
        EXPECT_EQ(scr.pixel(0, y), themes[0].light) << y;
        EXPECT_EQ(scr.pixel(3, y), UNTOUCHED) << y;
    }
    scr.clear(UNTOUCHED);
    h.call("z_demdy02", &scr.ctx, 10, 21);  // 22 rows high
    for (int x : {0, 5, 10}) {
        EXPECT_EQ(scr.pixel(x, 23), themes[0].light) << x;
        EXPECT_EQ(scr.pixel(x, 24), UNTOUCHED) << x;
    }
}

TEST_F(lib, BarIsAPanelOneRowShort)
{
    scr.clear(UNTOUCHED);
    h.stream("z_demdy04", {3, 2, 20, -1});
    auto panel = painted(UNTOUCHED);
    std::vector<uint32_t> colours;
    for (auto [x, y] : panel) colours.push_back(scr.pixel(x, y));
    scr.clear(UNTOUCHED);
    h.call("z_demdy05", &scr.ctx, 3, 2, 20);
    EXPECT_EQ(painted(UNTOUCHED), panel);
    size_t i = 0;
    for (auto [x, y] : panel) EXPECT_EQ(scr.pixel(x, y), colours[i++]);
    int top = 64, bottom = -1;
    for (auto [x, y] : panel) top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_EQ(top, 2);
    EXPECT_EQ(bottom, 24);  // 23 rows
}

// The default button of a window: 64 x 16 pixels at (114, 74).
TEST_F(lib, DefaultButtonFacesCoverTheirBox)
{
    auto &s = h.make_screen(1, 200, 100);
    h.cur_screen = 1;
    for (const char *name : {"z_demdy08", "z_demdy09"}) {
        s.clear(UNTOUCHED);
        h.stream(name, {100, 10, 63, 50, 5, 15});
        auto v = s.painted(UNTOUCHED);
        pixel_set box(v.begin(), v.end());
        EXPECT_EQ(box.size(), 64u * 16u) << name;
        EXPECT_EQ(*box.begin(), std::make_pair(114, 74)) << name;
        EXPECT_EQ(*box.rbegin(), std::make_pair(177, 89)) << name;
    }
    // Sunken: black along the top and left, white along the bottom and right.
    EXPECT_EQ(s.pixel(176, 74), 0u);
    EXPECT_EQ(s.pixel(114, 88), 0u);
    EXPECT_EQ(s.pixel(114, 89), WHITE);
    EXPECT_EQ(s.pixel(177, 74), WHITE);
}

// The open list: its bottom lines move down 18 rows an item, its title cell
// 64 columns a menu.
TEST_F(lib, ListGrowsWithItsItemsAndMovesWithItsColumn)
{
    auto &s = h.make_screen(1, 320, 120);
    h.cur_screen = 1;
    struct {
        int n, k, face_end, left;
    } cases[] = {{0, 0, 41, 1}, {3, 0, 95, 1}, {1, 2, 59, 129}};
    for (auto &c : cases) {
        s.clear(UNTOUCHED);
        h.stream("z_demdy03", {1, 1, c.n, c.k});
        int X = c.left, B = c.face_end;
        EXPECT_EQ(s.pixel(X + 10, B), themes[0].dark) << c.n;      // dark bottom of the face
        EXPECT_EQ(s.pixel(X + 10, B + 1), 0u) << c.n;              // black line under it
        EXPECT_EQ(s.pixel(X + 10, B + 2), UNTOUCHED) << c.n;
        EXPECT_EQ(s.pixel(X + 129, B), 0u) << c.n;                 // black right edge
        EXPECT_EQ(s.pixel(X + 130, B), UNTOUCHED) << c.n;
        EXPECT_EQ(s.pixel(X, 1), themes[0].dark) << c.k;           // pressed title cell
        EXPECT_EQ(s.pixel(X - 1, 1), UNTOUCHED) << c.k;
        EXPECT_EQ(s.pixel(X + 63, 0), WHITE) << c.k;
        EXPECT_EQ(s.pixel(X + 30, 25), themes[0].light) << c.n;    // face
    }
}

// With no theme, the face rows keep whatever colour is current: the caller's
// for the first rows, else the colour of the row before.
TEST_F(lib, UnknownThemePaintsFaceRowsInTheColourBefore)
{
    const uint32_t RED = rgb(255, 0, 0);
    h.call("z_mado_color", 0, 4);
    h.call("z_akairo", &scr.ctx);
    h.stream("z_demdy08", {-2, 0, 6, -17, 0, 4});
    expect_picture(scr, {"..........", "..........",
                         "..WWWWWWK.",
                         "..WWWWWWK.",   // dark rows follow the white ones
                         "..WWRRRWK.",   // the face keeps the caller's red
                         "..WWWWWWK.",
                         "..KKKKKKK."},
                   {RED, WHITE}, 0, "raised face, no theme");
}
