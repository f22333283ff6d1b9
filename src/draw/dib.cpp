// Direct drawing into a screen's 24-bit pixel buffer, without GDI: a clipped
// line (z_linea) and block copies between screens (drawgcopy, drawgcopyb).
//
// Rows are 3 * size_x bytes, stored bottom-up (raster.h): script row y
// starts 3 * W * (H - 1 - y) bytes into the buffer.
#include <climits>
#include <cstring>

#include "draw/draw.h"
#include "draw/flush.h"
#include "draw/raster.h"

// The screen's pixels as the record lays them out, and GDI's output landed
// in them before they are touched: a fill of an earlier call may still be
// held back. False when the record has no pixels (a row of more than 2^31
// bytes is no screen's).
static bool pixels_of(const screen_ctx *s, raster *r)
{
    if (!s || !s->pixels || s->size_x <= 0 || s->size_y <= 0 || s->size_x > INT32_MAX / 3) return false;
    *r = {s->pixels, s->size_x, s->size_y, 3 * s->size_x, 0, 0, s->size_x, s->size_y};
    before_direct_write();
    return true;
}

static uint8_t *pixel_at(const raster &r, int64_t x, int64_t y) { return raster_row(r, y) + (size_t)(3 * x); }

// ---- the line ----------------------------------------------------------------------
//
// The walk: err starts at 0, the major axis steps every time, the minor axis
// steps once err has gathered a whole major delta; max(dx, dy) steps, the end
// point never written, each pixel clipped on its own. At step k of a walk
// with major delta D and minor delta d the minor coordinate has moved
// floor(k * d / D) times and err is k * d mod D, so the steps that fall
// outside the screen are skipped in closed form and only the visible stretch
// is walked. Deltas are up to 2^32 - 1, so every product fits in 64 bits.

struct axis {
    int64_t start;  // coordinate at step 0
    int64_t step;   // +1 or -1
    int64_t size;   // screen extent along the axis
};

// Steps k with 0 <= start + step * k < size, as [lo, hi].
static void major_range(const axis &a, int64_t &lo, int64_t &hi)
{
    if (a.step > 0) {
        lo = -a.start;
        hi = a.size - 1 - a.start;
    } else {
        lo = a.start - (a.size - 1);
        hi = a.start;
    }
}

static uint64_t ceil_div(uint64_t n, uint64_t d) { return n / d + (n % d != 0); }

static void walk(const raster &s, axis major, axis minor, uint64_t D, uint64_t d, bool x_major, uint32_t colour)
{
    // Steps where the major coordinate is on screen.
    int64_t lo, hi;
    major_range(major, lo, hi);
    if (lo < 0) lo = 0;
    if (hi > (int64_t)D - 1) hi = (int64_t)D - 1;

    // Steps where the minor coordinate is on screen: it has moved m times,
    // m = floor(k * d / D), and must have moved between mlo and mhi times.
    if (d == 0) {
        if (minor.start < 0 || minor.start >= minor.size) return;
    } else {
        int64_t mlo, mhi;
        major_range(minor, mlo, mhi);
        if (mlo < 0) mlo = 0;
        if (mhi > (int64_t)d) mhi = (int64_t)d;
        if (mlo > mhi) return;
        int64_t klo = (int64_t)ceil_div((uint64_t)mlo * D, d);
        int64_t khi = (int64_t)ceil_div((uint64_t)(mhi + 1) * D, d) - 1;
        if (klo > lo) lo = klo;
        if (khi < hi) hi = khi;
    }
    if (lo > hi) return;

    uint64_t moved = (uint64_t)lo * d;
    int64_t a = major.start + major.step * lo;
    int64_t b = minor.start + minor.step * (int64_t)(moved / D);
    uint64_t err = moved % D;
    uint8_t c0 = (uint8_t)colour, c1 = (uint8_t)(colour >> 8), c2 = (uint8_t)(colour >> 16);
    for (int64_t k = lo; k <= hi; k++) {
        int64_t x = x_major ? a : b, y = x_major ? b : a;
        if (x >= 0 && x < s.w && y >= 0 && y < s.h) {
            uint8_t *p = pixel_at(s, x, y);
            p[0] = c0;
            p[1] = c1;
            p[2] = c2;
        }
        err += d;
        a += major.step;
        if (err >= D) {
            err -= D;
            b += minor.step;
        }
    }
}

