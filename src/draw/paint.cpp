// The choice between GDI and the pixels themselves, made here and nowhere
// else: fill_choice and text_choice at the end of this file ask the
// questions, cheapest first, and each reason for GDI is a row of
// PAINT_REASONS in paint.h. A screen's DC is written directly only when
// none of them holds, and what could not be confirmed (a query that fails,
// a value never seen) counts as holding.
//
// The answer holds for one call: a host may change its DC, its bitmap or
// its record between calls, so it is found again in the next one. Nothing
// of it is remembered beyond the call; only which question this GDI answers
// about an open path is seen once.
#include "draw/paint.h"

#include <cstddef>
#include <cstring>

// Counted by gdi.cpp, a row a choice, named as the table names them.
__attribute__((section(".tmpaint"), used)) paint_counts paint_counted = {
    "tmpaint",
    PAINT_CHOICES,
    sizeof(paint_count_row),
    0,
    0,
    {
        {"PAINT_DIRECT", 0, 0},
#define PAINT_REASON_ROW(name, text) {#name, 0, 0},
        PAINT_REASONS(PAINT_REASON_ROW)
#undef PAINT_REASON_ROW
    },
};

// Laid out as hostsim reads it: the rows right after the head.
static_assert(offsetof(paint_counts, row) == 24 && sizeof(paint_count_row) == 36);

static bool gdi_only;       // TESMOR_PAINT=gdi at load
static HRGN scratch_region;  // receives the DC's clip region; made once

void paint_load()
{
    char value[8] = "";
    DWORD n = GetEnvironmentVariableA("TESMOR_PAINT", value, sizeof value);
    bool set = n > 0 && n < sizeof value;
    gdi_only = set && strcmp(value, "gdi") == 0;
    // "plain": direct, but fills without SSE2, as on a processor without it.
    raster_load(!(set && strcmp(value, "plain") == 0));
}

void paint_unload()
{
    if (scratch_region) DeleteObject(scratch_region);
    scratch_region = nullptr;
    glyphs_reset();
}

// ---- what one call learnt about one DC --------------------------------------------

static struct {
    uint32_t serial;  // the call it was found in
    HDC dc;
    uint8_t *pixels;
    int32_t w, h;
    paint_choice choice;  // the answer
    raster r;
} this_call;

// What the bitmap selected into the DC is, GDI is asked in every call: a
// host may delete its bitmap and make another that GDI hands the same
// handle, even the same bits and the same description.

// Whether the DC's bitmap is a DIB section laid out as the screen's rows:
// its bits are `pixels`, 24 bits a pixel, size_x by size_y, 3 * size_x bytes
// a row. Its row order is asked apart.
static bool dib_of_the_screen(HDC dc, const screen_ctx *s)
{
    HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    if (!bitmap) return false;
    DIBSECTION ds;
    return GetObjectA(bitmap, sizeof ds, &ds) == (int)sizeof ds && ds.dsBm.bmBits == s->pixels &&
           ds.dsBmih.biBitCount == 24 && ds.dsBmih.biCompression == BI_RGB && ds.dsBm.bmWidth == s->size_x &&
           ds.dsBm.bmHeight == s->size_y && (int64_t)ds.dsBm.bmWidthBytes == 3 * (int64_t)s->size_x;
}

