// The menu bar: up to 16 titles along the top of the screen, each with a
// drop-down list. Every frame the script calls z_bUt for each title and,
// right after it, z_a_bUt for each of that title's items; it reads the item
// states (0 idle, 1 pointer over, 2 chosen) from the frame begin's first
// array and clears a choice with z_resetF_B.
//
// Title m's cell is 64 x 19 pixels at (bx, oy) = (1 + 64 m, 0) in a running
// frame; its list hangs below it, 130 columns wide, 18 rows an item. A click
// on a title opens or closes its list; while a list is open, the pointer
// reaching another title moves the open list there, and any click outside the
// open title closes it. A list that has closed is erased at the next frame
// begin, which runs erase_closed_lists().
//
// A menu or item index outside 0..15 paints nothing, changes nothing and
// returns 0.
#include "menu/menu.h"

#include "draw/rows.h"
#include "state/ui_state.h"

using namespace rows;  // the short names of the row tables

constexpr int32_t ARMED = 3;
constexpr int32_t ITEM_OVER = 1, ITEM_CHOSEN = 2;

// Title m's cell in the running frame's bar (menu_cell_box).
static box cell(int32_t m) { return menu_cell_box(ui_state.menu_origin_x, ui_state.menu_origin_y, m); }
static box list(int32_t m) { return menu_list_box(cell(m), ui_state.menu_item_count[m]); }

// ---- painters ---------------------------------------------------------------------------

// The title cell's four one-pixel edges, flat and highlighted, relative to
// the cell's box; the pressed look comes with the open list (bevel.cpp). The
// right edge starts a row above the cell.
namespace title_rows {
static const bevel_row flat[] = {
    {L, {X1, 0}, {Y1, 0}, {X2, 0}, {Y1, 0}},   // top
    {L, {X1, 0}, {Y1, 0}, {X1, 0}, {Y2, 0}},   // left
    {L, {X1, 0}, {Y2, 0}, {X2, 0}, {Y2, 0}},   // bottom
    {L, {X2, 0}, {Y1, -1}, {X2, 0}, {Y2, 0}},  // right
};
static const bevel_row highlighted[] = {
    {W, {X1, 0}, {Y1, 0}, {X2, 0}, {Y1, 0}},
    {W, {X1, 0}, {Y1, 0}, {X1, 0}, {Y2, 0}},
    {D, {X1, 0}, {Y2, 0}, {X2, 0}, {Y2, 0}},
    {D, {X2, 0}, {Y1, -1}, {X2, 0}, {Y2, 0}},
};
}  // namespace title_rows

// The list's box painted back to the work area under the bar, whose black
// inner line runs along the box's second row.
static const bevel_row closed_rows[] = {
    {K, {X1, 0}, {Y1, 1}, {X2, 0}, {Y1, 1}},
    {D, {X1, 0}, {Y1, 0}, {X2, 0}, {Y1, 0}},
    {D, {X1, 0}, {Y1, 2}, {X2, 0}, {Y2, 0}},
};

static void paint_title_up(screen_ctx *s, int32_t m)
{
    paint_rows(s, title_rows::flat, cell(m));
}

static void paint_menu_list(screen_ctx *s, int32_t m)
{
    paint_open_list(s, cell(m), ui_state.menu_item_count[m]);
}

static void paint_frame_shadow(screen_ctx *s)
{
    paint_work_shadow(s, ui_state.screen_w, ui_state.screen_h);
}

static void paint_menu_closed(screen_ctx *s, int32_t m)
{
    paint_title_up(s, m);
    paint_rows(s, closed_rows, list(m));
    paint_frame_shadow(s);
}

// Title m highlighted; the dark face stays current.
TESMOR_API z_demdy01(screen_ctx *s, int32_t, int32_t, int32_t m)
{
    if (s && slot_ok(m)) paint_rows(s, title_rows::highlighted, cell(m));
    return 0;
}

void erase_closed_lists(screen_ctx *s)
{
    if (!s) return;
    for (int32_t m = 0; m < MENU_SLOTS; m++)
        if (ui_state.menu_open[m] == 0 && ui_state.menu_list_shown[m] == 1) {
            paint_menu_closed(s, m);
            ui_state.menu_list_shown[m] = 0;
        }
}

// ---- titles -----------------------------------------------------------------------------

// A title and its list, call by call. z_bUt for title m runs every row that
// matches it, top to bottom, each row seeing menu m as the rows above left it
// ("open" is menu_open 1, "closed" 0):
//
//   pointer       press   menu m                      it does                                  menu m after
//   -             -       closed                      drops its items' latch                   closed
//   on title m    -       any                         lights the title                         -
//   on title m    -       some list open (m's too)    slides that list here, any_open 1        open
//   on title m    yes     closed                      opens the list                           open
//   on title m    yes     open                        closes it, any_open 0                    closed
//   off title m   -       title lit                   paints the title flat                    -
//   off title m   yes     open                        closes it, any_open 0                    closed
//   -             -       open                        paints the list, marks it shown          open
//
// A click on a title with another list open thus slides that list here and
// closes it in the same call.

// The cell and one column more, 65 columns: a title's last column is the
// next title's first, and there both titles light up.
static bool over_title(int32_t m)
{
    box c = cell(m);
    return pointer_within(c.x1 - 1, c.y1 - 1, c.x2 + 2, c.y2 + 1);
}

static void close_menu(int32_t m)
{
    ui_state.menu_open[m] = 0;
    ui_state.menu_any_open = 0;
}

