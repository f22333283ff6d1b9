// Hosts of every kind, one row each: the screen a host makes and what it
// does to the screen's DC and record between the library's calls, beyond
// what the host contract asks for. Through each, both paint paths must
// paint alike, pixel for pixel after every call; and a fill and a text
// that have been learnt must be painted by what the row names: the direct
// path ("PAINT_DIRECT"), or the reason of the library's table that sends
// them to GDI there, as the library's own counts tell.
#pragma once
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "hooks.h"
#include "sides.h"

struct host {
    std::string what;
    std::function<void(HDC)> between = {};          // what the host does to its DC before each call
    std::function<void(screen_ctx &)> record = {};  // and to its record
    const char *fill = "PAINT_DIRECT";              // what paints a learnt fill: the direct path or a reason
    const char *text = "PAINT_DIRECT";              // and a learnt text
    int w = 160, h = 120;
    screen_kind kind = {};
    std::optional<RECT> met_through = {};    // a clip the library first meets the screen through
    std::function<void(side &)> first = {};  // what the host does to its screen once, after the library met it
};

// How many fills or texts each choice painted, by its name as the library's
// table names it: only the choices that painted any.
using by_choice = std::map<std::string, uint32_t>;
struct choices {
    by_choice fills, texts;
};

// What painted the fills and the texts of a step in p's library.
inline choices choices_of(side &p, const std::function<void()> &step)
{
    auto before = hooks::paint_counts(p.h.module());
    step();
    choices c;
    for (const hooks::paint_count &row : hooks::paint_counts_since(p.h.module(), before)) {
        if (row.fills) c.fills[row.name] = row.fills;
        if (row.texts) c.texts[row.name] = row.texts;
    }
    return c;
}

// What painted a learnt fill and the learnt texts of one call each, and how
// many FillRect and TextOutA calls of theirs reached GDI.
struct learnt {
    by_choice fill, texts;
    long gdi_fills = 0, gdi_texts = 0;
};

// The host's step before one call of the library.
inline void host_step(const host &row, side &p)
{
    if (row.record) row.record(p.s.ctx);
    if (row.between) row.between(p.s.ctx.buffer_dc);
}

// A learnt fill, then two learnt texts, each text on a face of one colour
// painted just before it, as every label stands; the host's step before
// every call.
inline learnt where_painted(side &p, const host &row)
{
    EXPECT_TRUE(hooks::set_gdi_mode(p.h.module(), hooks::gdi_mode::counted));
    learnt out;
    host_step(row, p);
    p.h.call("z_siroiro", &p.s.ctx);
    host_step(row, p);
    hooks::counts = {};
    out.fill = choices_of(p, [&] { p.h.stream("z_boxf", {30, 30, 40, 40}); }).fills;
    out.gdi_fills = hooks::counts.fills;
    auto label = [&](const char *t) {
        host_step(row, p);
        p.h.call("z_haiiroii", &p.s.ctx);
        host_step(row, p);
        p.h.stream("z_boxf", {20, 20, 150, 60});
        host_step(row, p);
        p.h.call("z_kuroiro", &p.s.ctx);
        host_step(row, p);
        long before = hooks::counts.texts;
        choices c = choices_of(p, [&] { p.h.stream("z_mes", {t, 30, 30}); });
        return std::make_pair(c, hooks::counts.texts - before);
    };
    for (const char *t : {"Edit", " OK go"}) {
        label(t);  // met
        label(t);  // learnt
        auto [c, reached] = label(t);
        for (auto &[name, n] : c.texts) out.texts[name] += n;
        out.gdi_texts += reached;
    }
    hooks::set_gdi_mode(p.h.module(), hooks::gdi_mode::real);
    return out;
}

// The objects the rows of the catalogue use, deleted with it, and what a
// row keeps of each side's DC (so that each side's DC meets the same).
struct host_objects {
    std::vector<HGDIOBJ> made;
    std::map<HDC, HRGN> regions;
    std::map<HDC, int> calls;
    host_objects() = default;
    host_objects(const host_objects &) = delete;
    host_objects &operator=(const host_objects &) = delete;
    ~host_objects()
    {
        for (auto &r : regions) DeleteObject(r.second);
        for (HGDIOBJ o : made) DeleteObject(o);
    }
    HFONT font(int height, const std::function<void(LOGFONTA &)> &tweak = {})
    {
        HFONT f = font_with(height, tweak);
        made.push_back(f);
        return f;
    }
};

