// Window frames: z_mado places, paints and runs one window a frame, and
// z_demdy04a paints a window's whole panel.
//
// A window at (X, Y) is its body: the raised panel around its client area,
// with the dark blue title bar in the band above the client area, ending in
// the fold button. Where each part lies is said once, in boxes.h.
// Of all windows under the pointer the highest slot is the hot one, and only
// the hot window reacts. A press with the button held on its title bar grabs
// it: from then on only a dotted outline follows the pointer (outline.cpp)
// until the button goes up, and the next z_mado call for the window drops it
// where the outline was.
#include "draw/rows.h"
#include "windows/windows.h"

using namespace rows;  // the short names of the row tables

// The frame's face around the client area, before the panel's bevel lines:
// relative to client_box(), each band stops one pixel short of it, and
// reaches out to the body's face (body_box() less its two bottom rows).
static const bevel_row border_bands[] = {
    {L, {X1, -CLIENT_DX}, {Y1, -CLIENT_DY}, {X2, FRAME_RIGHT}, {Y1, -1}},         // above: the title rows
    {L, {X1, -CLIENT_DX}, {Y2, 1}, {X2, FRAME_RIGHT}, {Y2, FRAME_BOTTOM - 2}},    // below
    {L, {X1, -CLIENT_DX}, {Y1, -CLIENT_DY}, {X1, -1}, {Y2, FRAME_BOTTOM - 2}},    // left
    {L, {X2, 1}, {Y1, -CLIENT_DY}, {X2, FRAME_RIGHT}, {Y2, FRAME_BOTTOM - 2}},    // right
};

// The frame without its client area; the content stays as it was.
static void paint_window_border(screen_ctx *s, int32_t i, int32_t w, int32_t h)
{
    int32_t x = ui_state.win_x[i], y = ui_state.win_y[i];
    paint_rows(s, border_bands, client_box(x, y, w, h));
    paint_panel_edges(s, x, y, w, h);
}

TESMOR_API z_demdy04a(screen_ctx *s, int32_t i, int32_t w, int32_t h)
{
    if (s && slot_ok(i)) paint_panel(s, ui_state.win_x[i], ui_state.win_y[i], w, h);
    return 0;
}

// ---- pointer boxes ------------------------------------------------------------------

// The body without its left, top and right edges, and with its bottom row.
// A folded window is taken as one of client height 0, where its bar is
// painted with FOLDED_H: the row just below the bar is hot too.
static bool in_window(int32_t x, int32_t y, int32_t w, int32_t h, bool folded)
{
    box b = body_box(x, y, w, folded ? 0 : h);
    return pointer_within(b.x1, b.y1, b.x2, b.y2 + 1);
}

// Both without their edge pixels.
static bool in_fold_button(int32_t x, int32_t y, int32_t w) { return pointer_within(fold_button_box(x, y, w)); }
static bool in_title(int32_t x, int32_t y, int32_t w) { return pointer_within(title_bar_box(x, y, w)); }

// ---- hover, fold and grab -----------------------------------------------------------

// The highest slot holding 1 keeps it, every other entry becomes 0. With no
// 1 anywhere the table stays as it is.
static void make_one_hot()
{
    for (int32_t i = WIN_SLOTS - 1; i >= 0; i--)
        if (ui_state.win_hot[i] == 1) {
            for (int32_t &hot : ui_state.win_hot) hot = 0;
            ui_state.win_hot[i] = 1;
            return;
        }
}

// Flips the fold state on a press; shows the button pressed while held.
static void fold_step(screen_ctx *s, int32_t i, int32_t w)
{
    int32_t x = ui_state.win_x[i], y = ui_state.win_y[i];
    if (!in_fold_button(x, y, w)) return;
    int32_t &folded = ui_state.win_folded[i];
    if (press_test() && (folded == 0 || folded == 1)) folded = 1 - folded;
    if (hold_test()) z_demdy07(s, x, y, w);
}

