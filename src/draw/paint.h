// The two ways to paint a screen: through GDI, or by writing the pixels of
// its DIB section directly, with the same result. paint.cpp decides which,
// in one place (fill_choice, text_choice); raster.cpp fills, glyphs.cpp
// keeps and writes text masks.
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

// Every reason a fill or a text is painted by GDI rather than written into
// the pixels here. fill_choice and text_choice in paint.cpp ask them, each
// in its own order, cheapest first; glyphs.cpp only says which of
// FONT_NOT_KEPT and TEXT_NOT_LEARNT keeps a text from its store.
enum paint_choice {
    PAINT_DIRECT,           // none holds: written here, exactly as GDI would
    SWITCHED_OFF,           // TESMOR_PAINT=gdi at load
    NO_PIXELS,              // the record has no DC, pixels or size
    NOT_THE_SCREENS_DIB,    // the DC's bitmap is not a 24-bit DIB section laid out as the record says
    NOT_PIXEL_COORDINATES,  // a map mode, an origin, a world transform or a mirrored layout
    CLIP_NOT_A_BOX,         // a complex clip region, a meta region, or one that could not be read
    ROWS_NOT_BOTTOM_UP,     // a top-down section, or one whose row order could not be told yet
    BEYOND_EXACT_RANGE,     // a coordinate GDI does not keep exactly
    BRUSH_UNKNOWN,          // no brush the library made
    PALETTE_COLOUR,         // a colour in palette form: GDI maps it
    TEXT_TOO_LONG,          // longer than a kept text
    TEXT_MODES,             // an opaque background, an alignment, extra character spacing
    TEXT_TURNED,            // an escapement or orientation
    TEXT_LINES_UNDER_ROP2,  // underline or strike-out, drawn by GDI with the DC's ROP2
    FONT_NOT_KEPT,          // a font too large to keep, or one that could not be read
    TEXT_NOT_LEARNT,        // met only once so far, or it could not be kept
    TEXT_JUSTIFIED,         // the host set a justification
    TEXT_INTO_PATH,         // the host left a path open: GDI adds the text's outlines to it, painting nothing
    BACKGROUND_TOO_MIXED,   // a smoothed text over more colours than are kept for one text
};

// A fill of FillRect's rectangle (left, top, right, bottom: right and bottom
// exclusive, reversed sides as FillRect takes them) with the screen's brush:
// PAINT_DIRECT with the raster and the brush's 24-bit pixel, or the reason.
paint_choice fill_choice(screen_ctx *screen, const RECT &r, const raster **px, uint32_t *bgr);

struct text_entry;
// How a text is written: a mask in the text colour, or a smoothed text as
// GDI painted it over each of the colours beneath it.
constexpr int MAX_BACKGROUNDS = 4;
struct text_plan {
    const text_entry *text;  // the mask or the shape; null: nothing to write
    int backgrounds;         // 0 for a mask
    uint32_t bg[MAX_BACKGROUNDS];                 // blue in the low byte
    const text_entry *painted[MAX_BACKGROUNDS];  // the text painted over each
};
// TextOutA of the n bytes at (x, y): PAINT_DIRECT with the raster, how the
// text is written and the text colour, or the reason.
paint_choice text_choice(screen_ctx *screen, int32_t x, int32_t y, const char *text, int n, const raster **px,
                         text_plan *plan, COLORREF *colour);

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
// exclusive, reversed sides as FillRect takes them) in colour bgr, clipped
// to the raster. Every side lies within what GDI keeps exactly.
void raster_fill(const raster &r, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t bgr);

// ---- glyphs.cpp ----
constexpr int MAX_TEXT = 255;  // the longest text kept
// The mask of the n bytes in the DC's font (a smoothed font's: the text's
// shape), learnt the second time they are met; null with FONT_NOT_KEPT or
// TEXT_NOT_LEARNT in *why.
const text_entry *glyphs_mask(HDC dc, HGDIOBJ font, const LOGFONTW &lf, const char *text, int n, paint_choice *why);
// Whether the entry is a smoothed text's shape, which is written only as
// GDI painted it over the one colour beneath.
bool glyphs_smoothed(const text_entry &shape);
// The colours of the screen beneath the shape at pen (x, y), where GDI may
// write it, into plan->bg: how many (0 when nothing of it is shown), or -1
// for more than MAX_BACKGROUNDS.
int glyphs_backgrounds(const raster &r, const text_entry &shape, int32_t x, int32_t y, text_plan *plan);
// Counts the times everything started again: an entry found before a
// different count is gone.
uint32_t glyphs_generation();
// The shape's text as GDI paints it in fg over bg, painted now when it is
// new; null with TEXT_NOT_LEARNT in *why when it cannot be kept.
const text_entry *glyphs_painted(HDC dc, const text_entry &shape, COLORREF fg, uint32_t bg, paint_choice *why);
// Whether the DC's justification (SetTextJustification) is set, as it shows
// in the extent of the break character of the text's font.
bool glyphs_justified(HDC dc, const text_entry &text);
// The text written with its pen at (x, y), clipped as GDI clips: a mask in
// the colour; a smoothed text, each pixel as GDI painted it over the colour
// beneath it.
void glyphs_write(const raster &r, const text_plan &plan, int32_t x, int32_t y, COLORREF colour);
// Forget every font (at unload).
void glyphs_reset();
