// The drawing kit's internal operations and the colour exports that painters
// call on their screen. These are the only places that talk to GDI and USER.
#pragma once
#include "boxes.h"
#include "host/host.h"

// ---- colours (color.cpp) ------------------------------------------------------
// The current colour is state of the screen: every later fill and text on it
// uses it. Painters call the exports themselves (declared, like every export,
// from the table in tesmor.h), with three zeros after the screen for the
// fixed and themed ones: z_color(screen, r, g, b); white z_siroiro, black
// z_kuroiro, middle grey z_haiiroii, dark blue z_aoiro, yellow z_kiiroiro,
// red z_akairo, green z_midoriiro, purple z_murasakiiro; the theme's light
// and dark faces z_haiiro and z_haiiroi; z_mado_color(0, theme, 0, 0).

// A colour call's brush, pen, text colour and background mode wait until
// they can be seen (color.cpp): the colour the call set on the screen and
// has not made yet, if any; its brush and pen made now, before GDI fills;
// the DC's text colour and background mode set now, before a text (false
// when either could not be set: the DC holds what it held); every screen's
// colour, at a call's end and before the library calls back into the host
// (colours_commit_all, host.h).
bool colour_pending(screen_ctx *screen, uint32_t *value);
void colour_for_fill(screen_ctx *screen);
bool colour_for_text(screen_ctx *screen);

// ---- the GDI boundary (gdi.cpp) -------------------------------------------------
// Inclusive rectangle (x1, y1)-(x2, y2) in the screen's fill_brush. Reversed
// corners go to GDI as they are.
void fill_box(screen_ctx *screen, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// In immediate mode, show the w x h buffer block at (x, y) in the window.
void flush_rect(screen_ctx *screen, int32_t x, int32_t y, int32_t w, int32_t h);
// Text with its top-left corner at (x, y), in the current text colour.
void draw_text(screen_ctx *screen, int32_t x, int32_t y, const char *text);
// Copy the w x h block at (sx, sy) of src to (dx, dy) of dst.
void blit_block(screen_ctx *dst, int32_t dx, int32_t dy, int32_t w, int32_t h,
                screen_ctx *src, int32_t sx, int32_t sy);

// ---- shapes made of fills (primitives.cpp) ---------------------------------------
// Dots on every second pixel from (x1, y1) towards (x2, y2), at most 1024.
void dotted_line(screen_ctx *screen, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// A checkered band four pixels wide just inside the rectangle's edges.
void dotted_frame4(screen_ctx *screen, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// ---- bevel painters (bevel.cpp) ---------------------------------------------------------
// Button faces at (x, y) of the client area of the window whose frame is at
// (fx, fy), covering (w + 1) x (h + 1) pixels. Both leave black current.
void paint_bevel_raised(screen_ctx *screen, int32_t fx, int32_t x, int32_t w, int32_t fy, int32_t y, int32_t h);
void paint_bevel_sunken(screen_ctx *screen, int32_t fx, int32_t x, int32_t w, int32_t fy, int32_t y, int32_t h);
// The raised panel, a window's body_box() at (x, y), and its bevel lines
// alone. Both leave black current.
void paint_panel(screen_ctx *screen, int32_t x, int32_t y, int32_t w, int32_t h);
void paint_panel_edges(screen_ctx *screen, int32_t x, int32_t y, int32_t w, int32_t h);
// A menu's title cell, pressed, and its open list of n + 1 item rows, 18 rows
// each, below it (menu_list_box). Leaves black current.
void paint_open_list(screen_ctx *screen, box cell, int32_t n);
// The rectangle in the dark face colour, which stays current.
void paint_dark_box(screen_ctx *screen, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The screen frame of a w x h screen (boxes.h), its top edge a band down to
// row band_last, with its work area; and the frame as an erase repaints it,
// leaving the menu bar's rows below the top edge and column 0 alone. Both
// leave black current.
void paint_frame(screen_ctx *screen, int32_t w, int32_t h, int32_t band_last);
void paint_frame_repair(screen_ctx *screen, int32_t w, int32_t h);
// The work area's first column and row in the dark face, and the rim's black
// shadow inside them.
void paint_work_shadow(screen_ctx *screen, int32_t w, int32_t h);
// The exports z_demdy05 (a folded window's bar), z_demdy06 (a fold button,
// up) and z_demdy07 (pressed), each (screen, x, y, w).
