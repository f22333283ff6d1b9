// The drawing kit's GDI boundary: fill, flush, text and blit, one small
// function each, and the top layer of the direct path. Nothing here examines
// a GDI result. Fills and text are written straight into the pixels when
// paint.cpp says that gives GDI's result; otherwise, and for everything
// else, GDI paints. Each choice is counted in paint_counted.
#include <cstring>

#include "draw/draw.h"
#include "draw/paint.h"

void fill_box(screen_ctx *screen, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // No brush (none made yet on this screen, or its making failed) and no
    // colour set in this call: nothing to paint with. FillRect would take a
    // null brush for a system colour.
    uint32_t colour;
    bool pending = colour_pending(screen, &colour);
    if (!pending && !screen->fill_brush) return;
    RECT r = {x1, y1, x2 + 1, y2 + 1};
    const raster *px;
    uint32_t bgr;
    paint_choice c = fill_choice(screen, r, pending ? &colour : nullptr, &px, &bgr);
    paint_counted.row[c].fills++;
    if (c == PAINT_DIRECT) {
        raster_span span;
        if (!raster_clip(*px, r.left, r.top, r.right, r.bottom, &span)) return;  // nothing of it shows
        before_direct_write();
        raster_fill(*px, span, bgr);
        paint_counted.fill_bytes += 3u * (uint32_t)(span.x1 - span.x0) * (uint32_t)(span.y1 - span.y0);
        return;
    }
    if (pending) {  // GDI fills with the brush: it is made now
        colour_for_fill(screen);
        if (!screen->fill_brush) return;
    }
    FillRect(screen->buffer_dc, &r, screen->fill_brush);
    gdi_painted();
}

// The window shows the buffer shifted by (view_x, view_y). The window's DC is
// held only for this one copy.
void flush_rect(screen_ctx *screen, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!screen->show_now) return;
    HDC dc = GetDC(screen->window);
    HPALETTE old = nullptr;
    if (screen->palette) {
        old = SelectPalette(dc, screen->palette, FALSE);
        RealizePalette(dc);
    }
    BitBlt(dc, x - screen->view_x, y - screen->view_y, w, h, screen->buffer_dc, x, y, SRCCOPY);
    if (screen->palette) SelectPalette(dc, old, FALSE);
    ReleaseDC(screen->window, dc);
}

void draw_text(screen_ctx *screen, int32_t x, int32_t y, const char *text)
{
    if (!text) return;
    size_t len = strlen(text);
    int n = len > INT32_MAX ? INT32_MAX : (int)len;
    const raster *px;
    text_plan plan;
    COLORREF colour;
    // Either path sets the DC's text colour and background mode first; where
    // that failed the text is as the DC holds it.
    uint32_t set;
    bool pending = colour_pending(screen, &set) && colour_for_text(screen);
    paint_choice c = text_choice(screen, x, y, text, n, pending ? &set : nullptr, &px, &plan, &colour);
    paint_counted.row[c].texts++;
    if (c == PAINT_DIRECT) {
        if (plan.text) glyphs_write(*px, plan, x, y, colour);
        return;
    }
    TextOutA(screen->buffer_dc, x, y, text, n);
    gdi_painted();
}

void blit_block(screen_ctx *dst, int32_t dx, int32_t dy, int32_t w, int32_t h,
                screen_ctx *src, int32_t sx, int32_t sy)
{
    BitBlt(dst->buffer_dc, dx, dy, w, h, src->buffer_dc, sx, sy, SRCCOPY);
    gdi_painted();
}
