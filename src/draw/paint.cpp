// The choice between GDI and the pixels themselves, made here and nowhere
// else. A screen's DC is written directly only when every one of these holds,
// so that the result is the one GDI gives:
//
//   - TESMOR_PAINT was not "gdi" when the library loaded;
//   - the DC has a bitmap selected, and it is a DIB section whose bits are the
//     screen's `pixels`: 24 bits, BI_RGB, size_x by size_y, rows of exactly
//     3 * size_x bytes, bottom-up as GDI itself shows it (a pixel test: the
//     header's sign does not tell a top-down section everywhere);
//   - MM_TEXT, zero window and viewport origins, no world transform, no
//     mirrored layout: logical coordinates are the bitmap's;
//   - no clip region, or one whose region is a single rectangle, and no meta
//     region (a complex region clips in ways one box cannot say).
//
// Anything that cannot be confirmed (a query that fails, a value never seen)
// sends the call to GDI. The answer holds for one call: a host may change
// its DC, its bitmap or its record between calls, so it is found again in the
// next one. Only the row order of a bitmap is remembered beyond a call, and
// only for a bitmap that GDI still describes exactly as it did then.
#include "draw/paint.h"

#include <cstring>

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

// ---- what one call learned about one DC --------------------------------------------

static struct {
    uint32_t serial;  // the call it was found in
    HDC dc;
    uint8_t *pixels;
    int32_t w, h;
    bool direct;      // the answer
    raster r;
} found;

static bool pending_gdi = true;  // GDI may still hold output for the screen

// What the bitmap selected into the DC is, GDI is asked in every call: a
// host may delete its bitmap and make another that GDI hands the same
// handle, even the same bits. Its row order costs a pixel test, so that is
// remembered for the last few bitmaps (a host paints several screens a
// frame), with the whole description GDI gave of each: a bitmap described
// otherwise is tested again.
static struct known_bitmap {
    HGDIOBJ bitmap;
    DIBSECTION ds;
    bool bottom_up;
} known[4];
static unsigned next_known;

static bool same_description(const DIBSECTION &a, const DIBSECTION &b) { return memcmp(&a, &b, sizeof a) == 0; }

// The DC's bitmap when it is a DIB section laid out as the screen's rows:
// its bits are `pixels`, 24 bits a pixel, size_x by size_y, 3 * size_x bytes
// a row. Its row order is asked apart.
static HGDIOBJ dib_of_the_screen(HDC dc, const screen_ctx *s, DIBSECTION &ds)
{
    HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    if (!bitmap) return nullptr;
    memset(&ds, 0, sizeof ds);
    bool same = GetObjectA(bitmap, sizeof ds, &ds) == (int)sizeof ds && ds.dsBm.bmBits == s->pixels &&
                ds.dsBmih.biBitCount == 24 && ds.dsBmih.biCompression == BI_RGB && ds.dsBm.bmWidth == s->size_x &&
                ds.dsBm.bmHeight == s->size_y && (int64_t)ds.dsBm.bmWidthBytes == 3 * (int64_t)s->size_x;
    return same ? bitmap : nullptr;
}

enum row_order { BOTTOM_UP, TOP_DOWN, UNKNOWN };

// Which way up GDI lays the bitmap's rows, told by GDI itself: one pixel
// inside the clip box r is set in memory where a bottom-up bitmap keeps it,
// GDI is asked what it sees there, and the bytes go back as they were. The
// header cannot be trusted for it: a top-down section's height is reported
// positive by some GDIs.
static row_order order_of_rows(HDC dc, const raster &r)
{
    int32_t x = r.x0, y = r.y0;
    if (y == r.h - 1 - y) y++;  // the middle row is the same row either way up
    if (x >= r.x1 || y >= r.y1) return UNKNOWN;
    uint8_t *up = r.pixels + (size_t)r.stride * (size_t)(r.h - 1 - y) + (size_t)3 * (size_t)x;
    const uint8_t *down = r.pixels + (size_t)r.stride * (size_t)y + (size_t)3 * (size_t)x;
    GdiFlush();  // nothing of GDI's may land on the test pixel
    uint8_t saved[3] = {up[0], up[1], up[2]};
    up[0] = (uint8_t)~down[0], up[1] = down[1], up[2] = down[2];
    COLORREF seen = GetPixel(dc, x, y);
    COLORREF as_up = RGB(up[2], up[1], up[0]), as_down = RGB(down[2], down[1], down[0]);
    memcpy(up, saved, 3);
    return seen == as_up ? BOTTOM_UP : seen == as_down ? TOP_DOWN : UNKNOWN;
}

