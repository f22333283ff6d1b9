// The panels of the sprite-animation editor: the mode tabs and the three
// status read-outs in window 4, and the drag pad over window 5.
//
// The tabs are window buttons that report a press through last_click; each
// has the face colours of its own theme. The status panels are black boxes
// with coloured labels at fixed client places. The pad reports how far the
// pointer has moved with the button held since the press inside it.
#include <cstdio>

#include "editor/panels.h"
#include "windows/windows.h"

constexpr int32_t TAB_PRESSED = 10;

// ---- the mode tabs ------------------------------------------------------------------------

// Tab k in its idle look, raised or sunken; pressed, the other face over it.
static void tab_face(screen_ctx *s, const char *text, int32_t k, int32_t tx, bool idle_sunken)
{
    if (ui_state.win_folded[EDITOR_WINDOW] != 0) return;
    box t = tab_box(k);
    button b = make_button(s, text, EDITOR_WINDOW, t.x1, t.y1, t.x2 - t.x1, t.y2 - t.y1, tx, 0);
    paint_face(b, idle_sunken);
    if (!pointer_on(b)) return;
    if (press_test()) {
        paint_face(b, !idle_sunken);
        ui_state.last_click = TAB_PRESSED;
    } else {
        ui_state.last_click = 0;
    }
}

// Tabs 1..3: label and its column from the face's corner.
struct tab {
    const char *text;
    int32_t tx;
};
static const tab tabs[] = {{"   edit", 2}, {"   anim", 2}, {"   out", 6}};

// The mode is 1..3 for the selected tab. Every tab is shown
// raised first; the selected one is then shown sunken over it. A press seen
// by the first pass selects its tab, and the second pass sees it again.
// The theme is 0 afterwards. No variable: nothing.
int32_t z_mdbt01_body(screen_ctx *s, int32_t *mode)
{
    if (!mode) return 0;

    auto take_press = [mode](int32_t k) {
        if (ui_state.last_click != TAB_PRESSED) return;
        ui_state.last_click = 0;
        *mode = k;
    };
    for (int32_t k = 1; k <= 3; k++) {
        const tab &t = tabs[k - 1];
        z_mado_color(0, k, 0, 0);
        tab_face(s, t.text, k, t.tx, false);
        take_press(k);
    }
    for (int32_t k = 1; k <= 3; k++) {
        const tab &t = tabs[k - 1];
        z_mado_color(0, k, 0, 0);
        if (*mode != k) continue;
        tab_face(s, t.text, k, t.tx, true);
        take_press(k);
    }
    z_mado_color(0, 0, 0, 0);
    return 0;
}

// ---- the status panels -------------------------------------------------------------------

// A read-out's black field at client (x, y), (w + 1) x (h + 1) pixels.
struct field {
    int32_t x, y, w, h;
};

template <size_t N>
static void fields(screen_ctx *s, const field (&list)[N])
{
    for (const field &f : list) win_fill(s, EDITOR_WINDOW, f.x, f.y, f.w, f.h);
}

static void label(screen_ctx *s, const char *format, int32_t value, int32_t x, int32_t y)
{
    char text[32];
    snprintf(text, sizeof text, format, (int)value);
    win_text(s, text, EDITOR_WINDOW, x, y);
}

static void text(screen_ctx *s, const char *t, int32_t x, int32_t y) { win_text(s, t, EDITOR_WINDOW, x, y); }

// Leaves yellow current.
int32_t z_mdbt02_body(screen_ctx *s, int32_t pattern, int32_t sprite, int32_t layer, int32_t point, int32_t on)
{
    static const field frame[] = {{0, 54, 63, 19}, {66, 54, 63, 19}, {132, 54, 63, 19}, {198, 54, 37, 19},
                                {238, 54, 63, 19}};
    z_kuroiro(s, 0, 0, 0);
    fields(s, frame);
    z_akairo(s, 0, 0, 0);
    label(s, "Patrn %d", pattern, 8, 58);
    z_kiiroiro(s, 0, 0, 0);
    label(s, "Sprite %d", sprite, 72, 58);
    label(s, "Layer %d", layer, 142, 58);
    label(s, "Pt %d", point, 200, 58);
    text(s, on ? "  O N" : "  OFF", 248, 58);
    return 0;
}

// Leaves black current.
int32_t z_mdbt03_body(screen_ctx *s, int32_t animation, int32_t loop, int32_t all, int32_t time, int32_t first_layer,
                      int32_t second_layer)
{
    static const field frame[] = {{0, 20, 63, 14},  {50, 36, 63, 14},  {90, 52, 63, 14},
                                {140, 68, 63, 14}, {190, 84, 63, 14}, {0, 78, 63, 19}};
    z_kuroiro(s, 0, 0, 0);
    fields(s, frame);
    z_akairo(s, 0, 0, 0);
    label(s, "AniNo %d", animation, 10, 22);
    z_kiiroiro(s, 0, 0, 0);
    text(s, loop ? "  Loop" : " Normal", 60, 38);
    z_midoriiro(s, 0, 0, 0);
    label(s, "All %d", all, 100, 54);
    z_murasakiiro(s, 0, 0, 0);
    label(s, "Time %d", time, 150, 70);
    z_akairo(s, 0, 0, 0);
    label(s, "Layer %d", first_layer, 200, 86);
    label(s, "Layer %d", second_layer, 10, 82);
    z_kuroiro(s, 0, 0, 0);
    return 0;
}

// Leaves purple current.
int32_t z_mdbt04_body(screen_ctx *s, int32_t all_animations, int32_t all_layers, int32_t layer, int32_t all_sprites,
                      int32_t first_layer)
{
    static const field frame[] = {{0, 24, 63, 14}, {40, 40, 63, 14}, {106, 40, 63, 14}, {172, 40, 63, 14},
                                {238, 40, 63, 14}};
    z_kuroiro(s, 0, 0, 0);
    fields(s, frame);
    z_akairo(s, 0, 0, 0);
    label(s, "Allani %d", all_animations, 10, 26);
    label(s, "AllLyr %d", all_layers, 50, 42);
    z_kiiroiro(s, 0, 0, 0);
    label(s, "Layer %d", layer, 116, 42);
    label(s, "Allsp %d", all_sprites, 182, 42);
    z_murasakiiro(s, 0, 0, 0);
    label(s, "FstLyr %d", first_layer, 248, 42);
    return 0;
}

// ---- the drag pad --------------------------------------------------------------------------

// dx and dy receive the travel from the latest
// press inside the pad to the latest held frame inside it. The pad covers
// client x 0..318 and y 1..319 of window 5, folded, covered or not, and
// paints nothing. A missing variable is skipped.
int32_t z_mdbt05_body(int32_t *dx, int32_t *dy)
{

    box pad = pad_box(ui_state.win_x[PAD_WINDOW], ui_state.win_y[PAD_WINDOW]);
    if (pointer_within(pad.x1 - 1, pad.y1 - 1, pad.x2 + 1, pad.y2 + 1)) {
        if (press_test()) ui_state.pad_x0 = ui_state.mouse_x, ui_state.pad_y0 = ui_state.mouse_y;
        if (hold_test()) ui_state.pad_x = ui_state.mouse_x, ui_state.pad_y = ui_state.mouse_y;
    }
    if (dx) *dx = ui_state.pad_x - ui_state.pad_x0;
    if (dy) *dy = ui_state.pad_y - ui_state.pad_y0;
    return 0;
}
