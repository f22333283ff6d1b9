// The lowest layer of the direct path: a screen's pixels as GDI would paint
// them, and fills written into them. It calls nothing of GDI's; whoever
// writes through it lets GDI's own output land first (flush.h).
#pragma once
#include <cstddef>
#include <cstdint>

// Bottom-up 24-bit rows of `stride` bytes, and the device rectangle
// [x0, x1) x [y0, y1) that GDI's clipping lets a fill or text reach (the
// bitmap and the DC's clip box).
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

// Find what the processor can do (at load); without allow_sse2, fills take
// the plain path whatever it can.
void raster_load(bool allow_sse2);
// The pixels [x0, x1) x [y0, y1) of the raster a fill covers.
struct raster_span {
    int32_t x0, y0, x1, y1;
};
// FillRect's rectangle (left, top, right, bottom, right and bottom
// exclusive, reversed sides as FillRect takes them) clipped to the raster
// into *s: false when nothing of it shows. Every side lies within what GDI
// keeps exactly.
bool raster_clip(const raster &r, int32_t left, int32_t top, int32_t right, int32_t bottom, raster_span *s);
// The span filled in colour bgr (blue in the low byte).
void raster_fill(const raster &r, const raster_span &s, uint32_t bgr);
