// Host states beyond those of test_paths, met through both paint paths side
// by side: the direct path must paint GDI's pixels in each, after every call.
#include <algorithm>
#include <map>
#include <random>
#include <string>

#include "hooks.h"
#include "sides.h"

namespace {

// A state the host puts its screen's DC in.
struct host_state {
    std::string what;
    std::function<void(HDC)> between;       // what the host does to its DC before each call
    bool direct = true;                     // learnt texts and fills are written directly
    std::function<void(side &)> first = {};  // what the host does to its screen once, at the start
};

}  // namespace

struct hostile : paths {
    // Each text on a face painted just before it, at places on and off the
    // screen, met, learnt and written; then random calls of every painting
    // export. The pixels are compared after every call.
    void paint_through(const host_state &state, std::mt19937 &rng)
    {
        static const std::string longest = letters(255), too_long = letters(256);
        const char *const texts[] = {"Edit", " OK go", "\x01\x02\x1f tab\there", "\x7f\x80\x81\x9f\xa0\xe9\xff",
                                     longest.c_str(), too_long.c_str()};
        // Off the left edge so far that only the longest text's tail shows.
        const int places[][2] = {{4, 4}, {-3, 50}, {150, 110}, {-1400, 70}, {40, -6}, {100, 117}};
        auto step = [&](side &p, const std::function<void()> &call) {
            state.between(p.s.ctx.buffer_dc);
            call();
        };
        both([&](side &p) {
            if (state.first) state.first(p);
        });
        ASSERT_TRUE(hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::counted));
        hooks::counts = {};
        long written = 0;
        for (const char *t : texts)
            for (auto &at : places)
                for (int k = 0; k < 3; k++) {
                    both([&](side &p) {
                        step(p, [&] { p.h.call(k == 1 ? "z_kuroiro" : "z_akairo", &p.s.ctx); });
                        step(p, [&] { p.h.stream("z_boxf", {at[0] + 1, at[1] + 1, at[0] + 30, at[1] + 12}); });
                        step(p, [&] { p.h.stream("z_mes", {t, at[0], at[1]}); });
                    });
                    written++;
                    ASSERT_EQ(differing(), 0) << state.what << ": '" << t << "' at " << at[0] << "," << at[1];
                }
        hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
        if (state.direct) {
            EXPECT_EQ(hooks::counts.fills, 0) << state.what << ": the fills";
            EXPECT_LT(hooks::counts.texts, written) << state.what << ": some texts";
        } else {
            EXPECT_EQ(hooks::counts.fills, written) << state.what << ": the fills";
            EXPECT_EQ(hooks::counts.texts, written) << state.what << ": the texts";
        }
        for (int k = 0; k < 150; k++) {
            call c = random_call(rng);
            both([&](side &p) { step(p, [&] { run(p, c); }); });
            ASSERT_EQ(differing(), 0) << state.what << ", step " << k << ": " << c.name;
        }
    }
};

