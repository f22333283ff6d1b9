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
    int32_t x1 = wadd(client_x(i), x), y1 = wadd(client_y(i), y);
    fill_box(s, x1, y1, wadd(x1, w), wadd(y1, h));
}

void win_text(screen_ctx *s, const char *text, int32_t i, int32_t x, int32_t y)
{
    if (ui_state.win_folded[i]) return;
    draw_text(s, wadd(client_x(i), x), wadd(client_y(i), y), text);
}

TESMOR_API z_mado_mes(arg_stream *s, int32_t, int32_t, int32_t)
{
    if (!s) return 0;
    const char *text = s->get_str();
    int32_t a[3];  // i, x, y
    stream_call c = stream_ints(s, a, 3);
    if (!c.go || !slot_ok(a[0])) return c.result;
    win_text(c.screen, text, a[0], a[1], a[2]);
    return 0;
}

TESMOR_API z_mado_boxf(arg_stream *s, int32_t, int32_t, int32_t)
{
    int32_t a[5];  // i, x, y, w, h
    stream_call c = stream_ints(s, a, 5);
    if (!c.go || !slot_ok(a[0])) return c.result;
    win_fill(c.screen, a[0], a[1], a[2], a[3], a[4]);
    return 0;
}

// Two corners: the same fill as a box from the first corner with the span
// between them (wrapping sums make that exact).
TESMOR_API z_mado_line(arg_stream *s, int32_t, int32_t, int32_t)
{
    int32_t a[5];  // i, x1, y1, x2, y2
    stream_call c = stream_ints(s, a, 5);
    if (!c.go || !slot_ok(a[0])) return c.result;
    win_fill(c.screen, a[0], a[1], a[2], wsub(a[3], a[1]), wsub(a[4], a[2]));
    return 0;
}

// The bottom edge starts one column right of the corner the left edge paints.
TESMOR_API z_mado_lline(arg_stream *s, int32_t, int32_t, int32_t)
{
    int32_t a[5];  // i, x1, y1, x2, y2
    stream_call c = stream_ints(s, a, 5);
    int32_t i = a[0];
    if (!c.go || !slot_ok(i)) return c.result;
    if (ui_state.win_folded[i]) return 0;
    int32_t cx = client_x(i), cy = client_y(i);
    int32_t x1 = wadd(cx, a[1]), y1 = wadd(cy, a[2]), x2 = wadd(cx, a[3]), y2 = wadd(cy, a[4]);
    fill_box(c.screen, x1, y1, x2, y1);                      // top
    fill_box(c.screen, wadd(x1, 1), y2, x2, y2);             // bottom
    fill_box(c.screen, x1, wadd(y1, 1), x1, y2);             // left
    fill_box(c.screen, x2, wadd(y1, 1), x2, y2);             // right
    return 0;
}

// The source block is in its own screen's coordinates; only the destination
// is window-relative. The source screen is taken before the fold test.
TESMOR_API z_mado_gcopy(arg_stream *s, int32_t, int32_t, int32_t)
{
    int32_t a[8];  // i, src_offset, sx, sy, w, h, dx, dy
    stream_call c = stream_ints(s, a, 8);
    int32_t i = a[0];
    if (!c.go || !slot_ok(i)) return c.result;
    screen_ctx *src = stream_screen(s, a[1]);
    if (ui_state.win_folded[i] || !src) return 0;
    blit_block(c.screen, wadd(client_x(i), a[6]), wadd(client_y(i), a[7]), a[4], a[5], src, a[2], a[3]);
    return 0;
}
