// Fills written straight into a screen's 24-bit rows, pixel for pixel what
// FillRect paints there.
#include <cpuid.h>
#include <emmintrin.h>

#include <cstring>

#include "draw/raster.h"

// One side of FillRect's rectangle as the pixels it covers, [lo, hi): from a
// to b when a <= b; reversed, FillRect covers b + 1 .. a.
static void covered(int32_t a, int32_t b, int32_t &lo, int32_t &hi)
{
    if (a <= b)
        lo = a, hi = b;
    else
        lo = b + 1, hi = a + 1;
}

// Bytes copied forward one at a time as far as the result goes, so a copy
// onto itself further on repeats what lies between. Every x86 has rep movsb,
// and it runs long copies at memory speed without a call into the C runtime,
// whose memcpy costs more than a narrow row's pixels.
static void copy_forward(uint8_t *dst, const uint8_t *src, size_t n)
{
    asm volatile("rep movsb" : "+D"(dst), "+S"(src), "+c"(n) : : "memory");
}

// A colour as pixels: four of them are three whole words.
struct pattern {
    uint32_t group[3];
    uint8_t b, g, r;
};

static pattern pattern_of(uint32_t bgr)
{
    uint32_t b = bgr & 0xFF, g = bgr >> 8 & 0xFF, r = bgr >> 16 & 0xFF;
    return {{b | g << 8 | r << 16 | b << 24, g | r << 8 | b << 16 | g << 24, r | b << 8 | g << 16 | r << 24},
            (uint8_t)b, (uint8_t)g, (uint8_t)r};
}

// n pixels written at p: a group at a time, then the ones left over.
static inline void put_pixels(uint8_t *p, int32_t n, const pattern &c)
{
    for (; n >= 4; n -= 4, p += 12) memcpy(p, c.group, 12);
    for (; n > 0; n--, p += 3) p[0] = c.b, p[1] = c.g, p[2] = c.r;
}

// Each row of a fill is stride bytes below the one before it in memory:
// screens are bottom-up.
static void put_rows(uint8_t *row, int32_t n, int32_t rows, int32_t stride, const pattern &c)
{
    for (int32_t k = 0;;) {
        put_pixels(row, n, c);
        if (++k == rows) break;
        row -= stride;
    }
}

// The same with SSE2, which every processor a current Windows runs on has:
// sixteen pixels are three 16-byte words. A 32-bit Windows stack is aligned
// to 4 bytes only, so the function aligns its own for whatever it keeps there.
__attribute__((target("sse2"), force_align_arg_pointer)) static void put_rows_sse2(uint8_t *row, int32_t n,
                                                                                   int32_t rows, int32_t stride,
                                                                                   const pattern &c)
{
    const int32_t *g = (const int32_t *)c.group;
    const __m128i v0 = _mm_setr_epi32(g[0], g[1], g[2], g[0]), v1 = _mm_setr_epi32(g[1], g[2], g[0], g[1]),
                  v2 = _mm_setr_epi32(g[2], g[0], g[1], g[2]);
    for (int32_t k = 0;;) {
        uint8_t *p = row;
        int32_t m = n;
        for (; m >= 16; m -= 16, p += 48) {
            _mm_storeu_si128((__m128i *)p, v0);
            _mm_storeu_si128((__m128i *)(p + 16), v1);
            _mm_storeu_si128((__m128i *)(p + 32), v2);
        }
        put_pixels(p, m, c);
        if (++k == rows) break;
        row -= stride;
    }
}

static bool sse2;  // found at load

void raster_load(bool allow_sse2)
{
    unsigned a, b, c, d;
    sse2 = allow_sse2 && __get_cpuid(1, &a, &b, &c, &d) && (d & bit_SSE2);
}

// Rows of at least this many pixels are written once and copied: rep movsb
// is as fast as the stores there. Without SSE2 it is faster from far nearer.
constexpr int32_t WIDE_ROW = 512, WIDE_ROW_PLAIN = 64;

bool raster_clip(const raster &r, int32_t left, int32_t top, int32_t right, int32_t bottom, raster_span *s)
{
    covered(left, right, s->x0, s->x1);
    covered(top, bottom, s->y0, s->y1);
    if (s->x0 < r.x0) s->x0 = r.x0;
    if (s->y0 < r.y0) s->y0 = r.y0;
    if (s->x1 > r.x1) s->x1 = r.x1;
    if (s->y1 > r.y1) s->y1 = r.y1;
    return s->x0 < s->x1 && s->y0 < s->y1;
}

void raster_fill(const raster &r, const raster_span &s, uint32_t bgr)
{
    const pattern c = pattern_of(bgr);
    int32_t n = s.x1 - s.x0, rows = s.y1 - s.y0;
    uint8_t *first = raster_row(r, s.y0) + (size_t)3 * (size_t)s.x0;
    if (n < (sse2 ? WIDE_ROW : WIDE_ROW_PLAIN)) {
        (sse2 ? put_rows_sse2 : put_rows)(first, n, rows, r.stride, c);
        return;
    }
    size_t bytes = (size_t)3 * (size_t)n;
    if (sse2) {
        put_rows_sse2(first, n, 1, r.stride, c);
    } else {
        // The row's start, repeated along it from far enough behind for the
        // copy to run at full speed.
        put_pixels(first, WIDE_ROW_PLAIN, c);
        copy_forward(first + 3 * WIDE_ROW_PLAIN, first, bytes - 3 * WIDE_ROW_PLAIN);
    }
    for (int32_t k = 1; k < rows; k++)
        copy_forward(raster_row(r, (int64_t)s.y0 + k) + (size_t)3 * (size_t)s.x0, first, bytes);
}
