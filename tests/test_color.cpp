// Colours and themes: the colour value of each form, the text, brush and pen
// kept in step with it, the themed greys, and no brush or pen left behind.
#include "fixture.h"

// The pixel a box painted in the current colour comes out as.
static uint32_t box_colour(lib &t)
{
    t.scr.clear(rgb(1, 2, 3));
    t.h.stream("z_boxf", {0, 0, 0, 0});
    return t.scr.pixel(0, 0);
}

TEST_F(lib, ColourValueOfEachForm)
{
    struct {
        int32_t r, g, b;
        uint32_t value;
    } cases[] = {
        {255, 0, 0, 0x000000FF},      {0, 0, 255, 0x00FF0000},     {1, 2, 3, 0x00030201},
        {300, 256, -1, 0x00FF002C},   {-2, -1, 511, 0x00FFFFFE},   // low 8 bits of each
        {-1, 5, 99, 0x01000005},      {-1, 65541, 0, 0x01000005},  // palette index: low 16 bits of g
        {-1, -1, -1, 0x0100FFFF},
    };
    for (auto &c : cases) {
        EXPECT_EQ(h.call("z_color", &scr.ctx, c.r, c.g, c.b), 0);
        EXPECT_EQ((uint32_t)scr.ctx.cur_color, c.value) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(GetTextColor(scr.ctx.buffer_dc), c.value);
        EXPECT_EQ(GetBkMode(scr.ctx.buffer_dc), TRANSPARENT);
        LOGBRUSH lb{};
        LOGPEN lp{};
        ASSERT_EQ(GetObjectType(scr.ctx.fill_brush), (DWORD)OBJ_BRUSH);
        ASSERT_EQ(GetObjectType(scr.ctx.line_pen), (DWORD)OBJ_PEN);
        GetObjectA(scr.ctx.fill_brush, sizeof lb, &lb);
        GetObjectA(scr.ctx.line_pen, sizeof lp, &lp);
        EXPECT_EQ(lb.lbStyle, (UINT)BS_SOLID);
        EXPECT_EQ(lb.lbColor, c.value);
        EXPECT_EQ(lp.lopnStyle, (UINT)PS_SOLID);
        EXPECT_EQ(lp.lopnWidth.x, 0);
        EXPECT_EQ(lp.lopnColor, c.value);
        if (!(c.value >> 24)) {
            EXPECT_EQ(box_colour(*this), c.value);
        }
    }
}

TEST_F(lib, FixedColours)
{
    struct {
        const char *name;
        uint32_t colour;
    } cases[] = {
        {"z_siroiro", rgb(255, 255, 255)}, {"z_kuroiro", rgb(0, 0, 0)},     {"z_haiiroii", rgb(140, 140, 140)},
        {"z_aoiro", rgb(0, 0, 127)},       {"z_kiiroiro", rgb(255, 255, 0)}, {"z_akairo", rgb(255, 0, 0)},
        {"z_midoriiro", rgb(0, 255, 0)},   {"z_murasakiiro", rgb(255, 0, 255)},
    };
    for (auto &c : cases) {
        EXPECT_EQ(h.call(c.name, &scr.ctx, 9, 9, 9), 0);
        EXPECT_EQ((uint32_t)scr.ctx.cur_color, c.colour) << c.name;
        EXPECT_EQ(box_colour(*this), c.colour) << c.name;
    }
}

TEST_F(lib, ThemesTintTheTwoFaceGreys)
{
    struct {
        int32_t theme;
        uint32_t light, dark;
    } cases[] = {
        {0, rgb(191, 191, 191), rgb(127, 127, 127)},
        {1, rgb(138, 204, 255), rgb(4, 102, 200)},
        {2, rgb(255, 138, 138), rgb(200, 4, 4)},
        {3, rgb(255, 255, 138), rgb(200, 200, 4)},
    };
    // Grey at load.
    h.call("z_haiiro", &scr.ctx);
    EXPECT_EQ((uint32_t)scr.ctx.cur_color, cases[0].light);
    for (auto &c : cases) {
        // The first argument of z_mado_color need not be a screen.
        EXPECT_EQ(h.call("z_mado_color", 0x1234, c.theme, 7, 7), 0);
        h.call("z_haiiro", &scr.ctx);
        EXPECT_EQ(box_colour(*this), c.light) << c.theme;
        h.call("z_haiiroi", &scr.ctx);
        EXPECT_EQ(box_colour(*this), c.dark) << c.theme;
    }
}