// Colour bytes go to the pixel low byte first: 0xRRGGBB in a bitmap's B, G, R.
static void dib_line(screen_ctx *screen, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour)
{
    raster s;
    if (!pixels_of(screen, &s)) return;
    int64_t dx = (int64_t)x2 - x1, dy = (int64_t)y2 - y1;
    axis ax = {x1, dx < 0 ? -1 : 1, s.w}, ay = {y1, dy < 0 ? -1 : 1, s.h};
    uint64_t adx = (uint64_t)(dx < 0 ? -dx : dx), ady = (uint64_t)(dy < 0 ? -dy : dy);
    if (adx > ady)
        walk(s, ax, ay, adx, ady, true, (uint32_t)colour);
    else if (ady > 0)
        walk(s, ay, ax, ady, adx, false, (uint32_t)colour);
}

int32_t z_linea_body(screen_ctx *s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour)
{
    dib_line(s, x1, y1, x2, y2, colour);
    return 0;
}

// ---- block copy -----------------------------------------------------------------------
//
// Pixel by pixel, rows top first, each row left to right, each source pixel
// read just before its destination is written. Only the pixels whose source
// and destination both lie inside their screens are copied.
//
// Distinct rows never alias within a row, and a whole row is done before the
// next, so rows are copied whole; between separate buffers in any order. The one case that differs from memcpy is a
// row copied onto itself further right: each pixel then reads one already
// written, which repeats the first (dx - sx) pixels along the row. Copying in
// chunks of that length gives the same bytes.

static void copy_row(uint8_t *d, const uint8_t *s, size_t n)
{
    uintptr_t di = (uintptr_t)d, si = (uintptr_t)s;
    if (di + n <= si || si + n <= di) {
        memcpy(d, s, n);
    } else if (di > si) {
        size_t period = di - si;
        while (n) {
            size_t m = n < period ? n : period;
            memcpy(d, s, m);
            d += m;
            s += m;
            n -= m;
        }
    } else {
        memmove(d, s, n);  // further left on its own row: a forward copy
    }
}

// The part [lo, hi) of 0..len whose positions start_a + j and start_b + j are
// both inside 0..size_a and 0..size_b.
static void clip_span(int64_t len, int64_t start_a, int64_t size_a, int64_t start_b, int64_t size_b,
                      int64_t &lo, int64_t &hi)
{
    lo = 0;
    if (-start_a > lo) lo = -start_a;
    if (-start_b > lo) lo = -start_b;
    hi = len;
    if (size_a - start_a < hi) hi = size_a - start_a;
    if (size_b - start_b < hi) hi = size_b - start_b;
}

static void block_copy(screen_ctx *to, screen_ctx *from, int32_t sx, int32_t sy, int32_t w, int32_t h,
                       int32_t dx, int32_t dy)
{
    raster dst, src;
    if (w <= 0 || h <= 0 || !pixels_of(to, &dst) || !pixels_of(from, &src)) return;
    int64_t j0, j1, i0, i1;
    clip_span(w, sx, src.w, dx, dst.w, j0, j1);
    clip_span(h, sy, src.h, dy, dst.h, i0, i1);
    if (j0 >= j1 || i0 >= i1) return;
    size_t bytes = (size_t)(3 * (j1 - j0));
    if (dst.pixels == src.pixels) {
        for (int64_t i = i0; i < i1; i++)
            copy_row(pixel_at(dst, dx + j0, dy + i), pixel_at(src, sx + j0, sy + i), bytes);
    } else {
        // Separate buffers: row order cannot matter, so walk memory upwards.
        for (int64_t i = i1 - 1; i >= i0; i--)
            memcpy(pixel_at(dst, dx + j0, dy + i), pixel_at(src, sx + j0, sy + i), bytes);
    }
}

int32_t drawgcopy_body(screen_ctx *s, screen_offset source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx,
                       int32_t dy)
{
    block_copy(s, source.screen(), sx, sy, w, h, dx, dy);
    return 0;
}

int32_t drawgcopyb_body(screen_ctx *s, screen_offset source, int32_t sx, int32_t sy, int32_t w, int32_t h,
                        int32_t dx, int32_t dy)
{
    return drawgcopy_body(s, source, sx, sy, w, h, dx, dy);
}