// Which way up GDI lays the bitmap's rows, told by GDI itself: one pixel
// inside the clip box r is set in memory where a bottom-up bitmap keeps it,
// GDI is asked what it sees there, and the bytes go back as they were. The
// header cannot tell it: some GDIs report a top-down section's height as
// positive, and a bitmap made again the other way up may be described to
// the byte as the one before it. So it is asked in every call, at the cost
// of one GetPixel.
row_order order_of_rows(HDC dc, const raster &r)
{
    int32_t x = r.x0, y = r.y0;
    if (y == r.h - 1 - y) y++;  // the middle row is the same row either way up
    if (x >= r.x1 || y >= r.y1) return UNKNOWN;
    uint8_t *up = r.pixels + (size_t)r.stride * (size_t)(r.h - 1 - y) + (size_t)3 * (size_t)x;
    const uint8_t *down = r.pixels + (size_t)r.stride * (size_t)y + (size_t)3 * (size_t)x;
    before_direct_write();  // nothing of GDI's may land on the test pixel
    uint8_t saved[3] = {up[0], up[1], up[2]};
    up[0] = (uint8_t)~down[0], up[1] = down[1], up[2] = down[2];
    COLORREF seen = GetPixel(dc, x, y);
    COLORREF as_up = RGB(up[2], up[1], up[0]), as_down = RGB(down[2], down[1], down[0]);
    memcpy(up, saved, 3);
    return seen == as_up ? BOTTOM_UP : seen == as_down ? TOP_DOWN : UNKNOWN;
}

static bool bottom_up(HDC dc, const raster &r)
{
    if (r.h == 1) return true;                       // one row is the same either way up
    if (r.x0 >= r.x1 || r.y0 >= r.y1) return true;  // nothing can be written
    return order_of_rows(dc, r) == BOTTOM_UP;
}

static bool coordinates_are_pixels(HDC dc)
{
    POINT window, viewport;
    if (GetMapMode(dc) != MM_TEXT || GetLayout(dc) != 0) return false;
    if (!GetWindowOrgEx(dc, &window) || !GetViewportOrgEx(dc, &viewport)) return false;
    if (window.x || window.y || viewport.x || viewport.y) return false;
    // The transform is asked in either mode: a GDI may take GM_COMPATIBLE
    // over a world transform, say GM_COMPATIBLE and go on transforming.
    int mode = GetGraphicsMode(dc);
    XFORM x;
    return (mode == GM_COMPATIBLE || mode == GM_ADVANCED) && GetWorldTransform(dc, &x) && x.eM11 == 1.0f &&
           x.eM12 == 0.0f && x.eM21 == 0.0f && x.eM22 == 1.0f && x.eDx == 0.0f && x.eDy == 0.0f;
}

// Narrows r's rectangle to the DC's clip region; false for a region that is
// not one rectangle, or when it cannot be read.
static bool clip_to_region(HDC dc, raster &r)
{
    if (!scratch_region) scratch_region = CreateRectRgn(0, 0, 0, 0);
    if (!scratch_region) return false;
    if (GetMetaRgn(dc, scratch_region) != 0) return false;
    int has = GetClipRgn(dc, scratch_region);
    if (has == 0) return true;
    if (has != 1) return false;
    RECT box;
    int kind = GetRgnBox(scratch_region, &box);
    if (kind == NULLREGION) {
        r.x1 = r.x0, r.y1 = r.y0;
        return true;
    }
    if (kind != SIMPLEREGION) return false;
    if (box.left > r.x0) r.x0 = box.left;
    if (box.top > r.y0) r.y0 = box.top;
    if (box.right < r.x1) r.x1 = box.right;
    if (box.bottom < r.y1) r.y1 = box.bottom;
    if (r.x1 < r.x0) r.x1 = r.x0;
    if (r.y1 < r.y0) r.y1 = r.y0;
    return true;
}

// The screen's own questions, asked once a call: whether its DC may be
// written directly, and where.
static paint_choice screen_choice(const screen_ctx *s, raster &r)
{
    HDC dc = s->buffer_dc;
    if (!dc || !s->pixels || s->size_x <= 0 || s->size_y <= 0) return NO_PIXELS;
    if (!dib_of_the_screen(dc, s)) return NOT_THE_SCREENS_DIB;
    if (!coordinates_are_pixels(dc)) return NOT_PIXEL_COORDINATES;
    r = {s->pixels, s->size_x, s->size_y, 3 * s->size_x, 0, 0, s->size_x, s->size_y};
    if (!clip_to_region(dc, r)) return CLIP_NOT_A_BOX;
    if (!bottom_up(dc, r)) return ROWS_NOT_BOTTOM_UP;
    return PAINT_DIRECT;
}