// DC attributes no fill or text reads, fonts of every kind the host may
// select (stock ones, condensed, symbol and OEM character sets, a few
// pixels high, scaled bitmap faces), clips that the host makes in other
// ways, and states that look like a transform and are not.
TEST_F(hostile, HostStatesOfEveryOtherKindPaintBothPathsAlike)
{
    std::vector<HFONT> fonts;
    auto font = [&](int height, const std::function<void(LOGFONTA &)> &tweak = {}) {
        fonts.push_back(font_with(height, tweak));
        return fonts.back();
    };
    auto with = [](HGDIOBJ f, const std::function<void(HDC)> &more = {}) {
        return [f, more](HDC dc) {
            SelectObject(dc, f);
            if (more) more(dc);
        };
    };
    auto advanced = [](HDC dc) { SetGraphicsMode(dc, GM_ADVANCED); };
    // Every attribute of the DC that neither FillRect nor TextOutA uses.
    auto unused = [](HDC dc) {
        SetPolyFillMode(dc, WINDING);
        SetStretchBltMode(dc, HALFTONE);
        SetBrushOrgEx(dc, 3, 5, nullptr);
        SetArcDirection(dc, AD_CLOCKWISE);
        SetBkColor(dc, RGB(1, 2, 3));
        SelectObject(dc, GetStockObject(DC_BRUSH));
        SetDCBrushColor(dc, RGB(9, 8, 7));
        static const LOGBRUSH lb = {BS_SOLID, RGB(3, 3, 3), 0};
        static HPEN wide = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 5, &lb, 0, nullptr);
        SelectObject(dc, wide);
        SetMiterLimit(dc, 1, nullptr);
        SetMapperFlags(dc, 1);
        SetICMMode(dc, ICM_ON);
        SelectPalette(dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    };
    HFONT a = font(11), b = font(14, [](LOGFONTA &lf) { lf.lfWeight = FW_BOLD; });
    HFONT lined = font(60, [](LOGFONTA &lf) { lf.lfUnderline = lf.lfStrikeOut = lf.lfItalic = TRUE; });
    HFONT grey = font(17, [](LOGFONTA &lf) { lf.lfQuality = ANTIALIASED_QUALITY; });
    HFONT cleartype = font(20, [](LOGFONTA &lf) { lf.lfQuality = CLEARTYPE_QUALITY; });
    std::map<HDC, HRGN> regions;
    std::vector<HBITMAP> bitmaps;
    std::vector<host_state> states = {
        {"DC attributes no fill or text uses", unused},
        // GDI keeps the transform, and the mode with it.
        {"GM_COMPATIBLE asked for over a world transform",
         [](HDC dc) {
             SetGraphicsMode(dc, GM_ADVANCED);
             XFORM x = {2, 0, 0, 2, 3, 1};
             SetWorldTransform(dc, &x);
             SetGraphicsMode(dc, GM_COMPATIBLE);
         },
         false},
        {"a transform set and taken back",
         [](HDC dc) {
             SetGraphicsMode(dc, GM_ADVANCED);
             XFORM x = {1, 0, 0, 1, 5, 0};
             SetWorldTransform(dc, &x);
             ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
         }},
        {"SYSTEM_FONT", with(GetStockObject(SYSTEM_FONT))},
        {"DEFAULT_GUI_FONT", with(GetStockObject(DEFAULT_GUI_FONT))},
        {"OEM_FIXED_FONT", with(GetStockObject(OEM_FIXED_FONT))},
        {"ANSI_VAR_FONT", with(GetStockObject(ANSI_VAR_FONT))},
        {"ANSI_FIXED_FONT", with(GetStockObject(ANSI_FIXED_FONT))},
        {"SYSTEM_FIXED_FONT", with(GetStockObject(SYSTEM_FIXED_FONT))},
        {"DEVICE_DEFAULT_FONT", with(GetStockObject(DEVICE_DEFAULT_FONT))},
        {"condensed", with(font(13, [](LOGFONTA &lf) { lf.lfWidth = 3; }))},
        {"widened", with(font(13, [](LOGFONTA &lf) { lf.lfWidth = 20; }))},
        {"heavy italic", with(font(13, [](LOGFONTA &lf) { lf.lfItalic = TRUE, lf.lfWeight = FW_HEAVY; }))},
        {"Symbol", with(font(13, [](LOGFONTA &lf) {
             lf.lfCharSet = SYMBOL_CHARSET;
             strcpy(lf.lfFaceName, "Symbol");
         }))},
        {"SYMBOL_CHARSET asked of a text face", with(font(13, [](LOGFONTA &lf) { lf.lfCharSet = SYMBOL_CHARSET; }))},
        {"OEM_CHARSET", with(font(13, [](LOGFONTA &lf) { lf.lfCharSet = OEM_CHARSET; }))},
        {"GREEK_CHARSET", with(font(13, [](LOGFONTA &lf) { lf.lfCharSet = GREEK_CHARSET; }))},
        {"DEFAULT_CHARSET", with(font(13, [](LOGFONTA &lf) { lf.lfCharSet = DEFAULT_CHARSET; }))},
        {"a font 1 pixel high", with(font(1))},
        {"a font 2 pixels high", with(font(2))},
        {"a font 3 pixels high", with(font(3))},
        {"a font of height 0", with(font(0))},
        {"a font by its cell height", with(font(-12))},
        {"DEFAULT_QUALITY", with(font(13, [](LOGFONTA &lf) { lf.lfQuality = DEFAULT_QUALITY; }))},
        {"PROOF_QUALITY", with(font(13, [](LOGFONTA &lf) { lf.lfQuality = PROOF_QUALITY; }))},
        {"a bitmap face scaled, DRAFT_QUALITY", with(font(20, [](LOGFONTA &lf) {
             lf.lfQuality = DRAFT_QUALITY;
             strcpy(lf.lfFaceName, "MS Sans Serif");
         }))},
        {"a bitmap face emboldened and slanted", with(font(7, [](LOGFONTA &lf) {
             strcpy(lf.lfFaceName, "Small Fonts");
             lf.lfWeight = FW_BOLD;
             lf.lfItalic = TRUE;
         }))},
        {"Courier", with(font(13, [](LOGFONTA &lf) { strcpy(lf.lfFaceName, "Courier"); }))},
        {"another font at every call",
         [a, b](HDC dc) {
             static std::map<HDC, int> calls;  // each side's DC alike
             SelectObject(dc, calls[dc]++ % 2 ? a : b);
         }},
        {"thick underline and strike-out in GM_ADVANCED", with(lined, advanced)},
        {"thick underline and strike-out, unused attributes", with(lined, unused)},
        {"smoothed, GM_ADVANCED and unused attributes", with(grey, [=](HDC dc) {
             advanced(dc);
             unused(dc);
         })},
        {"ClearType in GM_ADVANCED", with(cleartype, advanced)},
        {"smoothed under R2_NOT", with(grey, [](HDC dc) { SetROP2(dc, R2_NOT); })},
        {"an empty clip, by IntersectClipRect",
         [](HDC dc) {
             SelectClipRgn(dc, nullptr);
             IntersectClipRect(dc, 50, 50, 50, 60);
         }},
        {"a clip box left by ExcludeClipRect",
         [](HDC dc) {
             SelectClipRgn(dc, nullptr);
             ExcludeClipRect(dc, 0, 0, 160, 20);
         }},
        {"a clip region's object changed after it was selected",
         [&regions](HDC dc) {
             HRGN &r = regions[dc];  // each side's own
             if (!r) r = CreateRectRgn(10, 10, 150, 110);
             static std::map<HDC, int> calls;
             int n = calls[dc]++;
             SelectClipRgn(dc, r);
             SetRectRgn(r, n % 40, n % 30, 160 - n % 50, 120 - n % 20);
         }},
        {"a clip and an origin undone by RestoreDC",
         [](HDC dc) {
             int saved = SaveDC(dc);
             IntersectClipRect(dc, 10, 10, 20, 20);
             SetViewportOrgEx(dc, 4, 4, nullptr);
             RestoreDC(dc, saved);
         }},
        // Clips made in other coordinates than the pixels', which hold on. A
        // mirrored layout leaves MM_ANISOTROPIC behind when it is taken back.
        {"a clip made under a mirrored layout, the layout taken back", [](HDC) {}, false,
         [](side &p) {
             HDC dc = p.s.ctx.buffer_dc;
             SetLayout(dc, LAYOUT_RTL);
             IntersectClipRect(dc, 10, 10, 60, 50);
             SetLayout(dc, 0);
         }},
        {"a clip made under an origin and a scale, both taken back", [](HDC) {}, true,
         [](side &p) {
             HDC dc = p.s.ctx.buffer_dc;
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, 2, 2, nullptr);
             SetViewportExtEx(dc, 3, 3, nullptr);
             SetViewportOrgEx(dc, 7, 5, nullptr);
             IntersectClipRect(dc, 10, 10, 60, 50);
             SetMapMode(dc, MM_TEXT);
             SetViewportOrgEx(dc, 0, 0, nullptr);
         }},
        {"a 24-bit section with a colour table", [](HDC) {}, true,
         [&bitmaps](side &p) {
             struct {
                 BITMAPINFOHEADER h;
                 RGBQUAD c[4];
             } bi{};
             bi.h = {sizeof bi.h, 160, 120, 1, 24, BI_RGB, 0, 0, 0, 4, 0};
             for (int k = 0; k < 4; k++) bi.c[k] = {(BYTE)(k * 60), 7, 200, 0};
             void *bits = nullptr;
             HBITMAP made = CreateDIBSection(p.s.ctx.buffer_dc, (BITMAPINFO *)&bi, DIB_RGB_COLORS, &bits, nullptr, 0);
             ASSERT_TRUE(made && bits);
             bitmaps.push_back(made);
             SelectObject(p.s.ctx.buffer_dc, made);  // the screen's own stays with the host
             p.s.ctx.pixels = p.s.bits = (uint8_t *)bits;
             p.s.clear(UNTOUCHED);
         }},
    };
    std::mt19937 rng(31);
    for (const host_state &state : states) {
        make_sides();
        paint_through(state, rng);
    }
    fast.reset();
    gdi.reset();
    for (auto &r : regions) DeleteObject(r.second);
    for (HBITMAP bm : bitmaps) DeleteObject(bm);
    for (HFONT f : fonts) DeleteObject(f);
}

