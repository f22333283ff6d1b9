// The frame order, as the calls show it: which calls a frame has had so
// far, and the rules that follow from it (the table below).
#include "check/order.h"

#include <cstring>

#include "check/findings.h"
#include "check/relay.h"
#include "editor/panels.h"
#include "state/ui_state.h"

// An input call made after z_aDDbT, before the frame's z_sentaku: it was
// mid-frame if a z_sentaku follows, and the next frame's input if the frame
// ends without one. It is reported when that is known.
struct held_input {
    export_id id;
    int32_t args[4];
    int32_t call;
};

static struct {
    int32_t frame, call;
    bool begun;                      // a z_aDDbT has run
    bool anything;                   // a call other than z_aDDbT did something since the latest z_aDDbT
    bool mouse, buttons;             // z_mouse, z_bl_bt since the latest z_aDDbT (or its z_sentaku)
    bool erased, outlined;           // z_sentakukuro, z_sentaku in this frame
    bool window_painted;             // z_mado or z_demdy04a in this frame
    uint32_t mado, titles, toggles;  // a bit a slot: z_mado, z_bUt, z_mado_button_o in this frame
    int32_t items_given[MENU_SLOTS];  // the count each title was given
    bool drag_pending;               // at this frame's begin: a drag or a dropped window's erase to come
    bool drop_due;                   // a drag was seen, and its erase has not come yet
    bool last_press_held;            // the latest z_bl_bt sent the press with the button held
    int32_t chosen_at[MENU_SLOTS][ITEM_SLOTS];  // the frame an item was first seen chosen, + 1
    held_input held[4];              // input calls of this frame with no z_sentaku yet
    int n_held;
    uint32_t placed_before;          // a bit a slot: z_mado in the frame before this one
    int32_t reported_x[WIN_SLOTS], reported_y[WIN_SLOTS];  // xs and ys as this frame's z_aDDbT wrote them
    int32_t fed_at[WIN_SLOTS];       // the frame a window was last placed at its reported place
    int32_t fed_dx[WIN_SLOTS], fed_dy[WIN_SLOTS];  // and how far it walked then
} frame_order;

int32_t frame_now() { return frame_order.frame; }
int32_t call_now() { return frame_order.call; }
void count_call() { frame_order.call++; }

// The frame order, call by call. A call that did something (not refused,
// its record not null) runs the first three rows where they match it, then
// its own export's rows, top to bottom. A row that names a slot (i, t, m, j)
// runs only with that slot in 0..15.
//
//   call                needs                                   finding if not         marks in frame_order
//   all but z_aDDbT     -                                       -                      anything
//   a widget            a z_aDDbT, ever                         before-first-frame     -
//   window i's content  window i's z_mado in this frame         content-before-window  -
//   z_mouse, z_bl_bt    none of its kind since z_aDDbT or       no-frame-begin         mouse or buttons; held if new
//                       z_sentaku                                                      and after z_aDDbT, before
//                                                                                      z_sentaku
//   z_bl_bt             no held press (512, 1) twice in a row   press-repeated         last_press_held
//                       no 512 in the held value                held-carries-press     -
//   z_sentakukuro       no window painted in this frame         erase-too-late         erased
//   z_mado, z_demdy04a  no z_sentaku in this frame              window-after-outline   window_painted
//   z_mado              no z_mado for window i in this frame    called-twice           mado bit i
//                       else: x, y not fed back from xs, ys     position-fed-back      fed_at, fed_dx, fed_dy
//   z_sentaku           no input held since z_aDDbT             pointer-mid-frame      outlined; held, mouse,
//                                                                                      buttons cleared
//   z_mado_button_o     no toggle at slot t in this frame       toggle-shared          toggles bit t (i in 0..15 too)
//   z_bUt               no z_bUt for title m in this frame      called-twice           titles bit m, items_given[m]
//   z_a_bUt             title m's z_bUt in this frame           item-before-title      -
//                       else: item j below its count            item-past-count        -
//   z_resetF_B          -                                       -                      chosen_at[m][j] cleared
//   z_aDDbT             no item chosen for 60 frames            choice-not-cleared     drop_due, drag_pending,
//                                                                                      reported_x, _y, chosen_at
//
// A widget is z_mado, a window's content, z_bUt, z_a_bUt, z_sentaku or
// z_sentakukuro. The content of window i is every export the table of
// exports has working in it (a negative i is no window's).
//
// Ahead of all its rows, z_aDDbT ends the frame before it (next_frame). A
// frame with no call since its z_aDDbT is frame-begun-twice, and nothing
// more; any other frame's mado bits become placed_before, and it is
// drag-calls-missing with a drag pending at its begin and no z_sentakukuro,
// and outline-missing with no z_sentaku while a drag was pending or a z_mado
// ran (before the first z_aDDbT there is no frame to judge). Then every mark
// "in this frame", the held input and anything are cleared, and the new
// frame is at call 1.

