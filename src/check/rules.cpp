// The rules that look at a call alone: its indexes, its null records,
// variables and pointers, its theme, a copy's block, and the layout of the
// screens a direct pixel export writes. Each rule is a row of CHECK_RULES
// (rules.h); whether a record is of the kind its export takes is asked
// before the call, in records.cpp.
#include "check/rules.h"

#include "check/findings.h"
#include "check/relay.h"
#include "draw/screen_rules.h"
#include "state/ui_state.h"

// Every argument a rule below reads by its place is what the rule takes it for.
static_assert(kinds_at(EX_drawgcopy, 1, "xyiixy") && kinds_at(EX_drawgcopyb, 1, "xyiixy"),
              "check_this_call: a copy's sx, sy, w, h, dx and dy");
static_assert(kinds_at(EX_z_mado_color, 1, "k"), "check_this_call: the theme");

// What an index names, by its letter; null for an index that names no slot.
static const char *slot_named(char letter)
{
    switch (letter) {
    case 'w': return "window slot";
    case 'u': return "menu";
    case 'j': return "item";
    case 'g': return "toggle slot";
    default: return nullptr;
    }
}

// The place of a direct export's argument of the kind `letter`, or -1.
static int direct_place(export_id id, char letter)
{
    if (stream_form[id]) return -1;
    for (int k = 0; k < 4; k++)
        if (export_args[id][k] == letter) return k;
    return -1;
}

// A block of w x h at (x, y) that shares no pixel with a screen.
static bool outside(const screen_ctx *s, int32_t x, int32_t y, int32_t w, int32_t h)
{
    int64_t x1 = (int64_t)x + w, y1 = (int64_t)y + h;
    return x1 <= 0 || y1 <= 0 || x >= s->size_x || y >= s->size_y;
}

// Screen k that a direct pixel export was handed (0 the current one, 1 the
// source): its pixels laid out otherwise than the export writes them.
static void check_layout(int k)
{
    const char *which = k ? "source" : "current";
    const screen_ctx *s = watched.screens[k];
    pixel_rows r = pixel_rows_of(s);
    switch (r.layout) {
    case PIXELS_OTHER_SIZE:
        finding(SCREEN_LAYOUT, k, {}, "the %s screen is %ld x %ld by its record, and its bitmap %ld x %ld", which,
                (long)s->size_x, (long)s->size_y, (long)r.w, (long)r.h);
        break;
    case PIXELS_NOT_24_BITS:
        finding(SCREEN_LAYOUT, k, {}, "the %s screen's bitmap has %ld bits a pixel, not 24", which, (long)r.bits);
        break;
    case PIXELS_PADDED:
        finding(SCREEN_LAYOUT, k, {}, "the %s screen's rows are padded to %ld bytes, not 3 x %ld = %ld", which,
                (long)r.stride, (long)s->size_x, 3L * s->size_x);
        break;
    case PIXELS_TOP_DOWN: finding(SCREEN_LAYOUT, k, {}, "the %s screen's rows run top-down", which); break;
    default: break;
    }
}

// The rules that look at a call alone, made before its effect on the
// frame order is noted.
void check_this_call(int32_t error)
{
    export_id id = watched.id;

    for (int k = 0; export_args[id][k]; k++)
        if (const char *what = slot_named(export_args[id][k]); what && !slot_ok(arg_at(k)))
            finding(INDEX_RANGE, 0, {}, "the %s %ld is outside 0..15", what, (long)arg_at(k));

    int screen_at = direct_place(id, 'S');
    if (screen_at >= 0 && !watched.args[screen_at]) finding(NULL_SCREEN, 0, {}, "the screen record is null");
    if (stream_form[id] && !error && watched.args[0]) {
        if (watched.n_screens >= 1 && !watched.screens[0])
            finding(NO_SCREEN, 0, {}, "the current screen id %ld names no screen", (long)watched.screen_ids[0]);
        if (watched.n_screens >= 2 && !watched.screens[1]) {
            // The current screen is taken first, the source by its offset from it.
            int32_t current = watched.screen_ids[0], source = watched.screen_ids[1];
            finding(NO_SOURCE, 0, {(long)current}, "the source screen id %ld, the current screen %ld plus the offset "
                    "%ld, names no screen", (long)source, (long)current, (long)(source - current));
        }
    }
    for (int k = 0; k < watched.n; k++)
        if (watched.f[k].kind == 'v' && !watched.f[k].value)
            finding(NULL_VARIABLE, k, {}, "argument %d is a null variable", k + 1);
    if (int k = direct_place(id, 'V'); k >= 0) {
        const var_desc *v = (const var_desc *)(intptr_t)watched.args[k];
        if (!v || !v->value_ptr) finding(NULL_VARIABLE, 0, {}, "the variable %s", v ? "has no data" : "is null");
    }
    if (int k = direct_place(id, 'P'); k >= 0 && !watched.args[k]) finding(NULL_RESULT, 0, {}, "the result pointer is null");
    if (int k = direct_place(id, 'B'); k >= 0 && !watched.args[k]) finding(NULL_BUFFER, 0, {}, "the text buffer is null");

    if (id == EX_z_mado_color && (watched.args[1] < 0 || watched.args[1] > 3))
        finding(THEME_RANGE, 0, {}, "the theme %ld is outside 0..3", (long)watched.args[1]);

    if ((id == EX_drawgcopy || id == EX_drawgcopyb) && !error && watched.args[0]) {
        int32_t sx = int_arg(1), sy = int_arg(2), w = int_arg(3), h = int_arg(4), dx = int_arg(5), dy = int_arg(6);
        if (w <= 0 || h <= 0)
            finding(EMPTY_COPY, 0, {}, "the block is %ld x %ld", (long)w, (long)h);
        else if (watched.n_screens >= 2 && watched.screens[0] && watched.screens[1] &&
                 (outside(watched.screens[1], sx, sy, w, h) || outside(watched.screens[0], dx, dy, w, h)))
            finding(EMPTY_COPY, 0, {}, "the block lies wholly outside the %s screen",
                    outside(watched.screens[1], sx, sy, w, h) ? "source" : "current");
    }
    if ((id == EX_z_linea || id == EX_drawgcopy || id == EX_drawgcopyb) && !error && watched.args[0])
        for (int k = 0; k < watched.n_screens; k++)
            if (watched.screens[k] && (k == 0 || watched.screens[1] != watched.screens[0])) check_layout(k);
}