// A path the host has begun and not ended: GDI adds the text's outlines to
// the path and paints no pixel, so a learnt text must not be written. The
// question that finds the path leaves it as the host had it: the figure the
// host goes on with, and the outlines, come out alike on both sides. With no
// path open the text is written directly again.
struct open_path : hostile {
    void texts_in_an_open_path()
    {
        both([](side &p) { p.h.call("z_kuroiro", &p.s.ctx); });
        for (int k = 0; k < 3; k++) {
            std::vector<POINT> points[2];
            std::vector<BYTE> kinds[2];
            both([&](side &p) {
                HDC dc = p.s.ctx.buffer_dc;
                BeginPath(dc);
                MoveToEx(dc, 1, 1, nullptr);
                LineTo(dc, 30, 2);
                p.h.stream("z_mes", {"Edit", 4, 4});
                LineTo(dc, 60, 40);
                EndPath(dc);
                int n = GetPath(dc, nullptr, nullptr, 0), at = &p == fast.get() ? 0 : 1;
                points[at].resize((size_t)std::max(n, 0));
                kinds[at].resize(points[at].size());
                if (n > 0) GetPath(dc, points[at].data(), kinds[at].data(), n);
                AbortPath(dc);
            });
            EXPECT_EQ(differing(), 0) << "call " << k;
            ASSERT_EQ(points[0].size(), points[1].size()) << "call " << k;
            ASSERT_GE(points[0].size(), 3u);
            for (size_t j = 0; j < points[0].size(); j++) {
                EXPECT_TRUE(points[0][j].x == points[1][j].x && points[0][j].y == points[1][j].y)
                    << "call " << k << ", point " << j;
                EXPECT_EQ(kinds[0][j], kinds[1][j]) << "call " << k << ", point " << j;
            }
        }
        EXPECT_TRUE(gdi->s.painted(UNTOUCHED).empty());
        EXPECT_EQ(texts_through_gdi([](side &p) { p.h.stream("z_mes", {"Edit", 4, 4}); }), 0)
            << "a learnt text with no path open";
    }
    // TextOutA calls the direct side makes in `step`, with `failing` failing.
    long texts_through_gdi(const std::function<void(side &)> &step, const char *failing = nullptr)
    {
        EXPECT_TRUE(hooks::set_gdi_mode(fast->h.module(), failing ? hooks::gdi_mode::faulty : hooks::gdi_mode::counted));
        if (failing) hooks::plan_faults({1000, 1, hooks::QUERY, failing});
        hooks::counts = {};
        step(*fast);
        long n = hooks::counts.texts;
        hooks::plan_faults({});
        hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
        return n;
    }
};

