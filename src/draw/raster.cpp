// Fills written straight into a screen's 24-bit rows, pixel for pixel what
// FillRect paints there.
#include <cstring>

#include "draw/paint.h"

// GDI keeps coordinates to 27 bits; beyond that its arithmetic is its own
// business, and the fill goes to it.
constexpr int32_t GDI_LIMIT = 1 << 27;

static bool exact(int32_t v) { return v > -GDI_LIMIT && v < GDI_LIMIT; }

// One side of FillRect's rectangle as the pixels it covers, [lo, hi): from a
// to b when a <= b; reversed, FillRect covers b + 1 .. a.
static void side(int32_t a, int32_t b, int32_t &lo, int32_t &hi)
{
    if (a <= b)
        lo = a, hi = b;
    else
        lo = b + 1, hi = a + 1;
}

// A row of n pixels: the first one by hand, the rest copied forward in runs
// that double, so a wide row costs about what memset costs.
static void fill_row(uint8_t *p, int32_t n, uint32_t bgr)
{
    p[0] = (uint8_t)bgr;
    p[1] = (uint8_t)(bgr >> 8);
    p[2] = (uint8_t)(bgr >> 16);
    size_t done = 3, total = (size_t)n * 3;
    while (done < total) {
        size_t run = done < total - done ? done : total - done;
        memcpy(p + done, p, run);
        done += run;
    }
}

bool raster_fill(const raster &r, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t bgr)
{
    if (!exact(left) || !exact(top) || !exact(right) || !exact(bottom)) return false;
    int32_t x0, x1, y0, y1;
    side(left, right, x0, x1);
    side(top, bottom, y0, y1);
    if (x0 < r.x0) x0 = r.x0;
    if (y0 < r.y0) y0 = r.y0;
    if (x1 > r.x1) x1 = r.x1;
    if (y1 > r.y1) y1 = r.y1;
    if (x0 >= x1 || y0 >= y1) return true;  // nothing of it is visible

    before_direct_write();
    int32_t n = x1 - x0;
    uint8_t *first = raster_row(r, y0) + (size_t)3 * (size_t)x0;
    fill_row(first, n, bgr);
    uint8_t *row = first;
    for (int32_t y = y0 + 1; y < y1; y++) {
        row -= r.stride;
        memcpy(row, first, (size_t)n * 3);
    }
    return true;
}