TEST_F(lib, PaintingKeepsTheThemeItWasPaintedIn)
{
    h.call("z_haiiroi", &scr.ctx);
    h.stream("z_boxf", {0, 0, 3, 3});
    h.call("z_mado_color", 0, 2);
    EXPECT_EQ(scr.pixel(1, 1), rgb(127, 127, 127));
    h.call("z_haiiroi", &scr.ctx);
    EXPECT_EQ((uint32_t)scr.ctx.cur_color, rgb(200, 4, 4));
}

TEST_F(lib, UnknownThemeLeavesTheColourAsItWas)
{
    for (int32_t t : {4, -1, INT32_MIN, INT32_MAX}) {
        h.call("z_akairo", &scr.ctx);
        HBRUSH brush = scr.ctx.fill_brush;
        h.call("z_mado_color", 0, t);
        EXPECT_EQ(h.call("z_haiiro", &scr.ctx), 0);
        EXPECT_EQ(h.call("z_haiiroi", &scr.ctx), 0);
        EXPECT_EQ((uint32_t)scr.ctx.cur_color, rgb(255, 0, 0)) << t;
        EXPECT_EQ(scr.ctx.fill_brush, brush) << t;
        EXPECT_EQ(box_colour(*this), rgb(255, 0, 0)) << t;
    }
}

TEST_F(lib, EachColourCallReplacesAndDeletesTheBrushAndPen)
{
    h.call("z_siroiro", &scr.ctx);
    HBRUSH brush = scr.ctx.fill_brush;
    HPEN pen = scr.ctx.line_pen;
    h.call("z_siroiro", &scr.ctx);  // the same colour: recreated all the same
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(GetObjectType(scr.ctx.fill_brush), (DWORD)OBJ_BRUSH);
    EXPECT_EQ(GetObjectType(scr.ctx.line_pen), (DWORD)OBJ_PEN);

    // However many colour calls, only the latest brush and pen stay alive.
    // (GDI hands out the value of a deleted object again after a while, so
    // an old value may name the current brush or pen.)
    std::vector<HGDIOBJ> replaced;
    for (int i = 0; i < 2000; i++) {
        replaced.push_back(scr.ctx.fill_brush);
        replaced.push_back(scr.ctx.line_pen);
        h.call(i % 2 ? "z_haiiro" : "z_color", &scr.ctx, i, i * 3, i * 7);
    }
    int alive = 0;
    for (HGDIOBJ old : replaced)
        alive += GetObjectType(old) != 0 && old != scr.ctx.fill_brush && old != scr.ctx.line_pen;
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(scr.record_intact());
}

// A host that paints with the screen's brush itself has it selected in its
// DC, so GDI puts off the library's delete of it until the host selects
// another brush. The freed handle is then GDI's to give out again, and
// after enough brushes of the host's own it hands back that very value. A
// fill with the host's brush in the record paints the host's colour.
TEST_F(lib, HandleOfADeletedBrushGivenToTheHostFillsInTheHostsColour)
{
    h.call("z_akairo", &scr.ctx);
    HBRUSH red = scr.ctx.fill_brush;
    HGDIOBJ before = SelectObject(scr.ctx.buffer_dc, red);
    h.call("z_siroiro", &scr.ctx);
    SelectObject(scr.ctx.buffer_dc, before);
    ASSERT_EQ(GetObjectType(red), 0u) << "deleted once the host let go of it";

    const uint32_t blue = rgb(0, 0, 255);
    HBRUSH mine = CreateSolidBrush(blue);
    for (int k = 0; k < 4096 && mine != red; k++) {
        DeleteObject(mine);
        mine = CreateSolidBrush(blue);
    }
    if (mine != red) {
        DeleteObject(mine);
        GTEST_SKIP() << "this GDI did not give the handle out again";
    }
    HBRUSH white = scr.ctx.fill_brush;
    scr.ctx.fill_brush = mine;
    EXPECT_EQ(box_colour(*this), blue);
    scr.ctx.fill_brush = white;
    DeleteObject(mine);
    EXPECT_EQ(box_colour(*this), WHITE);
}
