// The two ways to paint a screen: through GDI, or by writing the pixels of
// its DIB section directly, with the same result. paint.cpp decides which,
// in one place; raster.cpp fills, glyphs.cpp writes text.
#pragma once
#include "host/host.h"

// A screen's pixels as GDI would paint them: bottom-up 24-bit rows of
// `stride` bytes, and the device rectangle [x0, x1) x [y0, y1) that GDI's
// clipping lets a fill or text reach (the bitmap and the DC's clip box).
struct raster {
    uint8_t *pixels;
    int32_t w, h, stride;
    int32_t x0, y0, x1, y1;
};

// Script row y (0 <= y < h) of the raster: the rows go upwards in memory.
inline uint8_t *raster_row(const raster &r, int64_t y)
{
    return r.pixels + (size_t)r.stride * (size_t)(r.h - 1 - y);
}

// Read TESMOR_PAINT and set up; give back what is kept between calls.
void paint_load();
void paint_unload();

// The screen's raster when this call may write it directly, or null when the
// call must paint through GDI. The reasons are listed in paint.cpp.
const raster *direct_target(screen_ctx *screen);

// The colour of the screen's fill brush as the 24-bit pixel (blue, green,
// red) GDI would write, when it is a solid brush the library made from an
// RGB colour. False when the brush is missing or not one of those.
bool brush_pixel(const screen_ctx *screen, uint32_t *bgr);

// Colour calls report the brushes they make and delete.
void brush_made(HBRUSH brush, uint32_t colour);
void brush_deleted(HBRUSH brush);

// The library painted through GDI: the next direct write of this call must
// let it land first.
void gdi_painted();
// Before a direct write: everything GDI still holds for the screen lands.
void before_direct_write();

// ---- raster.cpp ----
// Find what the processor can do (at load); without allow_sse2, fills take
// the plain path whatever it can.
void raster_load(bool allow_sse2);
// FillRect's rectangle (left, top, right, bottom, right and bottom
// exclusive, reversed sides as FillRect takes them) in colour bgr. False
// when a coordinate lies beyond what GDI handles exactly: GDI paints it.
bool raster_fill(const raster &r, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t bgr);

// ---- glyphs.cpp ----
// TextOutA of the n bytes at (x, y) with the font, colour and modes of dc,
// written into r. False when the text must go to GDI.
bool glyphs_draw(HDC dc, const raster &r, int32_t x, int32_t y, const char *text, int n);
// Forget every font (at unload).
void glyphs_reset();
