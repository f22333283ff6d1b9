// Colours and themes. A colour call replaces the screen's current colour as a
// whole: cur_color, the text colour, fill_brush and line_pen, deleting the
// brush and pen it replaces, so a screen holds one of each at any time.
#include "draw/draw.h"
#include "draw/paint.h"
#include "state/ui_state.h"

#define PALETTE_FORM 0x01000000

TESMOR_API z_color(screen_ctx *screen, int32_t r, int32_t g, int32_t b)
{
    if (!screen) return 0;
    // r = -1 names a palette entry by the low 16 bits of g.
    uint32_t value = r == -1 ? PALETTE_FORM | ((uint32_t)g & 0xFFFFu)
                             : ((uint32_t)r & 0xFFu) | ((uint32_t)g & 0xFFu) << 8 | ((uint32_t)b & 0xFFu) << 16;
    screen->cur_color = (int32_t)value;
    SetBkMode(screen->buffer_dc, TRANSPARENT);
    SetTextColor(screen->buffer_dc, value);
    if (screen->fill_brush) {
        brush_deleted(screen->fill_brush);
        DeleteObject(screen->fill_brush);
    }
    screen->fill_brush = CreateSolidBrush(value);
    brush_made(screen->fill_brush, value);
    if (screen->line_pen) DeleteObject(screen->line_pen);
    screen->line_pen = CreatePen(PS_SOLID, 0, value);
    return 0;
}

TESMOR_API z_siroiro(screen_ctx *s, int32_t, int32_t, int32_t) { return z_color(s, 255, 255, 255); }
TESMOR_API z_kuroiro(screen_ctx *s, int32_t, int32_t, int32_t) { return z_color(s, 0, 0, 0); }
TESMOR_API z_haiiroii(screen_ctx *s, int32_t, int32_t, int32_t) { return z_color(s, 140, 140, 140); }
TESMOR_API z_aoiro(screen_ctx *s, int32_t, int32_t, int32_t) { return z_color(s, 0, 0, 127); }
TESMOR_API z_kiiroiro(screen_ctx *s, int32_t, int32_t, int32_t) { return z_color(s, 255, 255, 0); }
TESMOR_API z_akairo(screen_ctx *s, int32_t, int32_t, int32_t) { return z_color(s, 255, 0, 0); }
TESMOR_API z_midoriiro(screen_ctx *s, int32_t, int32_t, int32_t) { return z_color(s, 0, 255, 0); }
TESMOR_API z_murasakiiro(screen_ctx *s, int32_t, int32_t, int32_t) { return z_color(s, 255, 0, 255); }

struct rgb {
    int32_t r, g, b;
};

struct theme_row {
    rgb light;  // z_haiiro: faces
    rgb dark;   // z_haiiroi: shadows
};

static const theme_row themes[] = {
    {{191, 191, 191}, {127, 127, 127}},  // 0 grey, the theme at load
    {{138, 204, 255}, {4, 102, 200}},    // 1 blue
    {{255, 138, 138}, {200, 4, 4}},      // 2 red
    {{255, 255, 138}, {200, 200, 4}},    // 3 yellow
};
constexpr int32_t THEME_COUNT = sizeof themes / sizeof themes[0];

// An unknown theme selects no colour at all: the screen keeps the one it has,
// which scripts see as panels painted in whatever colour came before.
static int32_t themed(screen_ctx *s, rgb theme_row::*which)
{
    int32_t t = ui_state.theme;
    if (t < 0 || t >= THEME_COUNT) return 0;
    const rgb &c = themes[t].*which;
    return z_color(s, c.r, c.g, c.b);
}

TESMOR_API z_haiiro(screen_ctx *s, int32_t, int32_t, int32_t) { return themed(s, &theme_row::light); }
TESMOR_API z_haiiroi(screen_ctx *s, int32_t, int32_t, int32_t) { return themed(s, &theme_row::dark); }

// The new theme shows in whatever is painted afterwards; nothing is repainted.
TESMOR_API z_mado_color(int32_t, int32_t t, int32_t, int32_t)
{
    ui_state.theme = t;
    return 0;
}