// Every argument a rule below reads by its place is what the rule takes it for.
static_assert(kinds_at(EX_z_mado, 3, "xy"), "check_fed_back: z_mado's x and y");
static_assert(kinds_at(EX_z_bUt, 0, "ui"), "on_title: the title and its item count");
static_assert(kinds_at(EX_z_a_bUt, 0, "uj"), "on_item: the title and the item");
static_assert(kinds_at(EX_z_resetF_B, 0, "uj"), "on_reset: the menu and the item");
static_assert(kinds_at(EX_z_mado, 0, "w") && kinds_at(EX_z_mado_button_o, 7, "g"),
              "on_mado, on_toggle: the window slot and the toggle slot");
static_assert(kinds_at(EX_z_bl_bt, 0, "bh"), "on_button_word: the button word and the held value");

// A held input call, reported at its own call.
static void finding_held(rule_id rule, const held_input &h, const char *what)
{
    export_id id = watched.id;
    int32_t args[4], call = frame_order.call;
    memcpy(args, watched.args, sizeof args);
    watched.id = h.id;
    memcpy(watched.args, h.args, sizeof args);
    frame_order.call = h.call;
    finding(rule, 0, {}, "%s", what);
    watched.id = id;
    memcpy(watched.args, args, sizeof args);
    frame_order.call = call;
}

// Which window each export works in, from the table's last column.
enum class in_window { none, slot, editor, pad };
static constexpr in_window window_column[] = {
#define IN_NONE in_window::none
#define IN_SLOT in_window::slot
#define IN_EDITOR in_window::editor
#define IN_PAD in_window::pad
#define TESMOR_EXPORT_WINDOW_(name, form, args, window) window,
    TESMOR_EXPORT_ROWS(TESMOR_EXPORT_WINDOW_)
#undef TESMOR_EXPORT_WINDOW_
#undef IN_NONE
#undef IN_SLOT
#undef IN_EDITOR
#undef IN_PAD
};
static_assert(sizeof window_column / sizeof *window_column == EXPORT_COUNT);

// The letter of the window slot argument, or -1.
static constexpr int window_letter(export_id id)
{
    for (int k = 0; export_args[id][k]; k++)
        if (export_args[id][k] == 'w') return k;
    return -1;
}
static constexpr bool window_slots_named()
{
    for (int id = 0; id < EXPORT_COUNT; id++)
        if (window_column[id] == in_window::slot && window_letter((export_id)id) < 0) return false;
    return true;
}
static_assert(window_slots_named(), "an export that works in the window of its slot has no w argument");

// The window slot the call works in, or -1.
static int32_t window_of(export_id id)
{
    switch (window_column[id]) {
    case in_window::slot: return arg_at(window_letter(id));
    case in_window::editor: return EDITOR_WINDOW;
    case in_window::pad: return PAD_WINDOW;
    case in_window::none: break;
    }
    return -1;
}

static bool widget(export_id id)
{
    return window_of(id) >= 0 || id == EX_z_mado || id == EX_z_bUt || id == EX_z_a_bUt || id == EX_z_sentaku ||
           id == EX_z_sentakukuro;
}

// A window placed at the very place z_aDDbT reported for it, and moved from
// there: its x and y are its xs and ys of the last frame. Once is no proof
// (a script may restore a saved place), but the same step in two frames in
// a row, with no drag to move it, is a window that walks.
static void check_fed_back(int32_t i)
{
    bool fed = !frame_order.drag_pending && (frame_order.placed_before >> i & 1) && int_arg(3) == frame_order.reported_x[i] &&
               int_arg(4) == frame_order.reported_y[i];
    int32_t dx = ui_state.win_x[i] - frame_order.reported_x[i], dy = ui_state.win_y[i] - frame_order.reported_y[i];
    if (!fed || (!dx && !dy)) {
        frame_order.fed_at[i] = 0;
        return;
    }
    if (frame_order.fed_at[i] && frame_order.fed_at[i] == frame_order.frame - 1 && frame_order.fed_dx[i] == dx && frame_order.fed_dy[i] == dy)
        finding(POSITION_FED_BACK, i, {}, "x and y are window %ld's xs and ys of the last frame (%ld, %ld), "
                "and it walked by (%ld, %ld) in this frame and the one before", (long)i, (long)frame_order.reported_x[i],
                (long)frame_order.reported_y[i], (long)dx, (long)dy);
    frame_order.fed_at[i] = frame_order.frame;
    frame_order.fed_dx[i] = dx;
    frame_order.fed_dy[i] = dy;
}