// Whichever question this GDI answers (under Wine, PolyPolyline of no
// lines), the text goes to GDI when the question fails.
TEST_F(open_path, TextInAnOpenPathGoesToThePathAlone)
{
    texts_in_an_open_path();
    auto mes = [](side &p) { p.h.stream("z_mes", {"Edit", 4, 4}); };
    long n = texts_through_gdi(mes, "PolyPolyline");
    if (n == 0) n = texts_through_gdi(mes, "SaveDC");  // the look chose the saved state
    EXPECT_EQ(n, 1);
    mes(*gdi);
    EXPECT_EQ(differing(), 0);
}

// Where the look at this GDI cannot be made, the path is ended inside a
// saved state of the DC, and the restore gives it back open. When the state
// cannot be saved or restored, the text goes to GDI.
TEST_F(open_path, TextInAnOpenPathGoesToThePathAloneByTheSavedState)
{
    auto mes = [](side &p) { p.h.stream("z_mes", {"Edit", 4, 4}); };
    both([&](side &p) { p.h.call("z_kuroiro", &p.s.ctx), mes(p); });
    // Met again, the text is learnt (its capture's TextOutA), the look at
    // this GDI fails, and the saved state answers from then on.
    EXPECT_EQ(texts_through_gdi(mes, "PolyPolyline"), 1);
    EXPECT_EQ(texts_through_gdi(mes), 0);
    both([](side &p) { p.s.clear(UNTOUCHED); });
    texts_in_an_open_path();
    for (const char *failing : {"SaveDC", "EndPath", "RestoreDC"}) {
        EXPECT_EQ(texts_through_gdi(mes, failing), 1) << failing;
        mes(*gdi);
        EXPECT_EQ(differing(), 0) << failing;
    }
}
