// Floating windows: what the window parts share. Every coordinate a script
// passes for a window's content is relative to its client origin, the first
// pixel of client_box(), CLIENT_DX pixels right of and CLIENT_DY below the
// frame's top-left corner.
#pragma once
#include "draw/draw.h"
#include "state/ui_state.h"

inline int32_t client_x(int32_t i) { return client_box(ui_state.win_x[i], ui_state.win_y[i], 0, 0).x1; }
inline int32_t client_y(int32_t i) { return client_box(ui_state.win_x[i], ui_state.win_y[i], 0, 0).y1; }

// Fill and text relative to window i's client origin; nothing while it is
// folded. The caller has checked i.
void win_fill(screen_ctx *screen, int32_t i, int32_t x, int32_t y, int32_t w, int32_t h);
void win_text(screen_ctx *screen, const char *text, int32_t i, int32_t x, int32_t y);

// A button of window i: its face covers client (x, y) to (x + w, y + h), a
// width or height of 0 meaning BUTTON_W or BUTTON_H, and its label sits at
// (tx, ty) from the face's corner. The caller has checked i.
struct button {
    screen_ctx *screen;
    const char *label;
    int32_t i, x, y, w, h, tx, ty;
};
button make_button(screen_ctx *screen, const char *label, int32_t i, int32_t x, int32_t y, int32_t w, int32_t h,
                   int32_t tx, int32_t ty);
// The button's face_box(), as window i stands now.
inline box face_of(const button &b)
{
    return face_box(ui_state.win_x[b.i], ui_state.win_y[b.i], b.x, b.y, b.w, b.h);
}
// The raised or sunken face with its black label, one column further right
// when sunken.
void paint_face(const button &b, bool sunken);
// The window is the hot one and the pointer is in the button's hot zone.
bool pointer_on(const button &b);