// z_mouse, z_bl_bt; `seen` is the mark of the call's kind.
static void on_input(bool &seen)
{
    if (seen) {
        finding(NO_FRAME_BEGIN, 0, {}, "called again with no z_aDDbT since the last time");
    } else if (frame_order.begun && !frame_order.outlined && frame_order.n_held < 4) {
        held_input &h = frame_order.held[frame_order.n_held++];
        h.id = watched.id;
        memcpy(h.args, watched.args, sizeof h.args);
        h.call = frame_order.call;
    }
    seen = true;
}

// z_bl_bt's button word.
static void on_button_word()
{
    bool press_held = (watched.args[0] & BUTTON_BIT) && watched.args[1] == 1;
    if (press_held && frame_order.last_press_held)
        finding(PRESS_REPEATED, 0, {}, "the press (512) was sent again while the button stayed held");
    frame_order.last_press_held = press_held;
    // The held value is shifted up to the press bit's place; a 512 in
    // it is shifted out, unseen: the two words swapped.
    if (watched.args[1] & BUTTON_BIT)
        finding(HELD_CARRIES_PRESS, 0, {}, "the held value %ld carries the press bit (512), which only the "
                "first argument gives", (long)watched.args[1]);
}

// z_sentakukuro.
static void on_erase()
{
    if (frame_order.window_painted) finding(ERASE_TOO_LATE, 0, {}, "a window was painted before it in this frame");
    frame_order.erased = true;
}

// z_mado, z_demdy04a: a call that paints a window.
static void on_window()
{
    if (frame_order.outlined) finding(WINDOW_AFTER_OUTLINE, 0, {}, "z_sentaku already drew the outline in this frame");
    frame_order.window_painted = true;
}

// z_mado for window i.
static void on_mado()
{
    int32_t i = int_arg(0);
    if (!slot_ok(i)) return;
    if (frame_order.mado >> i & 1)
        finding(CALLED_TWICE, i, {}, "window %ld already had its z_mado in this frame", (long)i);
    else
        check_fed_back(i);
    frame_order.mado |= 1u << i;
}

// z_sentaku. The input held since z_aDDbT came mid-frame. What follows
// z_sentaku is the next frame's input.
static void on_outline()
{
    for (int k = 0; k < frame_order.n_held; k++)
        finding_held(POINTER_MID_FRAME, frame_order.held[k], "called after z_aDDbT and before z_sentaku");
    frame_order.n_held = 0;
    frame_order.mouse = frame_order.buttons = false;
    frame_order.outlined = true;
}

// z_mado_button_o for window i at toggle slot t.
static void on_toggle()
{
    int32_t t = int_arg(7);
    if (!slot_ok(int_arg(0)) || !slot_ok(t)) return;
    if (frame_order.toggles >> t & 1)
        finding(TOGGLE_SHARED, t, {}, "toggle slot %ld already has a toggle in this frame", (long)t);
    frame_order.toggles |= 1u << t;
}

// z_bUt for title m.
static void on_title()
{
    int32_t m = int_arg(0);
    if (!slot_ok(m)) return;
    if (frame_order.titles >> m & 1)
        finding(CALLED_TWICE, m, {}, "title %ld already had its z_bUt in this frame", (long)m);
    frame_order.titles |= 1u << m;
    frame_order.items_given[m] = int_arg(1);
}

// z_a_bUt for item j of title m.
static void on_item()
{
    int32_t m = int_arg(0), j = int_arg(1);
    if (!slot_ok(m) || !slot_ok(j)) return;
    if (!(frame_order.titles >> m & 1))
        finding(ITEM_BEFORE_TITLE, m, {(long)m}, "title %ld has had no z_bUt in this frame", (long)m);
    else if (j >= frame_order.items_given[m])
        finding(ITEM_PAST_COUNT, m, {(long)m, (long)j + 1}, "item %ld is past the %ld items title %ld was given",
                (long)j, (long)frame_order.items_given[m], (long)m);
}

// z_resetF_B for item j of menu m.
static void on_reset()
{
    int32_t m = watched.args[0], j = watched.args[1];
    if (slot_ok(m) && slot_ok(j)) frame_order.chosen_at[m][j] = 0;
}