// The reasons for GDI that no state of a host makes fire, each with the test
// that makes it fire and reads its count. Every other reason of the
// library's table needs a row of the catalogue that expects it.
struct reason_elsewhere {
    const char *reason, *fired_by;
};
inline constexpr reason_elsewhere reasons_not_by_a_host[] = {
    {"SWITCHED_OFF", "paths.EachFillAndTextIsCountedByTheReasonThatPaintedIt: TESMOR_PAINT=gdi at load"},
    {"TEXT_NOT_LEARNT", "paths.EachFillAndTextIsCountedByTheReasonThatPaintedIt: a text met once"},
    {"TEXT_TOO_LONG", "paths.EachFillAndTextIsCountedByTheReasonThatPaintedIt: a text of 256 bytes"},
    {"BEYOND_EXACT_RANGE", "paths.EachFillAndTextIsCountedByTheReasonThatPaintedIt and "
                           "paths.FillsAtTheEndsOfTheCoordinateRangePaintAlike: the call's coordinates"},
};

// The catalogue. Rows that expect the same reason for the fill and the text
// are screens the direct path cannot write at all; the rest differ in the
// text alone, or in the fill alone.
inline std::vector<host> host_catalogue(host_objects &o)
{
    auto compatible_over = [](float m11, float m22, float dx, float dy) {
        return [=](HDC dc) {
            SetGraphicsMode(dc, GM_ADVANCED);
            XFORM x = {m11, 0, 0, m22, dx, dy};
            SetWorldTransform(dc, &x);
            SetGraphicsMode(dc, GM_COMPATIBLE);
        };
    };
    HFONT underlined = o.font(13, [](LOGFONTA &lf) { lf.lfUnderline = TRUE; });
    HFONT struck = o.font(13, [](LOGFONTA &lf) { lf.lfStrikeOut = TRUE; });
    HFONT turned = o.font(13, [](LOGFONTA &lf) { lf.lfEscapement = lf.lfOrientation = 900; });
    HFONT grey = o.font(17, [](LOGFONTA &lf) { lf.lfQuality = ANTIALIASED_QUALITY; });
    HFONT cleartype = o.font(20, [](LOGFONTA &lf) { lf.lfQuality = CLEARTYPE_QUALITY; });
    HFONT japanese = o.font(18, [](LOGFONTA &lf) {
        lf.lfCharSet = SHIFTJIS_CHARSET;
        lf.lfQuality = ANTIALIASED_QUALITY;
        strcpy(lf.lfFaceName, "VL PGothic");
    });
    HFONT regular = o.font(11), bold = o.font(14, [](LOGFONTA &lf) { lf.lfWeight = FW_BOLD; });
    HFONT lined = o.font(60, [](LOGFONTA &lf) { lf.lfUnderline = lf.lfStrikeOut = lf.lfItalic = TRUE; });
    HFONT tall = o.font(140);
    auto transform = [](float m11, float m12, float m21, float m22, float dx, float dy) {
        return [=](HDC dc) {
            SetGraphicsMode(dc, GM_ADVANCED);
            XFORM x = {m11, m12, m21, m22, dx, dy};
            SetWorldTransform(dc, &x);
        };
    };
    auto align = [](UINT how) { return [how](HDC dc) { SetTextAlign(dc, how); }; };
    auto justify = [](int extra, int breaks) { return [=](HDC dc) { SetTextJustification(dc, extra, breaks); }; };
    auto clip = [](int l, int t, int r, int b) {
        return [=](HDC dc) {
            HRGN rgn = CreateRectRgn(l, t, r, b);
            SelectClipRgn(dc, rgn);
            DeleteObject(rgn);
        };
    };
    auto with = [](HGDIOBJ f, const std::function<void(HDC)> &more = {}) {
        return [f, more](HDC dc) {
            SelectObject(dc, f);
            if (more) more(dc);
        };
    };
    auto with_font = [&](int height, const std::function<void(LOGFONTA &)> &tweak) {
        return with(o.font(height, tweak));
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
    HBRUSH own_brush = (HBRUSH)GetStockObject(GRAY_BRUSH);
    std::vector<host> hosts = {
        // ---- the screen's bitmap and record
        {.what = "the contract's own screen"},
        {.what = "rows padded to whole words", .fill = "NOT_THE_SCREENS_DIB", .text = "NOT_THE_SCREENS_DIB", .w = 158},
        // 159 pixels of 3 bytes make rows of 480 bytes, as 160 would unpadded.
        {.what = "a record one pixel wider than its padded bitmap", .fill = "NOT_THE_SCREENS_DIB",
         .text = "NOT_THE_SCREENS_DIB", .w = 159, .first = [](side &p) { p.s.ctx.size_x = 160; }},
        // Its first row in memory is at the same place whatever the row length.
        {.what = "rows padded, met through the first row in memory", .fill = "NOT_THE_SCREENS_DIB",
         .text = "NOT_THE_SCREENS_DIB", .w = 158, .met_through = RECT{0, 119, 158, 120}},
        {.what = "a top-down section", .fill = "ROWS_NOT_BOTTOM_UP", .text = "ROWS_NOT_BOTTOM_UP",
         .kind = {.top_down = true}},
        // Its middle row is the same row either way up.
        {.what = "a top-down section met through its middle row", .fill = "ROWS_NOT_BOTTOM_UP",
         .text = "ROWS_NOT_BOTTOM_UP", .h = 121, .kind = {.top_down = true}, .met_through = RECT{0, 60, 160, 62}},
        {.what = "a screen one row high", .h = 1},
        {.what = "a 32-bit section", .fill = "NOT_THE_SCREENS_DIB", .text = "NOT_THE_SCREENS_DIB",
         .kind = {.bits = 32}},
        {.what = "a device-dependent bitmap", .fill = "NOT_THE_SCREENS_DIB", .text = "NOT_THE_SCREENS_DIB",
         .kind = {.ddb = true}},
        {.what = "a wide screen", .w = 1040},
        {.what = "a record without pixels", .fill = "NO_PIXELS", .text = "NO_PIXELS",
         .first = [](side &p) { p.s.ctx.pixels = nullptr; }},
        {.what = "a 24-bit section with a colour table",
         .first =
             [&o](side &p) {
                 struct {
                     BITMAPINFOHEADER h;
                     RGBQUAD c[4];
                 } bi{};
                 bi.h = {sizeof bi.h, 160, 120, 1, 24, BI_RGB, 0, 0, 0, 4, 0};
                 for (int k = 0; k < 4; k++) bi.c[k] = {(BYTE)(k * 60), 7, 200, 0};
                 void *bits = nullptr;
                 HBITMAP made =
                     CreateDIBSection(p.s.ctx.buffer_dc, (BITMAPINFO *)&bi, DIB_RGB_COLORS, &bits, nullptr, 0);
                 ASSERT_TRUE(made && bits);
                 o.made.push_back(made);
                 SelectObject(p.s.ctx.buffer_dc, made);  // the screen's own stays with the host
                 p.s.ctx.pixels = p.s.bits = (uint8_t *)bits;
                 p.s.clear(UNTOUCHED);
             }},
        // A brush the host selects into the record for the library's,
        // deleting the library's as it goes (GDI ignores the library
        // deleting a stock brush).
        {.what = "a brush of the host's own in the record",
         .record =
             [own_brush](screen_ctx &c) {
                 if (c.fill_brush && c.fill_brush != own_brush) DeleteObject(c.fill_brush);
                 c.fill_brush = own_brush;
             },
         .fill = "BRUSH_UNKNOWN"},

        // ---- coordinates
        {.what = "MM_ANISOTROPIC",
         .between =
             [](HDC dc) {
                 SetMapMode(dc, MM_ANISOTROPIC);
                 SetWindowExtEx(dc, 2, 2, nullptr);
                 SetViewportExtEx(dc, 3, 3, nullptr);
             },
         .fill = "NOT_PIXEL_COORDINATES", .text = "NOT_PIXEL_COORDINATES"},
        {.what = "MM_LOMETRIC", .between = [](HDC dc) { SetMapMode(dc, MM_LOMETRIC); },
         .fill = "NOT_PIXEL_COORDINATES", .text = "NOT_PIXEL_COORDINATES"},
        {.what = "a window origin in x", .between = [](HDC dc) { SetWindowOrgEx(dc, 3, 0, nullptr); },
         .fill = "NOT_PIXEL_COORDINATES", .text = "NOT_PIXEL_COORDINATES"},
        {.what = "a window origin in y", .between = [](HDC dc) { SetWindowOrgEx(dc, 0, 2, nullptr); },
         .fill = "NOT_PIXEL_COORDINATES", .text = "NOT_PIXEL_COORDINATES"},
        {.what = "a viewport origin in x", .between = [](HDC dc) { SetViewportOrgEx(dc, 5, 0, nullptr); },
         .fill = "NOT_PIXEL_COORDINATES", .text = "NOT_PIXEL_COORDINATES"},
        {.what = "a viewport origin in y", .between = [](HDC dc) { SetViewportOrgEx(dc, 0, 4, nullptr); },
         .fill = "NOT_PIXEL_COORDINATES", .text = "NOT_PIXEL_COORDINATES"},
        {.what = "a world scale in x", .between = transform(2, 0, 0, 1, 0, 0), .fill = "NOT_PIXEL_COORDINATES",
         .text = "NOT_PIXEL_COORDINATES"},
        {.what = "a world scale in y", .between = transform(1, 0, 0, 2, 0, 0), .fill = "NOT_PIXEL_COORDINATES",
         .text = "NOT_PIXEL_COORDINATES"},
        {.what = "a world shear", .between = transform(1, 0.5f, 0, 1, 0, 0), .fill = "NOT_PIXEL_COORDINATES",
         .text = "NOT_PIXEL_COORDINATES"},
        {.what = "a world shift in x", .between = transform(1, 0, 0, 1, 7, 0), .fill = "NOT_PIXEL_COORDINATES",
         .text = "NOT_PIXEL_COORDINATES"},
        {.what = "a world shift in y", .between = transform(1, 0, 0, 1, 0, 3), .fill = "NOT_PIXEL_COORDINATES",
         .text = "NOT_PIXEL_COORDINATES"},
        {.what = "GM_ADVANCED, no transform", .between = transform(1, 0, 0, 1, 0, 0)},
        // Windows keeps GM_ADVANCED while the transform stands. A GDI that
        // takes the mode (Wine does) says GM_COMPATIBLE and goes on
        // transforming; on a screen one row high no look at the row order
        // stands in for the question.
        {.what = "GM_COMPATIBLE asked for over a world transform",
         .between = compatible_over(2, 2, 3, 1),
         .fill = "NOT_PIXEL_COORDINATES", .text = "NOT_PIXEL_COORDINATES"},
        {.what = "GM_COMPATIBLE asked for over a shift, one row high",
         .between = compatible_over(1, 1, 3, 0),
         .fill = "NOT_PIXEL_COORDINATES", .text = "NOT_PIXEL_COORDINATES", .h = 1},
        {.what = "a transform set and taken back",
         .between =
             [](HDC dc) {
                 SetGraphicsMode(dc, GM_ADVANCED);
                 XFORM x = {1, 0, 0, 1, 5, 0};
                 SetWorldTransform(dc, &x);
                 ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
             }},
        {.what = "a mirrored layout", .between = [](HDC dc) { SetLayout(dc, LAYOUT_RTL); },
         .fill = "NOT_PIXEL_COORDINATES", .text = "NOT_PIXEL_COORDINATES"},

        // ---- clips
        {.what = "a simple clip region", .between = clip(10, 12, 150, 100)},
        {.what = "a complex clip region",
         .between =
             [](HDC dc) {
                 HRGN r = CreateRectRgn(0, 0, 60, 50), more = CreateRectRgn(35, 35, 150, 110);
                 CombineRgn(r, r, more, RGN_OR);
                 SelectClipRgn(dc, r);
                 DeleteObject(r);
                 DeleteObject(more);
             },
         .fill = "CLIP_NOT_A_BOX", .text = "CLIP_NOT_A_BOX"},
        {.what = "a meta region",
         .between =
             [](HDC dc) {
                 HRGN r = CreateRectRgn(5, 8, 120, 90);
                 SelectClipRgn(dc, r);
                 SetMetaRgn(dc);
                 DeleteObject(r);
             },
         .fill = "CLIP_NOT_A_BOX", .text = "CLIP_NOT_A_BOX"},
        {.what = "an empty clip, by IntersectClipRect",
         .between =
             [](HDC dc) {
                 SelectClipRgn(dc, nullptr);
                 IntersectClipRect(dc, 50, 50, 50, 60);
             }},
        {.what = "a clip box left by ExcludeClipRect",
         .between =
             [](HDC dc) {
                 SelectClipRgn(dc, nullptr);
                 ExcludeClipRect(dc, 0, 0, 160, 20);
             }},
        {.what = "a clip region's object changed after it was selected",
         .between =
             [&o](HDC dc) {
                 HRGN &r = o.regions[dc];  // each side's own
                 if (!r) r = CreateRectRgn(10, 10, 150, 110);
                 int n = o.calls[dc]++;
                 SelectClipRgn(dc, r);
                 SetRectRgn(r, n % 40, n % 30, 160 - n % 50, 120 - n % 20);
             }},
        {.what = "a clip and an origin undone by RestoreDC",
         .between =
             [](HDC dc) {
                 int saved = SaveDC(dc);
                 IntersectClipRect(dc, 10, 10, 20, 20);
                 SetViewportOrgEx(dc, 4, 4, nullptr);
                 RestoreDC(dc, saved);
             }},
        // Clips made in other coordinates than the pixels', which hold on. A
        // mirrored layout leaves MM_ANISOTROPIC behind when it is taken back.
        {.what = "a clip made under a mirrored layout, the layout taken back", .fill = "NOT_PIXEL_COORDINATES",
         .text = "NOT_PIXEL_COORDINATES",
         .first =
             [](side &p) {
                 HDC dc = p.s.ctx.buffer_dc;
                 SetLayout(dc, LAYOUT_RTL);
                 IntersectClipRect(dc, 10, 10, 60, 50);
                 SetLayout(dc, 0);
             }},
        {.what = "a clip made under an origin and a scale, both taken back",
         .first =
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

        // ---- what else the host does to its DC
        {.what = "DC attributes no fill or text uses", .between = unused},
        {.what = "the host paints with GDI between calls",
         .between =
             [&o](HDC dc) {
                 int n = 13 * o.calls[dc]++;
                 HBRUSH brush = CreateSolidBrush(RGB(n * 40 % 256, 99, 7));
                 RECT r = {n % 150, n % 110, n % 150 + 17, n % 110 + 9};
                 FillRect(dc, &r, brush);
                 DeleteObject(brush);
             }},
        {.what = "a path left open", .between = [](HDC dc) { BeginPath(dc); }, .text = "TEXT_INTO_PATH"},

        // ---- how the text is set
        {.what = "SetBkMode(OPAQUE)", .between = [](HDC dc) { SetBkMode(dc, OPAQUE); }, .text = "TEXT_MODES"},
        {.what = "TA_CENTER", .between = align(TA_CENTER), .text = "TEXT_MODES"},
        {.what = "TA_RIGHT", .between = align(TA_RIGHT), .text = "TEXT_MODES"},
        {.what = "TA_BOTTOM", .between = align(TA_BOTTOM), .text = "TEXT_MODES"},
        {.what = "TA_BASELINE", .between = align(TA_BASELINE), .text = "TEXT_MODES"},
        {.what = "TA_UPDATECP", .between = align(TA_UPDATECP), .text = "TEXT_MODES"},
        {.what = "TA_RTLREADING", .between = align(TA_RTLREADING), .text = "TEXT_MODES"},
        {.what = "SetTextCharacterExtra", .between = [](HDC dc) { SetTextCharacterExtra(dc, 2); },
         .text = "TEXT_MODES"},
        {.what = "a text colour in palette form", .between = [](HDC dc) { SetTextColor(dc, PALETTEINDEX(3)); },
         .text = "PALETTE_COLOUR"},
        {.what = "a justification", .between = justify(3, 3), .text = "TEXT_JUSTIFIED"},
        {.what = "a justification's remainder", .between = justify(2, 5), .text = "TEXT_JUSTIFIED"},
        {.what = "a justification taken back", .between = justify(0, 0)},

        // ---- fonts
        {.what = "an escapement", .between = with(turned), .text = "TEXT_TURNED"},
        {.what = "a font too tall to keep", .between = with(tall), .text = "FONT_NOT_KEPT"},
        {.what = "a smoothed font", .between = with(grey)},
        {.what = "a ClearType font", .between = with(cleartype)},
        {.what = "a smoothed Japanese font", .between = with(japanese)},
        // Stripes a pixel wide under the text, each of its own colour,
        // painted as the host paints.
        {.what = "a smoothed font over stripes the host paints",
         .between =
             [grey](HDC dc) {
                 SelectObject(dc, grey);
                 for (int x = 26; x < 80; x++) {
                     HBRUSH brush = CreateSolidBrush(RGB(x * 7 % 256, 90, 200 - x));
                     RECT r = {x, 26, x + 1, 52};
                     FillRect(dc, &r, brush);
                     DeleteObject(brush);
                 }
             },
         .text = "BACKGROUND_TOO_MIXED"},
        {.what = "SYSTEM_FONT", .between = with(GetStockObject(SYSTEM_FONT))},
        {.what = "DEFAULT_GUI_FONT", .between = with(GetStockObject(DEFAULT_GUI_FONT))},
        {.what = "OEM_FIXED_FONT", .between = with(GetStockObject(OEM_FIXED_FONT))},
        {.what = "ANSI_VAR_FONT", .between = with(GetStockObject(ANSI_VAR_FONT))},
        {.what = "ANSI_FIXED_FONT", .between = with(GetStockObject(ANSI_FIXED_FONT))},
        {.what = "SYSTEM_FIXED_FONT", .between = with(GetStockObject(SYSTEM_FIXED_FONT))},
        {.what = "DEVICE_DEFAULT_FONT", .between = with(GetStockObject(DEVICE_DEFAULT_FONT))},
        {.what = "condensed", .between = with_font(13, [](LOGFONTA &lf) { lf.lfWidth = 3; })},
        {.what = "widened", .between = with_font(13, [](LOGFONTA &lf) { lf.lfWidth = 20; })},
        {.what = "heavy italic",
         .between = with_font(13, [](LOGFONTA &lf) { lf.lfItalic = TRUE, lf.lfWeight = FW_HEAVY; })},
        {.what = "Symbol", .between = with_font(13,
                                                [](LOGFONTA &lf) {
                                                    lf.lfCharSet = SYMBOL_CHARSET;
                                                    strcpy(lf.lfFaceName, "Symbol");
                                                })},
        {.what = "SYMBOL_CHARSET asked of a text face",
         .between = with_font(13, [](LOGFONTA &lf) { lf.lfCharSet = SYMBOL_CHARSET; })},
        {.what = "OEM_CHARSET", .between = with_font(13, [](LOGFONTA &lf) { lf.lfCharSet = OEM_CHARSET; })},
        {.what = "GREEK_CHARSET", .between = with_font(13, [](LOGFONTA &lf) { lf.lfCharSet = GREEK_CHARSET; })},
        {.what = "DEFAULT_CHARSET", .between = with_font(13, [](LOGFONTA &lf) { lf.lfCharSet = DEFAULT_CHARSET; })},
        {.what = "a font 1 pixel high", .between = with(o.font(1))},
        {.what = "a font 2 pixels high", .between = with(o.font(2))},
        {.what = "a font 3 pixels high", .between = with(o.font(3))},
        {.what = "a font of height 0", .between = with(o.font(0))},
        {.what = "a font by its cell height", .between = with(o.font(-12))},
        {.what = "DEFAULT_QUALITY", .between = with_font(13, [](LOGFONTA &lf) { lf.lfQuality = DEFAULT_QUALITY; })},
        {.what = "PROOF_QUALITY", .between = with_font(13, [](LOGFONTA &lf) { lf.lfQuality = PROOF_QUALITY; })},
        {.what = "a bitmap face scaled, DRAFT_QUALITY", .between = with_font(20,
                                                                             [](LOGFONTA &lf) {
                                                                                 lf.lfQuality = DRAFT_QUALITY;
                                                                                 strcpy(lf.lfFaceName, "MS Sans Serif");
                                                                             })},
        {.what = "a bitmap face emboldened and slanted", .between = with_font(7,
                                                                              [](LOGFONTA &lf) {
                                                                                  strcpy(lf.lfFaceName, "Small Fonts");
                                                                                  lf.lfWeight = FW_BOLD;
                                                                                  lf.lfItalic = TRUE;
                                                                              })},
        {.what = "Courier", .between = with_font(13, [](LOGFONTA &lf) { strcpy(lf.lfFaceName, "Courier"); })},
        {.what = "another font at every call",
         .between = [&o, regular, bold](HDC dc) { SelectObject(dc, o.calls[dc]++ % 2 ? regular : bold); }},
        {.what = "thick underline and strike-out in GM_ADVANCED", .between = with(lined, advanced)},
        {.what = "thick underline and strike-out, unused attributes", .between = with(lined, unused)},
        {.what = "smoothed, GM_ADVANCED and unused attributes", .between = with(grey,
                                                                                [=](HDC dc) {
                                                                                    advanced(dc);
                                                                                    unused(dc);
                                                                                })},
        {.what = "ClearType in GM_ADVANCED", .between = with(cleartype, advanced)},
        {.what = "smoothed under R2_NOT", .between = with(grey, [](HDC dc) { SetROP2(dc, R2_NOT); })},
    };
    // GDI draws the lines under and through a text with the DC's ROP2; the
    // library keeps them as R2_COPYPEN draws them.
    for (int rop = R2_BLACK; rop <= R2_WHITE; rop++)
        for (HFONT f : {underlined, struck})
            hosts.push_back({.what = std::string(f == underlined ? "underlined" : "struck out") + " under ROP2 " +
                                     std::to_string(rop),
                             .between = with(f, [rop](HDC dc) { SetROP2(dc, rop); }),
                             .text = rop == R2_COPYPEN ? "PAINT_DIRECT" : "TEXT_LINES_UNDER_ROP2"});
    hosts.push_back({.what = "a plain font under R2_XORPEN", .between = [](HDC dc) { SetROP2(dc, R2_XORPEN); }});
    return hosts;
}

// Both paths through one host: as the library first meets the screen; texts
// on faces at places on and off the screen, met, learnt and written; random
// calls of every painting export; a learnt fill and learnt texts; and wide
// fills. The pixels are compared after every call.
struct hostile : paths {
    void both_step(const host &row, const std::function<void(side &)> &call)
    {
        both([&](side &p) {
            host_step(row, p);
            call(p);
        });
    }

    void paint_through(const host &row, std::mt19937 &rng)
    {
        make_sides(row.w, row.h, row.kind);
        // The library has met the screen before the host changed it: what
        // it learnt then must not stand in for what it must ask now.
        both([&](side &p) {
            HDC dc = p.s.ctx.buffer_dc;
            if (row.met_through) {
                HRGN r = CreateRectRgnIndirect(&*row.met_through);
                SelectClipRgn(dc, r);
                DeleteObject(r);
            }
            p.h.call("z_siroiro", &p.s.ctx);
            p.h.stream("z_boxf", {0, 0, 1, 1});
            p.h.call("z_aoiro", &p.s.ctx);
            p.h.stream("z_boxf", {0, 40, row.w - 1, 70});
            if (row.met_through) SelectClipRgn(dc, nullptr);
        });
        ASSERT_EQ(differing(), 0) << row.what << ": as first met";
        if (row.first) both(row.first);
        texts_at_places(row);
        if (HasFatalFailure()) return;
        for (int step = 0; step < 150; step++) {
            call c = random_call(rng);
            both_step(row, [&](side &p) { run(p, c); });
            ASSERT_EQ(differing(), 0) << row.what << ", step " << step << ": " << c.name;
        }
        learnt r = where_painted(*fast, row);
        where_painted(*gdi, row);
        EXPECT_EQ(differing(), 0) << row.what << ": the learnt fill and texts";
        EXPECT_EQ(r.fill, (by_choice{{row.fill, 1}})) << row.what << ": the fill";
        EXPECT_EQ(r.texts, (by_choice{{row.text, 2}})) << row.what << ": the texts";
        EXPECT_EQ(r.gdi_fills, strcmp(row.fill, "PAINT_DIRECT") ? 1 : 0) << row.what << ": the fill at GDI";
        EXPECT_EQ(r.gdi_texts, strcmp(row.text, "PAINT_DIRECT") ? 2 : 0) << row.what << ": the texts at GDI";
        // Wide fills, where the rows are written once and copied.
        both_step(row, [&](side &p) {
            p.h.call("z_akairo", &p.s.ctx);
            for (int32_t w : {63, 64, 65, 511, 512, 513, 1030})
                for (int32_t x : {0, 1, 3}) p.h.stream("z_boxf", {x, w % 100, x + w - 1, w % 100 + 2});
        });
        EXPECT_EQ(differing(), 0) << row.what << ": wide fills";
    }

    // Each text on a face painted just before it, at places on and off the
    // screen, three times each.
    void texts_at_places(const host &row)
    {
        static const std::string longest = letters(255), too_long = letters(256);
        const char *const texts[] = {"Edit", " OK go", "\x01\x02\x1f tab\there", "\x7f\x80\x81\x9f\xa0\xe9\xff",
                                     longest.c_str(), too_long.c_str()};
        // Off the left edge so far that only the longest text's tail shows.
        const int places[][2] = {{4, 4}, {-3, 50}, {150, 110}, {-1400, 70}, {40, -6}, {100, 117}};
        ASSERT_TRUE(hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::counted));
        hooks::counts = {};
        uint32_t written = 0;
        choices c = choices_of(*fast, [&] {
            for (const char *t : texts)
                for (auto &at : places)
                    for (int k = 0; k < 3; k++) {
                        both_step(row, [&](side &p) { p.h.call(k == 1 ? "z_kuroiro" : "z_akairo", &p.s.ctx); });
                        both_step(row, [&](side &p) {
                            p.h.stream("z_boxf", {at[0] + 1, at[1] + 1, at[0] + 30, at[1] + 12});
                        });
                        both_step(row, [&](side &p) { p.h.stream("z_mes", {t, at[0], at[1]}); });
                        written++;
                        ASSERT_EQ(differing(), 0) << row.what << ": '" << t << "' at " << at[0] << "," << at[1];
                    }
        });
        hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
        if (HasFatalFailure()) return;
        // What the host does sends every fill one way, and every text but
        // where the text's own reasons come first (met once, too long) or
        // where what lies beneath a smoothed text decides.
        const bool direct_fill = !strcmp(row.fill, "PAINT_DIRECT"), direct_text = !strcmp(row.text, "PAINT_DIRECT");
        EXPECT_EQ(c.fills, (by_choice{{row.fill, written}})) << row.what << ": the fills";
        EXPECT_EQ(hooks::counts.fills, direct_fill ? 0 : (long)written) << row.what << ": the fills at GDI";
        if (!direct_text && !strcmp(row.fill, row.text)) {
            // A screen the direct path cannot write at all.
            EXPECT_EQ(c.texts, (by_choice{{row.text, written}})) << row.what << ": the texts";
            EXPECT_EQ(hooks::counts.texts, (long)written) << row.what << ": the texts at GDI";
        } else {
            EXPECT_GT(c.texts[row.text], 0u) << row.what << ": the texts";
            if (!direct_text && strcmp(row.text, "BACKGROUND_TOO_MIXED")) {
                EXPECT_EQ(c.texts.count("PAINT_DIRECT"), 0u) << row.what << ": the texts";
            }
        }
    }
};
