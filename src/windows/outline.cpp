// The drag outline and the screen frame behind the windows.
//
// While a window is dragged it stays where it is and a dotted outline
// follows the pointer instead. z_sentaku, last in a frame, keeps the drag's
// travel and draws the outline; z_sentakukuro, before the windows paint,
// erases the previous frame's outline, ends the drag once the button is up,
// and shortly after every release erases the place where the dragged window
// stood at the press. Every erase is in the work area's background colour,
// the dark face; one that may have reached the screen frame repaints the
// whole work area and the frame, and the window calls that follow paint the
// windows back.
#include "draw/rows.h"
#include "windows/windows.h"

using namespace rows;  // the short names of the row tables

// ---- painters ---------------------------------------------------------------------------

// Four bands 4 pixels wide along the rectangle's edges, in the current colour:
// they cover everything dotted_frame4 draws on the same corners.
namespace outline_rows {
constexpr uint8_t l = P0, t = P1, r = P2, b = P3;
static const bevel_row bands[] = {
    {CURRENT, {l, 0}, {t, 0}, {r, 0}, {t, 3}},   // top
    {CURRENT, {l, 0}, {b, -3}, {r, 0}, {b, 0}},  // bottom
    {CURRENT, {l, 0}, {t, 0}, {l, 3}, {b, 0}},   // left
    {CURRENT, {r, -3}, {t, 0}, {r, 0}, {b, 0}},  // right
};
}  // namespace outline_rows

static void paint_outline4(screen_ctx *s, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    paint_rows(s, outline_rows::bands, x1, y1, x2, y2);
}

// The screen frame with the menu bar's strip, as high as its title cells.
static void paint_screen_frame(screen_ctx *s)
{
    paint_frame(s, ui_state.screen_w, ui_state.screen_h, MENU_BAR_H - 1);
}

static void paint_frame_with_box(screen_ctx *s, int32_t sw, int32_t sh, int32_t x1, int32_t y1, int32_t x2,
                                 int32_t y2)
{
    paint_dark_box(s, x1, y1, x2, y2);
    paint_frame_repair(s, sw, sh);
}

// ---- the outline of the dragged window -------------------------------------------------

// The dragged window's outline, its frame at (X, Y) moved by (dx, dy).
static box outline_at(int32_t k, int32_t dx, int32_t dy, bool folded)
{
    return outline_box(ui_state.win_x[k] + dx, ui_state.win_y[k] + dy, ui_state.drag_w, ui_state.drag_h, folded);
}

// z_sentaku: the travel since the grab, and the outline there, for each
// drag flag of the dragged window that is set. A released window waiting
// for its drop keeps its outline too.
TESMOR_API z_sentaku(screen_ctx *s, int32_t, int32_t, int32_t)
{
    int32_t k = ui_state.drag_win;
    if (!s || !slot_ok(k)) return 0;
    const drag_pair &drag = ui_state.win_drag[k];
    for (bool folded : {true, false}) {
        if ((folded ? drag.folded : drag.open) != 1) continue;
        int32_t dx = ui_state.mouse_x - ui_state.win_grab_x0[k];
        int32_t dy = ui_state.mouse_y - ui_state.win_grab_y0[k];
        ui_state.win_drag_dx[k] = dx;
        ui_state.win_drag_dy[k] = dy;
        z_haiiroii(s, 0, 0, 0);
        box r = outline_at(k, dx, dy, folded);
        dotted_frame4(s, r.x1, r.y1, r.x2, r.y2);
    }
    return 0;
}

// The old place of the dragged window: its whole open frame at the position
// it had at the latest press. Inside the rim a box is enough; at the top,
// below the frame's top edge is inside.
static void erase_old_place(screen_ctx *s, int32_t k)
{
    int32_t sw = ui_state.screen_w, sh = ui_state.screen_h;
    auto [x1, y1, x2, y2] = body_box(ui_state.snap_x[k], ui_state.snap_y[k], ui_state.drag_w, ui_state.drag_h);
    if (x1 >= WINDOWS_X && x2 < sw - SCREEN_EDGE && y1 >= SCREEN_EDGE && y2 < sh - SCREEN_EDGE)
        paint_dark_box(s, x1, y1, x2, y2);
    else
        paint_frame_with_box(s, sw, sh, x1, y1, x2, y2);
}