// z_aDDbT, in the frame it begins.
static void on_frame_begin()
{
    // A drag is under way while a drag flag is set or z_sentakukuro has
    // not yet ended it. After it, the old place is erased by the
    // z_sentakukuro that takes the timer from 2 to 1. The timer starts
    // with any held button, a click on a push button too, so only the
    // timer of a drag seen before counts.
    bool dragging = ui_state.drag_active == 1;
    for (const drag_pair &d : ui_state.win_drag) dragging |= d.open == 1 || d.folded == 1;
    if (dragging) frame_order.drop_due = true;
    else if (ui_state.outline_timer <= 1) frame_order.drop_due = false;
    frame_order.drag_pending = dragging || (frame_order.drop_due && ui_state.outline_timer > 1);
    for (int32_t i = 0; i < WIN_SLOTS; i++) {
        frame_order.reported_x[i] = ui_state.win_x[i];
        frame_order.reported_y[i] = ui_state.win_y[i];
    }
    for (int32_t m = 0; m < MENU_SLOTS; m++)
        for (int32_t j = 0; j < ITEM_SLOTS; j++) {
            int32_t &at = frame_order.chosen_at[m][j];
            if (ui_state.menu_item_state[m][j] != 2) at = 0;
            else if (!at) at = frame_order.frame;
            else if (frame_order.frame - at >= 60)
                finding(CHOICE_NOT_CLEARED, m * 16 + j, {(long)m, (long)j},
                        "item %ld of menu %ld has been chosen for %ld frames", (long)j, (long)m,
                        (long)(frame_order.frame - at));
        }
}

// The rules of the frame order, and the order noted: the table's first
// three rows, then the call's own.
void check_order(int32_t error)
{
    export_id id = watched.id;
    if (stream_form[id] && (error || !watched.args[0])) return;  // the call did nothing: refused, or no record
    if (id != EX_z_aDDbT) frame_order.anything = true;
    if (!frame_order.begun && widget(id)) finding(BEFORE_FIRST_FRAME, 0, {}, "no z_aDDbT has run yet");
    int32_t slot = window_of(id);
    if (slot_ok(slot) && !(frame_order.mado >> slot & 1))
        finding(CONTENT_BEFORE_WINDOW, slot, {(long)slot}, "window %ld has had no z_mado in this frame", (long)slot);

    switch (id) {
    case EX_z_mouse: on_input(frame_order.mouse); break;
    case EX_z_bl_bt: on_input(frame_order.buttons); on_button_word(); break;
    case EX_z_sentakukuro: on_erase(); break;
    case EX_z_mado: on_window(); on_mado(); break;
    case EX_z_demdy04a: on_window(); break;
    case EX_z_sentaku: on_outline(); break;
    case EX_z_mado_button_o: on_toggle(); break;
    case EX_z_bUt: on_title(); break;
    case EX_z_a_bUt: on_item(); break;
    case EX_z_resetF_B: on_reset(); break;
    case EX_z_aDDbT: on_frame_begin(); break;
    default: break;
    }
}

// z_aDDbT ends one frame and begins the next, of which it is call 1. One
// right after another began a frame with nothing in it: that is one
// mistake, and the empty frame is missing nothing else.
void next_frame()
{
    bool again = frame_order.begun && !frame_order.anything;
    bool ended = frame_order.begun && !again;
    bool no_erase = ended && frame_order.drag_pending && !frame_order.erased;
    bool no_outline = ended && !frame_order.outlined && (frame_order.drag_pending || frame_order.mado);
    int32_t last = frame_order.frame;
    if (!again) frame_order.placed_before = frame_order.mado;
    frame_order.frame++;
    frame_order.call = 1;
    frame_order.begun = true;
    frame_order.anything = false;
    frame_order.mouse = frame_order.buttons = frame_order.erased = frame_order.outlined = frame_order.window_painted = false;
    frame_order.mado = frame_order.titles = frame_order.toggles = 0;
    frame_order.n_held = 0;  // input after a frame with no z_sentaku fed this frame
    if (again) finding(FRAME_BEGUN_TWICE, 0, {}, "called again with nothing since the z_aDDbT before it");
    if (no_erase)
        finding(DRAG_CALLS_MISSING, 0, {}, "frame %ld had no z_sentakukuro while a window drag or a dropped "
                "window's erase was pending", (long)last);
    if (no_outline) finding(OUTLINE_MISSING, 0, {}, "frame %ld had no z_sentaku", (long)last);
}