// The first open list, m's own included, moves to title m.
static void slide_open_list(int32_t m)
{
    for (int32_t k = 0; k < MENU_SLOTS; k++)
        if (ui_state.menu_open[k] == 1) {
            ui_state.menu_open[k] = 0;
            ui_state.menu_open[m] = 1;
            ui_state.menu_any_open = 1;
            return;
        }
}

static void click_on_title(int32_t m)
{
    if (ui_state.menu_open[m] == 0)
        ui_state.menu_open[m] = 1;
    else if (ui_state.menu_open[m] == 1)
        close_menu(m);
}

static void light_title(screen_ctx *s, int32_t m)
{
    ui_state.menu_title_hot[m] = 1;
    z_demdy01(s, 0, 0, m);
}

static void unlight_title(screen_ctx *s, int32_t m)
{
    if (ui_state.menu_title_hot[m] != 1) return;
    paint_title_up(s, m);
    ui_state.menu_title_hot[m] = 0;
}

// n is the menu's item count. The label is written in the
// current colour. menu_any_open becomes 1 only at the call after the one
// whose click opened the list, when the slide finds the list open.
int32_t z_bUt_body(screen_ctx *s, const char *text, int32_t m, int32_t n)
{
    if (!slot_ok(m)) return 0;

    // The items' latch delivers the click that closes a menu to its items
    // in that frame only: a menu found closed here keeps no latch.
    if (ui_state.menu_open[m] == 0) ui_state.menu_item_armed[m] = 0;

    ui_state.menu_item_count[m] = n;
    draw_text(s, TITLE_PITCH * m + ui_state.menu_text_dx, ui_state.menu_text_y, text);

    if (over_title(m)) {
        light_title(s, m);
        slide_open_list(m);
        if (press_test()) click_on_title(m);
    } else {
        unlight_title(s, m);
        if (press_test() && ui_state.menu_open[m] == 1) close_menu(m);
    }

    if (ui_state.menu_open[m] == 1) {
        paint_menu_list(s, m);
        ui_state.menu_list_shown[m] = 1;
    }
    z_kuroiro(s, 0, 0, 0);
    return 0;
}

// ---- items ------------------------------------------------------------------------------

// An item's choice, call by call. menu_item_armed[m] is the latch of menu m's
// items: their calls arm it while the list is open, and z_bUt drops it when
// it finds the menu closed. Since z_bUt closes a list before its items are
// called, the latch holds through the items of the one frame whose click
// closed the list, and that click can still choose an item. z_a_bUt for item
// j runs the first row that matches:
//
//   menu m   latch   pointer on item j   press   item j's state   latch after
//   open     -       yes                 yes     2 chosen         armed
//   open     -       yes                 no      1 over           armed
//   open     -       no                  -       0 idle           armed
//   closed   armed   no                  -       0 idle           armed
//   closed   armed   yes                 yes     2 chosen         0
//   closed   armed   yes                 no      kept             armed
//   closed   0       -                   -       2 kept, else 0   0
//
// Only an open menu's items are painted: lit under the pointer, and their
// text on top. Without its latch a closed menu's item cannot stay "over":
// the list shows no pointer over anything, yet a 1 set while it was open
// would otherwise last until it opens again (a list slid to a lower title
// closes before its own z_bUt drops the latch, and the items after a chosen
// one see the latch already released). A choice is kept as ever.

// Item j's zone is not its highlight: it reaches 2 columns further left and
// 1 further right, and stands 2 rows higher, so the zone's top 2 rows light
// the item with the pointer above its highlight, and the highlight's last
// row is in no zone. With the cell at (bx, oy): columns bx + 1..bx + 127,
// rows oy + 18 j + 20..oy + 18 j + 35. Scripts see the zone; it stays.
static bool over_item(int32_t m, int32_t j)
{
    box b = menu_item_box(cell(m), j);
    return pointer_within(b.x1 - 3, b.y1 - 3, b.x2 + 2, b.y2);
}

static void paint_item(screen_ctx *s, const char *text, int32_t m, int32_t j, bool over)
{
    box b = menu_item_box(cell(m), j);
    if (over) {
        z_aoiro(s, 0, 0, 0);
        fill_box(s, b.x1, b.y1, b.x2, b.y2);
        z_siroiro(s, 0, 0, 0);
    }
    draw_text(s, b.x1 + 19, b.y1 + 1, text);
    z_kuroiro(s, 0, 0, 0);
}

// The rows of the table above.
int32_t z_a_bUt_body(screen_ctx *s, const char *text, int32_t m, int32_t j)
{
    if (!slot_ok(m) || !slot_ok(j)) return 0;

    int32_t &state = ui_state.menu_item_state[m][j];
    int32_t &armed = ui_state.menu_item_armed[m];
    bool over = over_item(m, j);
    if (ui_state.menu_open[m] == 1) {
        state = !over ? 0 : press_test() ? ITEM_CHOSEN : ITEM_OVER;
        paint_item(s, text, m, j, over);
        armed = ARMED;
    } else if (ui_state.menu_open[m] == 0 && armed == ARMED) {
        if (!over)
            state = 0;
        else if (press_test()) {
            state = ITEM_CHOSEN;
            armed = 0;
        }
    } else if (state == ITEM_OVER) {
        state = 0;
    }
    return 0;
}

TESMOR_API z_resetF_B(int32_t m, int32_t j, int32_t, int32_t)
{
    if (slot_ok(m) && slot_ok(j)) ui_state.menu_item_state[m][j] = 0;
    return 0;
}