static paint_choice screen_of_this_call(screen_ctx *s, const raster **px)
{
    if (gdi_only) return SWITCHED_OFF;
    if (!s) return NO_PIXELS;
    if (this_call.serial != call_serial || this_call.dc != s->buffer_dc || this_call.pixels != s->pixels ||
        this_call.w != s->size_x || this_call.h != s->size_y) {
        this_call.serial = call_serial;
        this_call.dc = s->buffer_dc;
        this_call.pixels = s->pixels;
        this_call.w = s->size_x;
        this_call.h = s->size_y;
        this_call.choice = screen_choice(s, this_call.r);
    }
    *px = &this_call.r;
    return this_call.choice;
}

// ---- the library's own brushes --------------------------------------------------------
// Every brush a colour call makes is solid, of a colour the library knows;
// a brush it did not make (or has deleted) is painted with by GDI.

constexpr unsigned BRUSH_SLOTS = 32;

static struct {
    HBRUSH brush;
    HPEN pen;  // made with it
    uint32_t colour;
} brushes[BRUSH_SLOTS];
static unsigned next_brush;  // the slot the next brush takes when none is free

void brush_made(HBRUSH brush, HPEN pen, uint32_t colour)
{
    if (!brush) return;
    // A handle is in the table once: one GDI gives again takes its old slot.
    int free = -1;
    for (int k = 0; k < (int)BRUSH_SLOTS; k++) {
        if (brushes[k].brush == brush) {
            brushes[k].pen = pen;
            brushes[k].colour = colour;
            return;
        }
        if (free < 0 && !brushes[k].brush) free = k;
    }
    // Full: a brush GDI no longer has (the host freed it with a screen it
    // is done with) gives way before one a screen may still hold.
    for (int k = 0; k < (int)BRUSH_SLOTS && free < 0; k++)
        if (GetObjectType(brushes[k].brush) != OBJ_BRUSH) free = k;
    brushes[free >= 0 ? (unsigned)free : next_brush++ % BRUSH_SLOTS] = {brush, pen, colour};
}

void brush_deleted(HBRUSH brush)
{
    for (auto &b : brushes)
        if (b.brush == brush) {
            b.brush = nullptr;
            return;
        }
}

static unsigned last_brush;  // the slot found last time: a painter fills many times with one brush

// The slot of the library's brush, or BRUSH_SLOTS.
static unsigned slot_of(HBRUSH brush)
{
    if (brushes[last_brush].brush == brush) return last_brush;
    unsigned k = 0;
    while (k < BRUSH_SLOTS && brushes[k].brush != brush) k++;
    if (k < BRUSH_SLOTS) last_brush = k;
    return k;
}

bool brush_is(HBRUSH brush, HPEN pen, uint32_t colour)
{
    if (!brush || !pen) return false;
    unsigned k = slot_of(brush);
    return k < BRUSH_SLOTS && brushes[k].pen == pen && brushes[k].colour == colour;
}