// Whether the bitmap, of the description ds, is bottom-up; asked of GDI
// once while that description holds.
static bool bottom_up(HDC dc, HGDIOBJ bitmap, const DIBSECTION &ds, const raster &r)
{
    if (r.h == 1) return true;
    for (const known_bitmap &k : known)
        if (k.bitmap == bitmap && same_description(k.ds, ds)) return k.bottom_up;
    if (r.x0 >= r.x1 || r.y0 >= r.y1) return true;  // nothing can be written: no answer needed yet
    row_order o = order_of_rows(dc, r);
    if (o == UNKNOWN) return false;
    known[next_known++ % 4] = {bitmap, ds, o == BOTTOM_UP};
    return o == BOTTOM_UP;
}

static bool coordinates_are_pixels(HDC dc)
{
    POINT window, viewport;
    if (GetMapMode(dc) != MM_TEXT || GetLayout(dc) != 0) return false;
    if (!GetWindowOrgEx(dc, &window) || !GetViewportOrgEx(dc, &viewport)) return false;
    if (window.x || window.y || viewport.x || viewport.y) return false;
    int mode = GetGraphicsMode(dc);
    if (mode == GM_COMPATIBLE) return true;  // no world transform in this mode
    XFORM x;
    return mode == GM_ADVANCED && GetWorldTransform(dc, &x) && x.eM11 == 1.0f && x.eM12 == 0.0f &&
           x.eM21 == 0.0f && x.eM22 == 1.0f && x.eDx == 0.0f && x.eDy == 0.0f;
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

static bool find_out(const screen_ctx *s, raster &r)
{
    HDC dc = s->buffer_dc;
    if (!dc || !s->pixels || s->size_x <= 0 || s->size_y <= 0) return false;
    DIBSECTION ds;
    HGDIOBJ bitmap = dib_of_the_screen(dc, s, ds);
    if (!bitmap || !coordinates_are_pixels(dc)) return false;
    r = {s->pixels, s->size_x, s->size_y, 3 * s->size_x, 0, 0, s->size_x, s->size_y};
    return clip_to_region(dc, r) && bottom_up(dc, bitmap, ds, r);
}

const raster *direct_target(screen_ctx *s)
{
    if (gdi_only || !s) return nullptr;
    if (found.serial != call_serial || found.dc != s->buffer_dc || found.pixels != s->pixels || found.w != s->size_x ||
        found.h != s->size_y) {
        found.serial = call_serial;
        found.dc = s->buffer_dc;
        found.pixels = s->pixels;
        found.w = s->size_x;
        found.h = s->size_y;
        found.direct = find_out(s, found.r);
        pending_gdi = true;  // a new call: the host may have painted since
    }
    return found.direct ? &found.r : nullptr;
}

void gdi_painted() { pending_gdi = true; }

void before_direct_write()
{
    if (!pending_gdi) return;
    GdiFlush();
    pending_gdi = false;
}

// ---- the library's own brushes --------------------------------------------------------
// Every brush a colour call makes is solid, of a colour the library knows;
// a brush it did not make (or has deleted) is painted with by GDI.

static struct {
    HBRUSH brush;
    uint32_t colour;
} brushes[32];
static unsigned next_brush;  // the slot the next brush takes when none is free

void brush_made(HBRUSH brush, uint32_t colour)
{
    if (!brush) return;
    // A handle is in the table once: one GDI gives again takes its old slot.
    int free = -1;
    for (int k = 0; k < 32; k++) {
        if (brushes[k].brush == brush) {
            brushes[k].colour = colour;
            return;
        }
        if (free < 0 && !brushes[k].brush) free = k;
    }
    brushes[free >= 0 ? (unsigned)free : next_brush++ % 32] = {brush, colour};
}

void brush_deleted(HBRUSH brush)
{
    for (auto &b : brushes)
        if (b.brush == brush) {
            b.brush = nullptr;
            return;
        }
}

bool brush_pixel(const screen_ctx *s, uint32_t *bgr)
{
    static unsigned last;  // the slot found last time: a painter fills many times with one brush
    HBRUSH brush = s->fill_brush;
    if (!brush) return false;
    if (brushes[last].brush != brush) {
        unsigned k = 0;
        while (k < 32 && brushes[k].brush != brush) k++;
        if (k == 32) return false;
        last = k;
    }
    uint32_t c = brushes[last].colour;
    if (c >> 24) return false;  // palette form: GDI maps it
    *bgr = (c >> 16 & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16;
    return true;
}
