// The frame's input (z_mouse, z_bl_bt), the no-op z_las, and the array-sync
// exports that copy a script array back into a window table.
#include <cstring>

#include "host/host.h"
#include "state/ui_state.h"

TESMOR_API z_mouse(int32_t x, int32_t y, int32_t width, int32_t height)
{
    ui_state.mouse_x = x;
    ui_state.mouse_y = y;
    ui_state.screen_w = width;
    ui_state.screen_h = height;
    return 0;
}

TESMOR_API z_bl_bt(int32_t buttons, int32_t held, int32_t, int32_t)
{
    ui_state.click_bits = buttons;
    ui_state.hold_flag = held;
    ui_state.hold_bits = held << 9;  // bits pushed out past bit 31 are lost
    return 0;
}

TESMOR_API z_las(int32_t, int32_t, int32_t, int32_t)
{
    return 0;
}

// Each sync export overwrites all 16 entries of its table from the 64 bytes
// at the variable's data. A missing variable or data pointer copies nothing.
static int32_t sync_in(int32_t (&table)[WIN_SLOTS], const var_desc *var)
{
    if (var && var->value_ptr) memcpy(table, var->value_ptr, sizeof table);
    return 0;
}

TESMOR_API z_get_bt_hx(var_desc *var, int32_t, int32_t, int32_t) { return sync_in(ui_state.win_x, var); }
TESMOR_API z_get_bt_hy(var_desc *var, int32_t, int32_t, int32_t) { return sync_in(ui_state.win_y, var); }
TESMOR_API z_bl_mia(var_desc *var, int32_t, int32_t, int32_t) { return sync_in(ui_state.win_folded, var); }
TESMOR_API z_bl_mib(var_desc *var, int32_t, int32_t, int32_t) { return sync_in(ui_state.win_hot, var); }