// The colour as the 24-bit pixel (blue, green, red) GDI would write.
static paint_choice colour_choice(uint32_t c, uint32_t *bgr)
{
    if (c >> 24) return PALETTE_COLOUR;
    *bgr = (c >> 16 & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16;
    return PAINT_DIRECT;
}

// The screen's brush as the pixel GDI would write.
static paint_choice brush_choice(const screen_ctx *s, uint32_t *bgr)
{
    HBRUSH brush = s->fill_brush;
    if (!brush) return BRUSH_UNKNOWN;  // a free slot of the table holds a null brush too
    unsigned k = slot_of(brush);
    if (k == BRUSH_SLOTS) return BRUSH_UNKNOWN;
    return colour_choice(brushes[k].colour, bgr);
}

// ---- a path the host left open ------------------------------------------------------------
// Between BeginPath and EndPath, TextOutA paints no pixel: it adds the text's
// outlines to the path. What GDI documents as telling an open path from none
// (EndPath, CloseFigure) changes the path, so the sure question ends the path
// inside a saved state of the DC, whose restore gives it back open; but that
// costs more than writing the text. A GDI that refuses PolyPolyline of no
// lines inside a path and takes it outside one, leaving the path as it was,
// answers the same for the cost of a call. Whether this GDI is one is seen
// once, on a DC of the library's own; where it is not, or that cannot be
// seen, the saved state is asked. A look whose DC or bitmap could not be
// made saw nothing: it is made again at the next text.
enum path_question { NOT_YET_SEEN, NO_LINES, SAVED_STATE };
static path_question path_question_here;

static bool no_lines_drawn(HDC dc)
{
    static const POINT none[1] = {};
    static const DWORD counts[1] = {};
    return PolyPolyline(dc, none, counts, 0) != 0;
}

static path_question path_question_of_this_gdi()
{
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return NOT_YET_SEEN;
    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof bi.bmiHeader, 8, 8, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = bitmap ? SelectObject(dc, bitmap) : nullptr;
    bool outside = old && no_lines_drawn(dc);
    // Inside a path it must be refused and leave the path as it was: one
    // just begun, and one whose figure goes on after it (one closed before
    // a new one begins too).
    bool empty = old && BeginPath(dc) && !no_lines_drawn(dc) && EndPath(dc) && GetPath(dc, nullptr, nullptr, 0) == 0;
    bool inside = empty && BeginPath(dc) && MoveToEx(dc, 1, 1, nullptr) && LineTo(dc, 3, 2) && CloseFigure(dc) &&
                  !no_lines_drawn(dc) && MoveToEx(dc, 4, 4, nullptr) && LineTo(dc, 5, 6) && !no_lines_drawn(dc) &&
                  LineTo(dc, 7, 3) && EndPath(dc);
    static const POINT want[] = {{1, 1}, {3, 2}, {4, 4}, {5, 6}, {7, 3}};
    static const BYTE want_kind[] = {PT_MOVETO, PT_LINETO | PT_CLOSEFIGURE, PT_MOVETO, PT_LINETO, PT_LINETO};
    POINT p[6] = {};
    BYTE kind[6] = {};
    bool kept = inside && GetPath(dc, p, kind, 6) == 5;
    for (int k = 0; kept && k < 5; k++)
        kept = p[k].x == want[k].x && p[k].y == want[k].y && kind[k] == want_kind[k];
    AbortPath(dc);
    if (old) SelectObject(dc, old);
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(dc);
    if (!old) return NOT_YET_SEEN;
    return outside && kept ? NO_LINES : SAVED_STATE;
}

// Asked once a call, of a text that would be written directly.
static bool path_open(HDC dc)
{
    static struct {
        uint32_t serial;
        HDC dc;
        bool open;
    } last;
    if (last.serial == call_serial && last.dc == dc) return last.open;
    if (path_question_here == NOT_YET_SEEN) path_question_here = path_question_of_this_gdi();
    bool open;  // NOT_YET_SEEN still: the saved state answers this time
    if (path_question_here == NO_LINES) {
        open = !no_lines_drawn(dc);  // refused, for whatever reason: GDI paints
    } else {
        // A state that cannot be saved is not known, nor an EndPath refused
        // for anything but the want of an open path. A restore that fails
        // (GDI gives no reason it would) would leave an open path closed.
        int saved = SaveDC(dc);
        SetLastError(0);
        open = !saved || EndPath(dc) || GetLastError() != ERROR_CAN_NOT_COMPLETE;
        if (saved && !RestoreDC(dc, saved)) open = true;
    }
    last = {call_serial, dc, open};
    return open;
}

// ---- the choice ---------------------------------------------------------------------------
// Every question a fill or a text is asked before it is written directly,
// cheapest first; the first that fails sends it to GDI.

// GDI keeps coordinates to 27 bits; beyond that its arithmetic is its own
// business.
constexpr int32_t EXACT_RANGE = 1 << 27;

static bool within_exact_range(int32_t v) { return v > -EXACT_RANGE && v < EXACT_RANGE; }

paint_choice fill_choice(screen_ctx *s, const RECT &r, const uint32_t *pending, const raster **px, uint32_t *bgr)
{
    if (paint_choice c = screen_of_this_call(s, px)) return c;
    if (paint_choice c = pending ? colour_choice(*pending, bgr) : brush_choice(s, bgr)) return c;
    if (!within_exact_range(r.left) || !within_exact_range(r.top) || !within_exact_range(r.right) ||
        !within_exact_range(r.bottom))
        return BEYOND_EXACT_RANGE;
    return PAINT_DIRECT;
}

paint_choice text_choice(screen_ctx *s, int32_t x, int32_t y, const char *text, int n, const uint32_t *pending,
                         const raster **px, text_plan *plan, COLORREF *colour)
{
    if (paint_choice c = screen_of_this_call(s, px)) return c;
    plan->text = nullptr;
    plan->backgrounds = 0;
    if (n <= 0) return PAINT_DIRECT;  // TextOutA of nothing paints nothing
    if (n > MAX_TEXT) return TEXT_TOO_LONG;
    if (!within_exact_range(x) || !within_exact_range(y)) return BEYOND_EXACT_RANGE;
    HDC dc = s->buffer_dc;
    *colour = pending ? *pending : GetTextColor(dc);
    if (*colour == CLR_INVALID || *colour >> 24) return PALETTE_COLOUR;  // or none could be read
    if ((!pending && GetBkMode(dc) != TRANSPARENT) || GetTextAlign(dc) != 0 || GetTextCharacterExtra(dc) != 0)
        return TEXT_MODES;
    HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    font_description d;
    if (!font || !glyphs_describe(font, &d)) return FONT_NOT_KEPT;
    const LOGFONTW &lf = d.lf();
    if (lf.lfEscapement != 0 || lf.lfOrientation != 0) return TEXT_TURNED;
    // The mask holds an underline or a strike-out line as drawn with R2_COPYPEN.
    if ((lf.lfUnderline || lf.lfStrikeOut) && GetROP2(dc) != R2_COPYPEN) return TEXT_LINES_UNDER_ROP2;
    glyph_miss why = GLYPH_FOUND;
    const text_entry *t = glyphs_mask(dc, font, d, text, n, &why);
    if (!t) return why == GLYPH_FONT_NOT_KEPT ? FONT_NOT_KEPT : TEXT_NOT_LEARNT;
    // The costliest questions: asked once a call, once the text is known.
    if (glyphs_justified(dc, *t)) return TEXT_JUSTIFIED;
    if (path_open(dc)) return TEXT_INTO_PATH;
    if (glyphs_smoothed(*t)) {
        // GDI blends each pixel with the one beneath: over each colour there,
        // the text as GDI paints it over that colour.
        int k = glyphs_backgrounds(**px, *t, x, y, plan);
        if (k < 0) return BACKGROUND_TOO_MIXED;
        if (k == 0) return PAINT_DIRECT;  // GDI would write nothing the clip box lets through
        // Every colour is asked, so that all those met for the first time
        // are noted at once.
        uint32_t generation = glyphs_generation();
        bool all = true, mixed = false;
        for (int j = 0; j < k; j++) {
            plan->painted[j] = glyphs_painted(dc, *t, k, *colour, plan->bg[j], &why);
            // Painting one may have made everything start again, and taken
            // the shape and the others with it: GDI paints this call.
            if (glyphs_generation() != generation) return TEXT_NOT_LEARNT;
            all = all && plan->painted[j];
            mixed = mixed || (!plan->painted[j] && why == GLYPH_TOO_MIXED);
        }
        if (!all) return mixed ? BACKGROUND_TOO_MIXED : TEXT_NOT_LEARNT;
        plan->backgrounds = k;
    }
    plan->text = t;
    return PAINT_DIRECT;
}
