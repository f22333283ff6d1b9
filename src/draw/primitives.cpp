// Boxes, lines, outlines, pixels, dotted lines and frames, text and screen
// copies: the scripts' own primitives, and the shapes widgets are made of.
#include "draw/draw.h"

constexpr int32_t MAX_DOTS = 1024;

// Each coordinate steps by 2 until it reaches its end and then stays there;
// the line stops once both have arrived, so (x2, y2) itself is never painted.
void dotted_line(screen_ctx *screen, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    for (int32_t i = 0; i < MAX_DOTS; i++) {
        int32_t x = x1 + 2 * i, y = y1 + 2 * i;
        if (x >= x2 && y >= y2) return;
        if (x >= x2) x = x2;
        if (y >= y2) y = y2;
        fill_box(screen, x, y, x, y);
    }
}

int32_t z_boxf_body(screen_ctx *s, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    fill_box(s, x1, y1, x2, y2);
    return 0;
}

int32_t z_line_body(screen_ctx *s, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return z_boxf_body(s, x1, y1, x2, y2);
}

int32_t z_lline_body(screen_ctx *s, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    fill_box(s, x1, y1, x2, y1);           // top
    fill_box(s, x1, y2, x2, y2);           // bottom
    fill_box(s, x1, y1 + 1, x1, y2);  // left
    fill_box(s, x2, y1 + 1, x2, y2);  // right
    return 0;
}

// The single-line exports show what they painted at once in immediate mode.
TESMOR_API z_xline(screen_ctx *screen, int32_t x1, int32_t y, int32_t x2)
{
    if (!screen) return 0;
    fill_box(screen, x1, y, x2, y);
    flush_rect(screen, x1, y, x2 - x1 + 1, 1);
    return 0;
}

TESMOR_API z_yline(screen_ctx *screen, int32_t x, int32_t y1, int32_t y2)
{
    if (!screen) return 0;
    fill_box(screen, x, y1, x, y2);
    flush_rect(screen, x, y1, 1, y2 - y1 + 1);
    return 0;
}

// The blue top and left edge of a 64 x 25 box. The final flush is 63 x 24,
// one short each way: the edges were already shown by the line exports.
// The screen stays blue afterwards.
TESMOR_API drw_btn(screen_ctx *screen, int32_t x, int32_t y, int32_t)
{
    if (!screen) return 0;
    z_color(screen, 0, 0, 255);
    z_xline(screen, x, y, x + 63);
    z_yline(screen, x, y, y + 24);
    flush_rect(screen, x, y, 63, 24);
    return 0;
}

TESMOR_API z_pset(screen_ctx *screen, int32_t x, int32_t y, int32_t)
{
    if (!screen) return 0;
    fill_box(screen, x, y, x, y);
    return 0;
}

int32_t z_lo_line_body(screen_ctx *s, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    dotted_line(s, x1, y1, x2, y2);
    return 0;
}

// Four dotted rings, each one pixel further in: their dots interleave into a
// checkered band four pixels wide. The sides run one row past the ring's
// bottom so their last dot can land on it.
void dotted_frame4(screen_ctx *screen, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    for (int32_t i = 0; i < 4; i++) {
        int32_t l = x1 + i, t = y1 + i, r = x2 - i, b = y2 - i;
        dotted_line(screen, l, t, r, t);      // top
        dotted_line(screen, l, b, r, b);      // bottom
        dotted_line(screen, l, t, l, b + 1);  // left
        dotted_line(screen, r, t, r, b + 1);  // right
    }
}

int32_t z_lo_boxf_body(screen_ctx *s, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    dotted_frame4(s, x1, y1, x2, y2);
    return 0;
}

int32_t z_mes_body(screen_ctx *s, const char *text, int32_t x, int32_t y)
{
    draw_text(s, x, y, text);
    return 0;
}

// From the screen `offset` ids past the current one into the current screen.
// A source id that names no screen copies nothing.
int32_t z_gcopy_body(screen_ctx *s, screen_offset source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx,
                     int32_t dy)
{
    screen_ctx *src = source.screen();
    if (!src) return 0;
    blit_block(s, dx, dy, w, h, src, sx, sy);
    return 0;
}
