// What GDI says about a screen record, for the checks for script authors:
// whether its buffer_dc is a DC at all, and how the pixels the direct pixel
// exports (z_linea, drawgcopy, drawgcopyb) write are laid out. Those exports
// take the rows as the header states them, bottom-up, 24 bits a pixel, 3 *
// size_x bytes a row, and never ask; only the checks do.
#pragma once
#include "host/host.h"

// Whether the handle is a device context of any kind.
bool is_a_dc(HDC dc);

// How the screen's pixels differ from the rows the direct pixel exports
// take, when GDI can tell: their bits must be the DIB section selected into
// buffer_dc. Anything else (a bitmap of the device's own format, pixels that
// are not the bitmap's, no DC) is PIXELS_NOT_KNOWN: nothing can be said.
enum pixel_layout {
    PIXELS_AS_TAKEN,   // bottom-up 24-bit rows of 3 * size_x bytes
    PIXELS_NOT_KNOWN,
    PIXELS_OTHER_SIZE,  // the bitmap is not size_x by size_y
    PIXELS_NOT_24_BITS,
    PIXELS_PADDED,      // rows of more than 3 * size_x bytes
    PIXELS_TOP_DOWN,
};
struct pixel_rows {
    pixel_layout layout;
    int32_t w, h, bits, stride;  // the bitmap's, as GDI describes it
};
pixel_rows pixel_rows_of(const screen_ctx *s);
