// Window buttons: push, reversed and toggle. Each call paints the button at
// its place in the window and reports whether it was clicked this frame. A
// button reacts only while its window is the hot one, and only to a press
// inside its hot zone: the face without its top row, bottom row and right
// column.
//
//   kind      idle face              face in the click frame   result
//   push      raised                 sunken                    -10 on a click, else 0
//   reversed  sunken                 raised                    -10 on a click, else 0
//   toggle    raised off, sunken on  sunken                    -10 turned on, -11 turned off, else -i
//
// A window index or toggle slot outside 0..15 paints nothing, changes
// nothing and returns 0.
#include "windows/windows.h"

constexpr int32_t CLICKED = -10;
constexpr int32_t TOGGLED_OFF = -11;

button make_button(screen_ctx *s, const char *label, int32_t i, int32_t x, int32_t y, int32_t w, int32_t h,
                   int32_t tx, int32_t ty)
{
    return {s, label, i, x, y, w ? w : BUTTON_W, h ? h : BUTTON_H, tx, ty};
}

// Faces go through the bevel painters with the window's frame position; the
// label sits one column further right on a sunken face, and comes out black.
void paint_face(const button &b, bool sunken)
{
    int32_t fx = ui_state.win_x[b.i], fy = ui_state.win_y[b.i];
    if (sunken)
        paint_bevel_sunken(b.screen, fx, b.x, b.w, fy, b.y, b.h);
    else
        paint_bevel_raised(b.screen, fx, b.x, b.w, fy, b.y, b.h);
    box f = face_of(b);
    draw_text(b.screen, f.x1 + b.tx + (sunken ? 2 : 1), f.y1 + b.ty + 2, b.label);
}

// The face without its top row, bottom row and right column: in client
// coordinates columns x..x + w - 1 and rows y + 1..y + h - 1.
bool pointer_on(const button &b)
{
    if (ui_state.win_hot[b.i] != 1) return false;
    box f = face_of(b);
    return pointer_within(f.x1 - 1, f.y1, f.x2, f.y2);
}

static bool clicked(const button &b) { return pointer_on(b) && press_test(); }

static int32_t push_button(const button &b, bool idle_sunken)
{
    if (!slot_ok(b.i) || ui_state.win_folded[b.i]) return 0;
    paint_face(b, idle_sunken);
    if (!clicked(b)) return 0;
    paint_face(b, !idle_sunken);
    return CLICKED;
}

int32_t z_mado_button_body(screen_ctx *s, const char *label, int32_t i, int32_t x, int32_t y, int32_t w, int32_t h,
                           int32_t tx, int32_t ty)
{
    return push_button(make_button(s, label, i, x, y, w, h, tx, ty), false);
}

int32_t z_mado_button_revs_body(screen_ctx *s, const char *label, int32_t i, int32_t x, int32_t y, int32_t w,
                                int32_t h, int32_t tx, int32_t ty)
{
    return push_button(make_button(s, label, i, x, y, w, h, tx, ty), true);
}

int32_t z_mado_button_o_body(screen_ctx *s, const char *label, int32_t i, int32_t x, int32_t y, int32_t w,
                             int32_t h, int32_t tx, int32_t ty, int32_t slot)
{
    button b = make_button(s, label, i, x, y, w, h, tx, ty);
    if (!slot_ok(b.i) || !slot_ok(slot)) return 0;
    int32_t idle = -b.i;
    if (ui_state.win_folded[b.i]) return idle;
    int32_t &state = ui_state.toggle_state[slot];
    paint_face(b, state != 0);
    if (!clicked(b)) return idle;
    paint_face(b, true);
    state = state == 0 ? 1 : 0;
    return state == 1 ? CLICKED : TOGGLED_OFF;
}