// The erase of the old place, call by call. outline_timer counts down the
// calls after the last one that saw the button held; drag_erase_due is set by
// each call that erases a window drag's outline and cleared by each erase of
// the old place. A call runs the rows that match it, top to bottom:
//
//   timer  the call sees                  it does                                     timer after
//   2      a press, a drag's erase due    erases the old place now, clears due        -
//   any    a press                        takes every window's place anew             -
//   any    the button held                sets the timer to 4 and counts it down      3
//   3      the button up                  counts it down                              2
//   2      the button up                  counts it down; at 1 erases the old place   1
//                                         and clears due
//   1, 0   the button up                  counts it down to 0, where it stays         0
//
// So the erase comes in the second call after the last one that saw the
// button held, or in the first when that one brings a new press: a press
// with the timer at 2 would take the places anew before the erase was done,
// and the dropped or folded window would keep its old body on the backdrop.
constexpr int32_t TIMER_HELD = 4;  // set while held, counted down in the same call
constexpr int32_t ERASE_NEXT = 2;  // the next call without the button erases
constexpr int32_t ERASE_AT = 1;    // reached by the call that erases

static void erase_old_place_now(screen_ctx *s, int32_t k)
{
    erase_old_place(s, k);
    ui_state.drag_erase_due = 0;
}

static void take_places()
{
    for (int32_t i = 0; i < WIN_SLOTS; i++) {
        ui_state.snap_x[i] = ui_state.win_x[i];
        ui_state.snap_y[i] = ui_state.win_y[i];
    }
}

static int32_t next_timer(int32_t timer, bool held)
{
    if (held) timer = TIMER_HELD;
    return timer > 0 ? timer - 1 : timer;
}

// z_sentakukuro. The drag goes on only while the button word is exactly
// "held" (a held value other than 1 ends it). The previous outline stood at
// the pointer the previous frame latched. The countdown follows, as its
// table above has it.
TESMOR_API z_sentakukuro(screen_ctx *s, int32_t, int32_t, int32_t)
{
    int32_t k = ui_state.drag_win;
    if (!s || !slot_ok(k)) return 0;
    const drag_pair &drag = ui_state.win_drag[k];
    int32_t sw = ui_state.screen_w, sh = ui_state.screen_h;
    for (bool folded : {true, false}) {
        if ((folded ? drag.folded : drag.open) != 1) continue;
        ui_state.drag_erase_due = 1;
        if (ui_state.hold_bits != ui_state.button_mask) ui_state.drag_active = 0;
        int32_t dx = ui_state.prev_mouse_x - ui_state.win_grab_x0[k];
        int32_t dy = ui_state.prev_mouse_y - ui_state.win_grab_y0[k];
        box r = outline_at(k, dx, dy, folded);
        z_haiiroi(s, 0, 0, 0);
        paint_outline4(s, r.x1, r.y1, r.x2, r.y2);
        // Bands that may have reached the rim, or at the top start less than
        // two rows below the windows' first row.
        if (r.x1 < WINDOWS_X || r.y1 < WINDOWS_Y + 2 || r.x2 > sw - SCREEN_EDGE - 1 || r.y2 > sh - SCREEN_EDGE - 1)
            paint_screen_frame(s);
    }

    bool pressed = (ui_state.click_bits & BUTTON_BIT) != 0;
    if (pressed && ui_state.outline_timer == ERASE_NEXT && ui_state.drag_erase_due) erase_old_place_now(s, k);
    if (pressed) take_places();
    ui_state.outline_timer = next_timer(ui_state.outline_timer, ui_state.hold_flag == 1);
    if (ui_state.outline_timer == ERASE_AT) erase_old_place_now(s, k);
    return 0;
}
