// Window-relative drawing: text, boxes, lines, outlines and screen copies at
// a window's client origin, read as the window stands at the time of the
// call, and nothing at all while it is folded. No clipping to the client
// area: content beyond it paints over whatever lies there.
//
// A window index outside 0..15 paints nothing and returns 0.
#include "windows/windows.h"

void win_fill(screen_ctx *s, int32_t i, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (ui_state.win_folded[i]) return;
    int32_t x1 = client_x(i) + x, y1 = client_y(i) + y;
    fill_box(s, x1, y1, x1 + w, y1 + h);
}

void win_text(screen_ctx *s, const char *text, int32_t i, int32_t x, int32_t y)
{
    if (ui_state.win_folded[i]) return;
    draw_text(s, client_x(i) + x, client_y(i) + y, text);
}

int32_t z_mado_mes_body(screen_ctx *s, const char *text, int32_t i, int32_t x, int32_t y)
{
    if (slot_ok(i)) win_text(s, text, i, x, y);
    return 0;
}

int32_t z_mado_boxf_body(screen_ctx *s, int32_t i, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (slot_ok(i)) win_fill(s, i, x, y, w, h);
    return 0;
}

// Two corners: the same fill as a box from the first corner with the span
// between them (wrapping sums make that exact).
int32_t z_mado_line_body(screen_ctx *s, int32_t i, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (slot_ok(i)) win_fill(s, i, x1, y1, x2 - x1, y2 - y1);
    return 0;
}

// The bottom edge starts one column right of the corner the left edge paints.
int32_t z_mado_lline_body(screen_ctx *s, int32_t i, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (!slot_ok(i) || ui_state.win_folded[i]) return 0;
    int32_t cx = client_x(i), cy = client_y(i);
    x1 = cx + x1, y1 = cy + y1, x2 = cx + x2, y2 = cy + y2;
    fill_box(s, x1, y1, x2, y1);      // top
    fill_box(s, x1 + 1, y2, x2, y2);  // bottom
    fill_box(s, x1, y1 + 1, x1, y2);  // left
    fill_box(s, x2, y1 + 1, x2, y2);  // right
    return 0;
}

// The source block is in its own screen's coordinates; only the destination
// is window-relative. The source screen is taken before the fold test.
int32_t z_mado_gcopy_body(screen_ctx *s, int32_t i, screen_offset source, int32_t sx, int32_t sy, int32_t w,
                          int32_t h, int32_t dx, int32_t dy)
{
    if (!slot_ok(i)) return 0;
    screen_ctx *src = source.screen();
    if (ui_state.win_folded[i] || !src) return 0;
    blit_block(s, client_x(i) + dx, client_y(i) + dy, w, h, src, sx, sy);
    return 0;
}
