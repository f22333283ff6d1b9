// Texts kept as GDI painted them, and written into the pixels from there
// (glyphs.cpp). This layer knows fonts and texts; which texts may be
// written directly at all is the paint choice's (paint.h).
#pragma once
#include "draw/flush.h"
#include "draw/raster.h"
#include "host/host.h"

constexpr int MAX_TEXT = 255;        // the longest text kept
constexpr int MAX_BACKGROUNDS = 16;  // colours beneath a smoothed text that are kept for it

// Why no kept text was given.
enum glyph_miss {
    GLYPH_FOUND,
    GLYPH_FONT_NOT_KEPT,    // a font too large to keep, or one that could not be read
    GLYPH_TEXT_NOT_LEARNT,  // met only once so far, or it could not be kept
    GLYPH_TOO_MIXED,        // over more colours than the store has room for now
};

struct text_entry;
// How a text is written: a mask in the text colour, or a smoothed text as
// GDI painted it over each of the colours beneath it.
struct text_plan {
    const text_entry *text;  // the mask or the shape; null: nothing to write
    int backgrounds;         // 0 for a mask
    uint32_t bg[MAX_BACKGROUNDS];                 // blue in the low byte
    const text_entry *painted[MAX_BACKGROUNDS];  // the text painted over each
};

// A font object as GDI describes it: all that GetObjectW gives of it, `bytes`
// long (a LOGFONTW, and where GDI keeps more of what CreateFontIndirectExW
// was given, that as well), the rest zero. Two fonts GDI describes alike are
// one font to it while it makes the same face of the description: nothing
// else of the object reaches what it paints, but which face a description
// gives is GDI's to say when a font is made, so glyphs.cpp asks it of each
// new handle.
struct font_description {
    ENUMLOGFONTEXDVW all;
    uint32_t bytes;
    const LOGFONTW &lf() const { return all.elfEnumLogfontEx.elfLogFont; }
};
// The font's description; false when GDI gives less than a LOGFONTW.
bool glyphs_describe(HGDIOBJ font, font_description *d);

// The mask of the n bytes in the DC's font (a smoothed font's: the text's
// shape), learnt the second time they are met; null with the miss in *why.
const text_entry *glyphs_mask(HDC dc, HGDIOBJ font, const font_description &d, const char *text, int n,
                              glyph_miss *why);
// Whether the entry is a smoothed text's shape, which is written only as
// GDI painted it over the one colour beneath.
bool glyphs_smoothed(const text_entry &shape);
// The colours of the screen beneath the shape at pen (x, y), where GDI may
// write it, into plan->bg: how many (0 when nothing of it is shown), or -1
// for more than are kept for it.
int glyphs_backgrounds(const raster &r, const text_entry &shape, int32_t x, int32_t y, text_plan *plan);
// Counts the times everything started again: an entry found before a
// different count is gone.
uint32_t glyphs_generation();
// The shape's text as GDI paints it in fg over bg, one of the `colours`
// beneath it, painted now when the pair is met the second time (or the
// shape was learnt in this call); null with GLYPH_TEXT_NOT_LEARNT in *why
// while it has been met only once, or when it cannot be kept, and with
// GLYPH_TOO_MIXED when a text over that many colours finds no room.
const text_entry *glyphs_painted(HDC dc, const text_entry &shape, int colours, COLORREF fg, uint32_t bg,
                                 glyph_miss *why);
// Whether the DC's justification (SetTextJustification) is set, as it shows
// in the extent of the break character of the text's font.
bool glyphs_justified(HDC dc, const text_entry &text);
// The text written with its pen at (x, y), clipped as GDI clips: a mask in
// the colour; a smoothed text, each pixel as GDI painted it over the colour
// beneath it.
void glyphs_write(const raster &r, const text_plan &plan, int32_t x, int32_t y, COLORREF colour);
// Forget every font (at unload).
void glyphs_reset();
