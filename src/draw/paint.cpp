// The choice between GDI and the pixels themselves, made here and nowhere
// else. A screen's DC is written directly only when every one of these holds,
// so that the result is the one GDI gives:
//
//   - TESMOR_PAINT was not "gdi" when the library loaded;
//   - the DC has a bitmap selected, and it is a DIB section whose bits are the
//     screen's `pixels`: 24 bits, BI_RGB, bottom-up, size_x by size_y, rows of
//     exactly 3 * size_x bytes;
//   - MM_TEXT, zero window and viewport origins, no world transform, no
//     mirrored layout: logical coordinates are the bitmap's;
//   - no clip region, or one whose region is a single rectangle, and no meta
//     region (a complex region clips in ways one box cannot say).
//
// Anything that cannot be confirmed (a query that fails, a value never seen)
// sends the call to GDI. The answer holds for one call: a host may change
// its DC between calls, so it is found again in the next one, with the
// costly queries made once per call and the cheap ones (DC attributes) too.
#include "draw/paint.h"

#include <cstring>

static bool gdi_only;       // TESMOR_PAINT=gdi at load
static HRGN scratch_region;  // receives the DC's clip region; made once

void paint_load()
{
    char value[8] = "";
    DWORD n = GetEnvironmentVariableA("TESMOR_PAINT", value, sizeof value);
    gdi_only = n > 0 && n < sizeof value && strcmp(value, "gdi") == 0;
    raster_load();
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

// The bitmap selected into the DC is asked for in every call, so a changed
// selection is noticed; what that bitmap is, is asked once per bitmap and
// screen, for the last few of them (a host paints several screens a frame).
static struct known_bitmap {
    HGDIOBJ bitmap;
    const uint8_t *pixels;
    int32_t w, h;
    bool same;
} known[4];
static unsigned next_known;

static bool dib_is_the_screen(HDC dc, const screen_ctx *s)
{
    HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    if (!bitmap) return false;
    for (const known_bitmap &k : known)
        if (k.bitmap == bitmap && k.pixels == s->pixels && k.w == s->size_x && k.h == s->size_y) return k.same;
    DIBSECTION ds;
    bool same = GetObjectA(bitmap, sizeof ds, &ds) == (int)sizeof ds && ds.dsBm.bmBits == s->pixels &&
                ds.dsBmih.biBitCount == 24 && ds.dsBmih.biCompression == BI_RGB && ds.dsBmih.biHeight > 0 &&
                ds.dsBm.bmWidth == s->size_x && ds.dsBm.bmHeight == s->size_y &&
                (int64_t)ds.dsBm.bmWidthBytes == 3 * (int64_t)s->size_x;
    known[next_known++ % 4] = {bitmap, s->pixels, s->size_x, s->size_y, same};
    return same;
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
    if (!dib_is_the_screen(dc, s) || !coordinates_are_pixels(dc)) return false;
    r = {s->pixels, s->size_x, s->size_y, 3 * s->size_x, 0, 0, s->size_x, s->size_y};
    return clip_to_region(dc, r);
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
