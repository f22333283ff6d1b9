// z_aDDbT, the frame begin: copy the previous frame's results out to the
// script, set the per-frame constants, latch the pointer, erase closed lists.
//
// Copy-out comes first, so what the frame begin itself sets shows in the
// script's arrays only one frame later.
#include <cstring>

#include "host/host.h"
#include "menu/menu.h"
#include "state/ui_state.h"

static void copy_out(int32_t *dest, const void *src, size_t bytes)
{
    if (dest) memcpy(dest, src, bytes);
}

// Runs whatever screen is current, and with none: the erase skips it.
int32_t z_aDDbT_body(screen_ctx *screen, int32_t *items, int32_t *xs, int32_t *ys, int32_t *folded, int32_t *hot,
                     int32_t *drags)
{
    copy_out(items, ui_state.menu_item_state, sizeof ui_state.menu_item_state);
    copy_out(xs, ui_state.win_x, sizeof ui_state.win_x);
    copy_out(ys, ui_state.win_y, sizeof ui_state.win_y);
    copy_out(folded, ui_state.win_folded, sizeof ui_state.win_folded);
    copy_out(hot, ui_state.win_hot, sizeof ui_state.win_hot);
    copy_out(drags, ui_state.win_drag, sizeof ui_state.win_drag);

    ui_state.menu_text_dx = 10;
    ui_state.menu_text_y = 3;
    ui_state.menu_origin_x = 1;
    ui_state.menu_origin_y = 0;
    ui_state.button_mask = BUTTON_BIT;

    // The drag outline is erased at the pointer of the previous frame begin.
    ui_state.prev_mouse_x = ui_state.frame_mouse_x;
    ui_state.prev_mouse_y = ui_state.frame_mouse_y;
    ui_state.frame_mouse_x = ui_state.mouse_x;
    ui_state.frame_mouse_y = ui_state.mouse_y;

    erase_closed_lists(screen);
    return 0;
}
