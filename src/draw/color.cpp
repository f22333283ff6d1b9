// Colours and themes. A colour call replaces the screen's current colour as a
// whole: cur_color, the text colour, fill_brush and line_pen, deleting the
// brush and pen it replaces, so a screen holds one of each at any time.
//
// Inside one call, only the last colour's brush and pen can ever be seen:
// the host looks at a record when the call returns or when the library
// calls back into it, and GDI reads the brush, the text colour and the
// background mode only in a FillRect or a TextOutA. So a colour call sets
// cur_color at once and leaves the rest pending: the brush, the pen, the
// text colour and the background mode are made and set at the first of the
// call's end (the entries of exports.cpp), a call back into the host
// (host.h) or a GDI fill or text on the screen (gdi.cpp). Direct writes
// read the pending colour. A painter whose call ends on the colour the
// record held before, in the library's own brush and pen, makes nothing at
// all; the script's own colour call (the call's export is the colour export
// itself) makes both anew, as it always did.
#include "draw/draw.h"
#include "draw/paint.h"
#include "state/ui_state.h"

#define PALETTE_FORM 0x01000000

// The screens with a colour not made yet: a call paints on one screen, two
// at most (a copy's source is not painted on).
constexpr int PENDING_SLOTS = 2;
static struct {
    screen_ctx *screen;  // null: free
    uint32_t value;
    bool asked;  // by the script's own colour call: both are made anew
} pending[PENDING_SLOTS];
extern "C" bool colours_pending;  // any slot taken: the entries make them at the call's end
bool colours_pending;

static void make_colour(int k)
{
    screen_ctx *screen = pending[k].screen;
    uint32_t value = pending[k].value;
    bool asked = pending[k].asked;
    pending[k].screen = nullptr;
    colours_pending = pending[0].screen || pending[1].screen;
    SetBkMode(screen->buffer_dc, TRANSPARENT);
    SetTextColor(screen->buffer_dc, value);
    if (!asked && brush_is(screen->fill_brush, screen->line_pen, value)) return;  // made already
    if (screen->fill_brush) {
        brush_deleted(screen->fill_brush);
        DeleteObject(screen->fill_brush);
    }
    screen->fill_brush = CreateSolidBrush(value);
    if (screen->line_pen) DeleteObject(screen->line_pen);
    screen->line_pen = CreatePen(PS_SOLID, 0, value);
    brush_made(screen->fill_brush, screen->line_pen, value);
}

bool colour_pending(screen_ctx *screen, uint32_t *value)
{
    for (auto &p : pending)
        if (p.screen == screen) {
            *value = p.value;
            return true;
        }
    return false;
}

void colour_commit(screen_ctx *screen)
{
    for (int k = 0; k < PENDING_SLOTS; k++)
        if (pending[k].screen == screen) make_colour(k);
}

extern "C" void colours_commit_all()
{
    for (int k = 0; k < PENDING_SLOTS; k++)
        if (pending[k].screen) make_colour(k);
}

// The colour of z_color(screen, r, g, b), set by the export `by`: asked by
// the script itself when that is the call's export.
static int32_t set_colour(screen_ctx *screen, int32_t r, int32_t g, int32_t b, const void *by)
{
    if (!screen) return 0;
    // r = -1 names a palette entry by the low 16 bits of g.
    uint32_t value = r == -1 ? PALETTE_FORM | ((uint32_t)g & 0xFFFFu)
                             : ((uint32_t)r & 0xFFu) | ((uint32_t)g & 0xFFu) << 8 | ((uint32_t)b & 0xFFu) << 16;
    screen->cur_color = (int32_t)value;
    int k = 0;
    while (k < PENDING_SLOTS && pending[k].screen != screen) k++;
    if (k == PENDING_SLOTS) {  // a new screen this call: a free slot, or the first made now to free it
        k = 0;
        while (k < PENDING_SLOTS && pending[k].screen) k++;
        if (k == PENDING_SLOTS) make_colour(k = 0);
    }
    pending[k].screen = screen;
    pending[k].value = value;
    pending[k].asked = by == call_export;
    colours_pending = true;
    return 0;
}

TESMOR_API z_color(screen_ctx *s, int32_t r, int32_t g, int32_t b) { return set_colour(s, r, g, b, (const void *)z_color); }

#define FIXED_COLOUR(name, r, g, b) \
    TESMOR_API name(screen_ctx *s, int32_t, int32_t, int32_t) { return set_colour(s, r, g, b, (const void *)name); }
FIXED_COLOUR(z_siroiro, 255, 255, 255)
FIXED_COLOUR(z_kuroiro, 0, 0, 0)
FIXED_COLOUR(z_haiiroii, 140, 140, 140)
FIXED_COLOUR(z_aoiro, 0, 0, 127)
FIXED_COLOUR(z_kiiroiro, 255, 255, 0)
FIXED_COLOUR(z_akairo, 255, 0, 0)
FIXED_COLOUR(z_midoriiro, 0, 255, 0)
FIXED_COLOUR(z_murasakiiro, 255, 0, 255)
#undef FIXED_COLOUR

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
static int32_t themed(screen_ctx *s, rgb theme_row::*which, const void *by)
{
    int32_t t = ui_state.theme;
    if (t < 0 || t >= THEME_COUNT) return 0;
    const rgb &c = themes[t].*which;
    return set_colour(s, c.r, c.g, c.b, by);
}

TESMOR_API z_haiiro(screen_ctx *s, int32_t, int32_t, int32_t) { return themed(s, &theme_row::light, (const void *)z_haiiro); }
TESMOR_API z_haiiroi(screen_ctx *s, int32_t, int32_t, int32_t) { return themed(s, &theme_row::dark, (const void *)z_haiiroi); }

// The new theme shows in whatever is painted afterwards; nothing is repainted.
TESMOR_API z_mado_color(int32_t, int32_t t, int32_t, int32_t)
{
    ui_state.theme = t;
    return 0;
}
