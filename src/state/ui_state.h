// ui_state: all interface state of the library, one static block that is zero
// at load and never allocated, freed or reset as a whole. Every field is a
// signed 32-bit int; every comparison on one is signed.
#pragma once
#include <cstdint>

#include "boxes.h"
#include "tesmor.h"

constexpr int WIN_SLOTS = TESMOR_WIN_SLOTS;    // window slots 0..15
constexpr int MENU_SLOTS = TESMOR_MENU_SLOTS;  // menu titles 0..15
constexpr int ITEM_SLOTS = TESMOR_ITEM_SLOTS;  // items 0..15 per menu
constexpr int TOGGLE_SLOTS = 16;               // toggle buttons 0..15

// The mask that press and hold tests use once the first frame has begun.
constexpr int32_t BUTTON_BIT = 512;

// The two drag flags of a slot, kept as the pair the frame begin copies out.
struct drag_pair {
    int32_t open;    // drag under way, begun while the window was open
    int32_t folded;  // drag under way, begun while the window was folded
};

struct ui_state_block {
    // pointer and buttons: z_mouse, z_bl_bt
    int32_t mouse_x, mouse_y;    // latest pointer (z_mouse)
    int32_t screen_w, screen_h;  // host screen size (z_mouse)
    int32_t click_bits;          // button word of the frame; bit 9 = press (z_bl_bt)
    int32_t hold_flag;           // 1 while the button is down (z_bl_bt)
    int32_t hold_bits;           // hold_flag << 9 (z_bl_bt)

    // frame constants and pointer latches: z_aDDbT only
    int32_t button_mask;                   // 0 until the first frame begin, then 512
    int32_t frame_mouse_x, frame_mouse_y;  // pointer at the latest z_aDDbT
    int32_t prev_mouse_x, prev_mouse_y;    // pointer at the z_aDDbT before it
    int32_t menu_origin_x, menu_origin_y;  // menu bar origin: 1, 0
    int32_t menu_text_dx, menu_text_y;     // title text offsets: 10, 3

    // window slots: z_mado computes them; copied out by z_aDDbT
    int32_t win_x[WIN_SLOTS], win_y[WIN_SLOTS];          // frame's top-left (also z_get_bt_hx/hy)
    int32_t win_off_x[WIN_SLOTS], win_off_y[WIN_SLOTS];  // sum of all drops (z_mado)
    int32_t win_folded[WIN_SLOTS];                       // 1 = folded (z_mado, z_bl_mia)
    int32_t win_hot[WIN_SLOTS];                          // one-hot pointer owner (z_mado, z_bl_mib)
    int32_t win_grab[WIN_SLOTS];                         // grab begun, not yet dropped (z_mado)
    int32_t win_grab_x0[WIN_SLOTS], win_grab_y0[WIN_SLOTS];  // pointer at the grab (z_mado)
    int32_t win_drag_dx[WIN_SLOTS], win_drag_dy[WIN_SLOTS];  // pointer travel (z_sentaku)
    drag_pair win_drag[WIN_SLOTS];                       // outline drag flags (z_mado)
    int32_t snap_x[WIN_SLOTS], snap_y[WIN_SLOTS];        // positions at the latest press (z_sentakukuro)

    // the outline drag
    int32_t drag_active;       // set by z_mado, cleared by z_sentakukuro
    int32_t drag_win;          // slot whose drag began last (z_mado)
    int32_t drag_w, drag_h;    // that window's size (z_mado)
    int32_t outline_timer;     // erase countdown (z_sentakukuro)
    int32_t drag_erase_due;    // the countdown erases after a window drag (z_sentakukuro)

    // the menu bar: z_bUt, z_a_bUt, z_resetF_B
    int32_t menu_item_count[MENU_SLOTS];
    int32_t menu_open[MENU_SLOTS];
    int32_t menu_title_hot[MENU_SLOTS];
    int32_t menu_list_shown[MENU_SLOTS];                // cleared by z_aDDbT's erase
    int32_t menu_item_state[MENU_SLOTS][ITEM_SLOTS];    // 0 idle, 1 over, 2 chosen
    int32_t menu_item_armed[MENU_SLOTS];
    int32_t menu_any_open;                              // blocks fold, grab and drop

    // buttons, panels and colours
    int32_t toggle_state[TOGGLE_SLOTS];    // z_mado_button_o
    int32_t last_click;                    // tab buttons, z_mdbt01
    int32_t pad_x0, pad_y0, pad_x, pad_y;  // z_mdbt05
    int32_t theme;                         // z_mado_color; read by z_haiiro, z_haiiroi
};

extern ui_state_block ui_state;

// The copy-out layouts the frame begin writes, byte for byte.
static_assert(sizeof ui_state.menu_item_state == TESMOR_ITEM_STATE_BYTES);
static_assert(sizeof ui_state.win_x == TESMOR_WIN_ARRAY_BYTES);
static_assert(sizeof ui_state.win_drag == TESMOR_DRAG_PAIR_BYTES);

// A press is an event: each call that sees it acts once.
inline bool press_test() { return (ui_state.click_bits & ui_state.button_mask) != 0; }
inline bool hold_test() { return (ui_state.hold_bits & ui_state.button_mask) != 0; }

// The pointer strictly inside (left, top)-(right, bottom): every hot zone is
// tested this way, its bounds one pixel outside the pixels that count.
inline bool pointer_within(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    int32_t mx = ui_state.mouse_x, my = ui_state.mouse_y;
    return left < mx && top < my && mx < right && my < bottom;
}
// The pointer on a pixel of the box other than its edge pixels.
inline bool pointer_within(box b) { return pointer_within(b.x1, b.y1, b.x2, b.y2); }

// A slot, menu, item or toggle index a script passed, before it indexes a
// table: every such table has 16 entries.
static_assert(WIN_SLOTS == 16 && MENU_SLOTS == 16 && ITEM_SLOTS == 16 && TOGGLE_SLOTS == 16);
inline bool slot_ok(int32_t i) { return i >= 0 && i < WIN_SLOTS; }
