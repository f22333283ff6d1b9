// The choice between the two ways to paint a screen: through GDI, or by
// writing the pixels of its DIB section directly, with the same result.
// paint.cpp makes it, in one place (fill_choice, text_choice). The layers of
// the direct path run one way down: gdi.cpp asks the choice here, which asks
// glyphs.h for kept texts; both write through flush.h and raster.h.
#pragma once
#include "draw/glyphs.h"
#include "draw/raster.h"
#include "host/host.h"

// Read TESMOR_PAINT and set up; give back what is kept between calls.
void paint_load();
void paint_unload();

// Every reason a fill or a text is painted by GDI rather than written into
// the pixels here, one row each: its name and what it means. fill_choice
// and text_choice in paint.cpp ask them, each in its own order, cheapest
// first.
#define PAINT_REASONS(X)                                                                                             \
    X(SWITCHED_OFF, "TESMOR_PAINT=gdi at load")                                                                      \
    X(NO_PIXELS, "the record has no DC, pixels or size")                                                            \
    X(NOT_THE_SCREENS_DIB, "the DC's bitmap is not a 24-bit DIB section laid out as the record says")               \
    X(NOT_PIXEL_COORDINATES, "a map mode, an origin, a world transform or a mirrored layout")                       \
    X(CLIP_NOT_A_BOX, "a complex clip region, a meta region, or one that could not be read")                        \
    X(ROWS_NOT_BOTTOM_UP, "a top-down section, or one whose row order could not be told yet")                       \
    X(BEYOND_EXACT_RANGE, "a coordinate GDI does not keep exactly")                                                 \
    X(BRUSH_UNKNOWN, "no brush the library made")                                                                   \
    X(PALETTE_COLOUR, "a colour in palette form: GDI maps it")                                                      \
    X(TEXT_TOO_LONG, "longer than a kept text")                                                                     \
    X(TEXT_MODES, "an opaque background, an alignment, extra character spacing")                                   \
    X(TEXT_TURNED, "an escapement or orientation")                                                                  \
    X(TEXT_LINES_UNDER_ROP2, "underline or strike-out, drawn by GDI with the DC's ROP2")                            \
    X(FONT_NOT_KEPT, "a font too large to keep, or one that could not be read")                                     \
    X(TEXT_NOT_LEARNT, "met only once so far, or it could not be kept")                                             \
    X(TEXT_JUSTIFIED, "the host set a justification")                                                               \
    X(TEXT_INTO_PATH, "the host left a path open: GDI adds the text's outlines to it, painting nothing")            \
    X(BACKGROUND_TOO_MIXED, "a smoothed text over more colours than are kept for one text, or than there is room for")

enum paint_choice {
    PAINT_DIRECT,  // no reason holds: written here, exactly as GDI would
#define PAINT_REASON_ENUM(name, text) name,
    PAINT_REASONS(PAINT_REASON_ENUM)
#undef PAINT_REASON_ENUM
        PAINT_CHOICES
};

// What each choice came to, counted where a test, the bench or a tool can
// read it without calling in: the DLL's section ".tmpaint" holds this block,
// a row a choice (PAINT_DIRECT first) named as the table names it. hostsim's
// hooks read it by the section's name.
struct paint_count_row {
    char name[28];
    uint32_t fills, texts;
};
struct paint_counts {
    char magic[8];  // "tmpaint"
    uint32_t rows, row_bytes;
    uint32_t fill_bytes;  // written by the fills the library writes itself
    uint32_t unused;
    paint_count_row row[PAINT_CHOICES];
};
extern paint_counts paint_counted;

// A fill of FillRect's rectangle (left, top, right, bottom: right and bottom
// exclusive, reversed sides as FillRect takes them) with the screen's brush,
// or in the colour the call set and has not made a brush of yet (pending,
// else null): PAINT_DIRECT with the raster and the 24-bit pixel, or the
// reason.
paint_choice fill_choice(screen_ctx *screen, const RECT &r, const uint32_t *pending, const raster **px,
                         uint32_t *bgr);

// TextOutA of the n bytes at (x, y): PAINT_DIRECT with the raster, how the
// text is written and the text colour, or the reason. With pending, the DC's
// text colour and background mode are known to be that colour and
// TRANSPARENT, set by this call: they are not asked.
paint_choice text_choice(screen_ctx *screen, int32_t x, int32_t y, const char *text, int n, const uint32_t *pending,
                         const raster **px, text_plan *plan, COLORREF *colour);

// Which way up GDI lays a bitmap's rows, told by GDI itself: one pixel
// inside r's clip box is set where a bottom-up bitmap keeps it, and GDI is
// asked what it sees there (the checks ask it too, screen_rules.cpp).
enum row_order { BOTTOM_UP, TOP_DOWN, UNKNOWN };
row_order order_of_rows(HDC dc, const raster &r);

// Colour calls report the brush and pen they make together, and the brushes
// they delete; brush_is says whether the pair is the library's own, of the
// colour.
void brush_made(HBRUSH brush, HPEN pen, uint32_t colour);
void brush_deleted(HBRUSH brush);
bool brush_is(HBRUSH brush, HPEN pen, uint32_t colour);
