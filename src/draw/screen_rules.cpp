// The checks' questions to GDI about a screen record (screen_rules.h). They
// read the bitmap the way the paint path reads it (paint.cpp), and tell the
// row order the same way, by GDI's own reading of one pixel, since not every
// GDI reports a top-down section's height as negative.
#include "draw/screen_rules.h"

#include <cstring>

bool is_a_dc(HDC dc)
{
    DWORD kind = dc ? GetObjectType(dc) : 0;
    return kind == OBJ_DC || kind == OBJ_MEMDC || kind == OBJ_METADC || kind == OBJ_ENHMETADC;
}

// Whether GDI shows the pixel at (0, 0) where a top-down bitmap keeps it:
// that pixel's bytes in a bottom-up bitmap (the last row) are changed to
// differ from those in a top-down one (the first row), GDI is asked what it
// sees, and the bytes go back as they were. A DC whose coordinates are not
// the bitmap's answers neither, and so is not called top-down.
static bool seen_top_down(HDC dc, uint8_t *bits, int32_t h, int32_t stride)
{
    uint8_t *up = bits + (size_t)stride * (size_t)(h - 1);
    const uint8_t *down = bits;
    GdiFlush();  // nothing of GDI's may land on the test pixel
    uint8_t saved[3] = {up[0], up[1], up[2]};
    up[0] = (uint8_t)~down[0];
    COLORREF seen = GetPixel(dc, 0, 0);
    COLORREF as_down = RGB(down[2], down[1], down[0]), as_up = RGB(up[2], up[1], up[0]);
    memcpy(up, saved, 3);
    return seen == as_down && seen != as_up;
}

pixel_rows pixel_rows_of(const screen_ctx *s)
{
    pixel_rows r = {PIXELS_NOT_KNOWN, 0, 0, 0, 0};
    if (!s || !s->pixels || !is_a_dc(s->buffer_dc)) return r;
    HGDIOBJ bitmap = GetCurrentObject(s->buffer_dc, OBJ_BITMAP);
    DIBSECTION ds;
    if (!bitmap || GetObjectA(bitmap, sizeof ds, &ds) != (int)sizeof ds || ds.dsBm.bmBits != s->pixels) return r;
    r.w = ds.dsBm.bmWidth;
    r.h = ds.dsBm.bmHeight;
    r.bits = ds.dsBm.bmBitsPixel;
    r.stride = ds.dsBm.bmWidthBytes;
    if (r.w != s->size_x || r.h != s->size_y)
        r.layout = PIXELS_OTHER_SIZE;
    else if (r.bits != 24)
        r.layout = PIXELS_NOT_24_BITS;
    else if ((int64_t)r.stride != 3 * (int64_t)s->size_x)
        r.layout = PIXELS_PADDED;
    else if (ds.dsBmih.biHeight < 0 || (r.h > 1 && seen_top_down(s->buffer_dc, (uint8_t *)ds.dsBm.bmBits, r.h, r.stride)))
        r.layout = PIXELS_TOP_DOWN;
    else
        r.layout = PIXELS_AS_TAKEN;
    return r;
}