// The window moves by the outline's travel, once: the travel is cleared so a
// later grab without an outline drag cannot add it again.
static void drop(int32_t i)
{
    ui_state.win_grab[i] = 0;
    ui_state.win_off_x[i] += ui_state.win_drag_dx[i];
    ui_state.win_off_y[i] += ui_state.win_drag_dy[i];
    ui_state.win_drag_dx[i] = 0;
    ui_state.win_drag_dy[i] = 0;
}

// A press on the title bar grabs the window; with the button held it also
// begins the outline drag. Without a new press and hold, a grabbed window
// drops: at once for a click, or on the first call after a drag's release.
static void grab_step(int32_t i, int32_t w, int32_t h)
{
    int32_t folded = ui_state.win_folded[i];
    if (folded != 0 && folded != 1) return;
    drag_pair &drag = ui_state.win_drag[i];
    int32_t &flag = folded ? drag.folded : drag.open;

    bool over_title = in_title(ui_state.win_x[i], ui_state.win_y[i], w);
    if (!over_title && ui_state.win_grab[i] != 1) return;

    if (press_test()) {
        ui_state.win_grab_x0[i] = ui_state.mouse_x;
        ui_state.win_grab_y0[i] = ui_state.mouse_y;
        if (over_title) ui_state.win_grab[i] = 1;
    }
    if (press_test() && hold_test()) {
        flag = 1;
        ui_state.drag_win = i;
        ui_state.drag_w = w;
        ui_state.drag_h = h;
        ui_state.drag_active = 1;
    } else {
        flag = 0;
        if (ui_state.win_grab[i] == 1) drop(i);
    }
}

// ---- the window -----------------------------------------------------------------------

static void paint_window(screen_ctx *s, int32_t i, const char *title, int32_t w, int32_t h, bool border_only)
{
    int32_t x = ui_state.win_x[i], y = ui_state.win_y[i];
    if (ui_state.win_folded[i] == 0) {
        if (border_only)
            paint_window_border(s, i, w, h);
        else
            paint_panel(s, x, y, w, h);
    } else if (ui_state.win_folded[i] == 1) {
        z_demdy05(s, x, y, w);
    }
    box t = title_bar_box(x, y, w);
    z_aoiro(s, 0, 0, 0);
    fill_box(s, t.x1, t.y1, t.x2, t.y2);
    z_siroiro(s, 0, 0, 0);
    draw_text(s, t.x1 + 2, t.y1 + 1, title);
    z_demdy06(s, x, y, w);
}

// Placed at the script's
// (x, y) from (WINDOWS_X, WINDOWS_Y) plus its drops, and never above row
// WINDOWS_Y.
int32_t z_mado_body(screen_ctx *s, const char *title, int32_t i, int32_t w, int32_t h, int32_t script_x,
                    int32_t script_y, int32_t border_only)
{
    if (!slot_ok(i)) return 0;

    int32_t &x = ui_state.win_x[i], &y = ui_state.win_y[i];
    x = script_x + WINDOWS_X + ui_state.win_off_x[i];
    y = script_y + WINDOWS_Y + ui_state.win_off_y[i];
    if (y < WINDOWS_Y) y = WINDOWS_Y;

    // While an outline drag is under way every window only paints.
    bool dragging = ui_state.drag_active == 1;
    int32_t folded = ui_state.win_folded[i];
    if (!dragging && (folded == 0 || folded == 1))
        ui_state.win_hot[i] = in_window(x, y, w, h, folded == 1) || ui_state.win_grab[i] == 1 ? 1 : 0;

    paint_window(s, i, title, w, h, border_only != 0);
    make_one_hot();

    if (!dragging && ui_state.menu_any_open == 0 && ui_state.win_hot[i] == 1) {
        fold_step(s, i, w);
        grab_step(i, w, h);
    }
    z_kuroiro(s, 0, 0, 0);
    return 0;
}
