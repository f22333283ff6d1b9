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

TESMOR_API z_aDDbT(arg_stream *s, int32_t, int32_t, int32_t)
{
    if (!s) return 0;
    int32_t *dest[6];
    for (int32_t *&d : dest) d = s->get_var();
    if (int32_t err = pending_error(s)) return err;
    screen_ctx *screen = stream_screen(s);

    copy_out(dest[0], ui_state.menu_item_state, sizeof ui_state.menu_item_state);
    copy_out(dest[1], ui_state.win_x, sizeof ui_state.win_x);
    copy_out(dest[2], ui_state.win_y, sizeof ui_state.win_y);
    copy_out(dest[3], ui_state.win_folded, sizeof ui_state.win_folded);
    copy_out(dest[4], ui_state.win_hot, sizeof ui_state.win_hot);
    copy_out(dest[5], ui_state.win_drag, sizeof ui_state.win_drag);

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
