// The checks' questions to GDI about a screen record (screen_rules.h). They
// read the bitmap the way the paint path reads it (paint.cpp), and ask the
// row order by the paint path's own question (order_of_rows), since not
// every GDI reports a top-down section's height as negative.
#include "draw/screen_rules.h"

#include "draw/paint.h"

bool is_a_dc(HDC dc)
{
    DWORD kind = dc ? GetObjectType(dc) : 0;
    return kind == OBJ_DC || kind == OBJ_MEMDC || kind == OBJ_METADC || kind == OBJ_ENHMETADC;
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
    else if (ds.dsBmih.biHeight < 0 ||
             (r.h > 1 && order_of_rows(s->buffer_dc, {(uint8_t *)ds.dsBm.bmBits, r.w, r.h, r.stride, 0, 0, r.w, r.h}) ==
                             TOP_DOWN))
        r.layout = PIXELS_TOP_DOWN;
    else
        r.layout = PIXELS_AS_TAKEN;
    return r;
}
