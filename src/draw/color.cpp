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
// (host.h), and, for what each reads, a GDI fill (the brush) or a text on
// the screen (the text colour and background mode, set before a text on
// either path, so that both set the DC alike). Direct fills read the
// pending colour. A painter whose call ends on the colour the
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
    uint32_t serial;     // the call it was set in
    uint32_t value;
    bool asked;     // by the script's own colour call: both are made anew
    bool text_set;  // the DC's text colour and background mode are set for it
    bool text_ok;   // and neither failed
} pending[PENDING_SLOTS];
bool colours_pending;  // any slot taken: the entries make them at the call's end (host.h)

static void free_slot(int k)
{
    pending[k].screen = nullptr;
    colours_pending = false;
    for (auto &p : pending) colours_pending |= p.screen != nullptr;
}

// The slot of the screen's colour set in this call, or -1. A slot of an
// earlier call (one a fault in the host's process broke off before its end)
// is dropped unmade: its record may be gone.
static int slot_of(const screen_ctx *screen)
{
    if (!screen) return -1;
    for (int k = 0; k < PENDING_SLOTS; k++) {
        if (!pending[k].screen) continue;
        if (pending[k].serial != call_serial)
            free_slot(k);
        else if (pending[k].screen == screen)
            return k;
    }
    return -1;
}

// The DC's text colour and background mode, as a text needs them.
static void set_text_state(int k)
{
    HDC dc = pending[k].screen->buffer_dc;
    pending[k].text_ok = SetBkMode(dc, TRANSPARENT) != 0;
    pending[k].text_ok &= SetTextColor(dc, pending[k].value) != CLR_INVALID;
    pending[k].text_set = true;
}

// What GDI fills with: the brush and the pen, unless the record holds the
// library's own of the colour and the script did not ask for them anew.
static void make_brush(int k)
{
    screen_ctx *screen = pending[k].screen;
    uint32_t value = pending[k].value;
    if (!pending[k].asked && brush_is(screen->fill_brush, screen->line_pen, value)) return;  // made already
    if (screen->fill_brush) {
        brush_deleted(screen->fill_brush);
        DeleteObject(screen->fill_brush);
    }
    screen->fill_brush = CreateSolidBrush(value);
    if (screen->line_pen) DeleteObject(screen->line_pen);
    screen->line_pen = CreatePen(PS_SOLID, 0, value);
    brush_made(screen->fill_brush, screen->line_pen, value);
}

// All of the colour, in the order a colour call used to make it.
static void make_colour(int k)
{
    if (!pending[k].text_set) set_text_state(k);
    make_brush(k);
    free_slot(k);
}

bool colour_pending(screen_ctx *screen, uint32_t *value)
{
    int k = slot_of(screen);
    if (k < 0) return false;
    *value = pending[k].value;
    return true;
}

void colour_for_fill(screen_ctx *screen)
{
    // Only the brush: the text colour waits for a text, as on the raster
    // path, so both paths set the DC's text colours alike.
    int k = slot_of(screen);
    if (k < 0) return;
    make_brush(k);
    if (pending[k].text_set)
        free_slot(k);
    else
        pending[k].asked = false;  // made now: the call's end sets the rest
}

bool colour_for_text(screen_ctx *screen)
{
    int k = slot_of(screen);
    if (k < 0) return true;
    if (!pending[k].text_set) set_text_state(k);
    return pending[k].text_ok;
}

void colours_commit_all()
{
    for (int k = 0; k < PENDING_SLOTS; k++)
        if (pending[k].screen) {
            if (pending[k].serial == call_serial)
                make_colour(k);
            else
                free_slot(k);  // broken off before its call's end: its record may be gone
        }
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
    int k = slot_of(screen);
    if (k < 0) {  // a new screen this call: a free slot, or the first made now to free it
        k = 0;
        while (k < PENDING_SLOTS && pending[k].screen) k++;
        if (k == PENDING_SLOTS) make_colour(k = 0);
    }
    pending[k] = {screen, call_serial, value, by == call_export, false, false};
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
