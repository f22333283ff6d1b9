// The checks for script authors: where findings go, how a call is watched,
// the frame order as the calls show it, and the rules, in one table.
//
// A finding is one line:
//   tesmor: frame F, call C: export(arguments): ID what is wrong; what the library did instead; the fix
// F counts z_aDDbT calls (0 before the first), C the calls since the latest
// one (z_aDDbT is call 1 of its frame): the input sent before a z_aDDbT is
// counted in the frame before the one it feeds. A finding met again at the same
// export and index is reported once, then summed up at most once a second
// or once in 60 frames. Nothing is allocated: the text is formatted into a
// static buffer, repeats are counted in a fixed table.
#include "check/check.h"

#include <cstdio>
#include <cstring>

#include "draw/screen_rules.h"
#include "editor/panels.h"
#include "inspect/inspect.h"
#include "state/ui_state.h"

// The relay is on for the checks and for the inspector; findings are made
// only for the checks.
bool checks_on;
static bool findings_on;

// ---- where findings go --------------------------------------------------------------------

static HANDLE out_file = INVALID_HANDLE_VALUE;  // else OutputDebugStringA
static char line[768];

static void emit(const char *text)
{
    if (inspect_on) inspect_finding(text);
    if (out_file != INVALID_HANDLE_VALUE) {
        DWORD n = 0;
        WriteFile(out_file, text, (DWORD)strlen(text), &n, nullptr);
    } else {
        OutputDebugStringA(text);
    }
}

void check_load()
{
    char value[MAX_PATH] = "";
    checks_on = inspect_on;
    DWORD n = GetEnvironmentVariableA("TESMOR_CHECK", value, sizeof value);
    // Unset, empty or 0: off. 0 is how a script's launcher says "no checks".
    if (n == 0 || n >= sizeof value || strcmp(value, "0") == 0) return;
    checks_on = findings_on = true;
    if (strcmp(value, "1") == 0) return;
    out_file = CreateFileA(value, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out_file == INVALID_HANDLE_VALUE) {
        snprintf(line, sizeof line, "tesmor: checks: cannot open %s (error %lu); findings go to the debug output\n",
                 value, GetLastError());
        emit(line);
    }
}

void check_unload()
{
    if (out_file != INVALID_HANDLE_VALUE) CloseHandle(out_file);
    out_file = INVALID_HANDLE_VALUE;
}

// ---- the call being watched ------------------------------------------------------------------
// A stream call runs on a copy of the host's record whose fetch operations
// go to the host's own and note what they handed out.

static const char *const export_names[] = {
#define TESMOR_EXPORT_NAME_(name, form) #name,
    TESMOR_EXPORTS(TESMOR_EXPORT_NAME_)
#undef TESMOR_EXPORT_NAME_
};
static constexpr bool stream_form[] = {
#define DIRECT false
#define STREAM true
#define TESMOR_EXPORT_FORM_(name, form) form,
    TESMOR_EXPORTS(TESMOR_EXPORT_FORM_)
#undef TESMOR_EXPORT_FORM_
#undef DIRECT
#undef STREAM
};
static_assert(sizeof export_names / sizeof *export_names == EXPORT_COUNT);

constexpr int MAX_FETCHED = 12;
struct fetched {
    char kind;  // 'i' int, 't' text, 'v' variable
    int32_t value;
    const char *text;
};

static struct {
    export_id id;
    int32_t args[4];  // as the host passed them
    bool refused;     // its record was not what the export takes: the call was not made
    arg_stream *host_record;
    fetched f[MAX_FETCHED];
    int n;
    int ints[MAX_FETCHED];  // index into f of each int, in order
    int n_ints;
    screen_ctx *screens[2];  // what get_screen handed out: the current screen, a source
    int32_t screen_ids[2];
    int n_screens;
} watched;

static arg_stream relay;

// The screen records get_screen handed out, with the id they were asked by:
// a direct export is given the record alone, and the host knows it by its id.
static struct {
    screen_ctx *s;
    int32_t id;
} known_screens[8];
static int next_known;

static void learn_screen(screen_ctx *s, int32_t id)
{
    if (!s) return;
    int free_slot = -1;
    for (int k = 0; k < 8; k++) {
        auto &e = known_screens[k];
        if (e.s == s) {
            e.id = id;
            return;
        }
        if (!e.s && free_slot < 0) free_slot = k;
    }
    if (free_slot < 0) free_slot = next_known++ % 8;  // full: the oldest gives way
    known_screens[free_slot] = {s, id};
}

// Whether the record is one get_screen handed out, and by which id.
static bool screen_id_of(int32_t record, int32_t &id)
{
    for (const auto &e : known_screens)
        if (e.s && (int32_t)(intptr_t)e.s == record) return id = e.id, true;
    return false;
}

static void note(char kind, int32_t value, const char *text)
{
    if (watched.n == MAX_FETCHED) return;
    if (kind == 'i') watched.ints[watched.n_ints++] = watched.n;
    watched.f[watched.n++] = {kind, value, text};
}

static int32_t __cdecl relay_int(int32_t zero)
{
    int32_t v = watched.host_record->get_int(zero);
    note('i', v, nullptr);
    return v;
}
static const char *__cdecl relay_str()
{
    const char *s = watched.host_record->get_str();
    note('t', 0, s);
    return s;
}
static int32_t *__cdecl relay_var()
{
    int32_t *v = watched.host_record->get_var();
    note('v', v ? 1 : 0, nullptr);
    return v;
}
static screen_ctx *__cdecl relay_screen(int32_t id)
{
    screen_ctx *s = watched.host_record->get_screen(id);
    learn_screen(s, id);
    if (watched.n_screens < 2) watched.screens[watched.n_screens] = s, watched.screen_ids[watched.n_screens++] = id;
    return s;
}

static int32_t int_arg(int k) { return k < watched.n_ints ? watched.f[watched.ints[k]].value : 0; }

// The arguments as the script passed them; a screen record by the id the
// host gave it in a stream call, or else by its address.
static int describe_args(char *out, size_t size)
{
    int w = 0;
    auto put = [&](const char *fmt, auto... v) {
        if (w < (int)size) w += snprintf(out + w, size - (size_t)w, fmt, v...);
    };
    if (!stream_form[watched.id]) {
        for (int k = 0; k < 4; k++) {
            int32_t id = 0;
            if (k) put(", ");
            if (export_args[watched.id][k] == 'S' && watched.args[k]) {
                if (screen_id_of(watched.args[k], id)) put("screen %ld", (long)id);
                else put("screen 0x%08lx", (unsigned long)(uint32_t)watched.args[k]);
            } else {
                put("%ld", (long)watched.args[k]);
            }
        }
        return w;
    }
    if (watched.refused) {
        // Nothing was fetched: the record itself, as a screen if it is one.
        int32_t id = 0;
        if (screen_id_of(watched.args[0], id)) put("screen %ld", (long)id);
        else put("record 0x%08lx", (unsigned long)(uint32_t)watched.args[0]);
        return w;
    }
    for (int k = 0; k < watched.n; k++) {
        const fetched &f = watched.f[k];
        if (k) put(", ");
        if (f.kind == 'i') put("%ld", (long)f.value);
        else if (f.kind == 'v') put(f.value ? "var" : "null var");
        else if (!f.text) put("null text");
        else put("\"%.24s%s\"", f.text, strlen(f.text) > 24 ? "..." : "");
    }
    return w;
}

// ---- the frame order, as the calls show it ----------------------------------------------------

// An input call made after z_aDDbT, before the frame's z_sentaku: it was
// mid-frame if a z_sentaku follows, and the next frame's input if the frame
// ends without one. It is reported when that is known.
struct held_input {
    export_id id;
    int32_t args[4];
    int32_t call;
};

static struct {
    int32_t frame, call;
    bool begun;                      // a z_aDDbT has run
    bool anything;                   // a call other than z_aDDbT did something since the latest z_aDDbT
    bool mouse, buttons;             // z_mouse, z_bl_bt since the latest z_aDDbT (or its z_sentaku)
    bool erased, outlined;           // z_sentakukuro, z_sentaku in this frame
    bool window_painted;             // z_mado or z_demdy04a in this frame
    uint32_t mado, titles, toggles;  // a bit a slot: z_mado, z_bUt, z_mado_button_o in this frame
    int32_t items_given[MENU_SLOTS];  // the count each title was given
    bool drag_pending;               // at this frame's begin: a drag or a dropped window's erase to come
    bool drop_due;                   // a drag was seen, and its erase has not come yet
    bool last_press_held;            // the latest z_bl_bt sent the press with the button held
    int32_t chosen_at[MENU_SLOTS][ITEM_SLOTS];  // the frame an item was first seen chosen, + 1
    held_input held[4];              // input calls of this frame with no z_sentaku yet
    int n_held;
    uint32_t placed_before;          // a bit a slot: z_mado in the frame before this one
    int32_t reported_x[WIN_SLOTS], reported_y[WIN_SLOTS];  // xs and ys as this frame's z_aDDbT wrote them
    int32_t fed_at[WIN_SLOTS];       // the frame a window was last placed at its reported place
    int32_t fed_dx[WIN_SLOTS], fed_dy[WIN_SLOTS];  // and how far it walked then
} frame_order;

// ---- repeats ------------------------------------------------------------------------------------

struct repeat {
    uint32_t key;  // rule, export and index
    int32_t count;  // met since it was last reported
    int32_t frame;
    DWORD tick;
};
static repeat repeats[128];

// Whether to report now; `more` is how many went unreported before it.
static bool report_now(uint32_t key, int32_t &more)
{
    DWORD tick = GetTickCount();
    repeat *free_slot = nullptr;
    for (repeat &r : repeats) {
        if (r.key == key) {
            r.count++;
            if (frame_order.frame - r.frame < 60 && tick - r.tick < 1000) return false;
            more = r.count - 1;
            r = {key, 0, frame_order.frame, tick};
            return true;
        }
        if (!r.key && !free_slot) free_slot = &r;
    }
    if (!free_slot) free_slot = &repeats[key % 128];  // full: the newest takes a place
    *free_slot = {key, 0, frame_order.frame, tick};
    more = 0;
    return true;
}

// ---- the rules ------------------------------------------------------------------------------------

enum rule_id {
    INDEX_RANGE, NULL_SCREEN, NO_SCREEN, NO_SOURCE, NULL_VARIABLE, NULL_RESULT, NULL_BUFFER,
    BEFORE_FIRST_FRAME, NO_FRAME_BEGIN, POINTER_MID_FRAME, ERASE_TOO_LATE, WINDOW_AFTER_OUTLINE,
    DRAG_CALLS_MISSING, CONTENT_BEFORE_WINDOW, ITEM_BEFORE_TITLE, ITEM_PAST_COUNT, CALLED_TWICE,
    PRESS_REPEATED, CHOICE_NOT_CLEARED, THEME_RANGE, EMPTY_COPY, OUTLINE_MISSING, FRAME_BEGUN_TWICE,
    TOGGLE_SHARED, HELD_CARRIES_PRESS, POSITION_FED_BACK, NOT_A_SCREEN, NOT_AN_ARG_STREAM, SCREEN_LAYOUT,
    RULE_COUNT
};

// Each rule: its ID, what the library does instead, and the fix. A fix is
// a format of up to three longs, the numbers the finding hands it.
static const struct {
    const char *id;
    const char *instead;
    const char *fix;
} rules[] = {
    {"index-range", "the call painted nothing, changed nothing and returned 0", "pass an index from 0 to 15"},
    {"null-screen", "the call painted nothing and returned 0", "pass the screen record the host gives"},
    {"no-screen", "the call painted nothing and returned 0", "make the current screen one the host has"},
    {"no-source", "nothing was copied", "the offset counts from the current screen: for screen S write S - %ld"},
    {"null-variable", "nothing was read from or written to it", "pass an array the script has made"},
    {"null-result", "nothing was written", "pass a pointer to an int"},
    {"null-buffer", "the title was not copied", "pass a buffer of at least 260 bytes"},
    {"before-first-frame", "nothing reacts to the pointer until the first z_aDDbT",
     "call z_mouse, z_bl_bt and z_aDDbT before the first window"},
    {"no-frame-begin", "the earlier input was overwritten, unseen", "call z_aDDbT once in each frame, after its input"},
    {"pointer-mid-frame", "the outline's erase next frame misses where z_sentaku drew it",
     "send z_mouse and z_bl_bt before z_aDDbT, or after z_sentaku"},
    {"erase-too-late", "the erase painted over the windows already painted in this frame",
     "call z_sentakukuro right after z_aDDbT, before the first window"},
    {"window-after-outline", "the window covers the drag outline", "paint every window before z_sentaku"},
    {"drag-calls-missing", "the outline or the dragged window's old place was left on the screen",
     "call z_sentakukuro in every frame, right after z_aDDbT"},
    {"content-before-window", "it was placed where the window stood last frame",
     "paint it after window %ld's z_mado"},
    {"item-before-title", "the title's open list is painted over it", "call z_bUt for title %ld before its items"},
    {"item-past-count", "the item was handled outside the list the title painted",
     "give title %ld a count of %ld or more in its z_bUt"},
    {"called-twice", "both calls ran", "give each window and each title one call a frame"},
    {"press-repeated", "the press counted again",
     "send 512 only in the frame the button goes down, and z_bl_bt(0, 1) while it stays down"},
    {"choice-not-cleared", "the item stays chosen", "call z_resetF_B(%ld, %ld) when the script acts on the choice"},
    {"theme-range", "z_haiiro and z_haiiroi set no colour; panels keep the colour before them",
     "pass a theme from 0 to 3"},
    {"empty-copy", "nothing was copied", "give the block a size above 0 and a place on both screens"},
    {"outline-missing", "no drag outline was drawn in it, and a drop moves the window only by the travel the latest "
                        "z_sentaku kept",
     "call z_sentaku in every frame, after the last window"},
    {"frame-begun-twice", "the pointer of the frame before was dropped: the erase of its outline goes by this frame's "
                          "pointer and misses the outline once the pointer moved",
     "call z_aDDbT once a frame"},
    {"toggle-shared", "the toggles share one state: a click on either turns on both faces",
     "give each toggle a slot of its own"},
    {"held-carries-press", "the held value is read by its lowest bit alone: this 512 never counts as a press, and "
                           "no button can be clicked by it",
     "z_bl_bt(512, 1) in the frame the button goes down, z_bl_bt(0, 1) while it stays down, z_bl_bt(0, 0) when it "
     "is up"},
    {"position-fed-back", "the window walks by that step in every frame",
     "pass the same x and y in every frame: the library adds the drops itself"},
    {"not-a-screen", "the call did nothing and returned 0",
     "pass the screen_ctx whose buffer_dc holds the screen's bitmap; an arg_stream goes only to a stream export"},
    {"not-an-arg-stream", "nothing was fetched; the call did nothing and returned 0",
     "pass the arg_stream, with all four fetch operations, to a stream export; a screen record goes only to a "
     "direct export"},
    {"screen-layout", "its pixels were taken for bottom-up 24-bit rows of 3 x size_x bytes: what was written or "
                      "read is not where GDI shows it",
     "make the screen a DIB section of size_x by size_y, 24 bits, a positive height and a width that is a multiple "
     "of 4; or paint it with z_line, z_boxf and z_gcopy, which go through GDI"},
};
static_assert(sizeof rules / sizeof *rules == RULE_COUNT);

// The numbers a rule's fix is given.
struct nums {
    long a = 0, b = 0, c = 0;
};

template <typename... T>
static void finding(rule_id rule, int32_t index, nums fix, const char *fmt, T... v)
{
    int32_t more = 0;
    uint32_t key = 1u + (uint32_t)rule * 65536u + (uint32_t)watched.id * 256u + ((uint32_t)index & 0xFFu);
    if (!report_now(key, more)) return;
    int w = snprintf(line, sizeof line, "tesmor: frame %ld, call %ld: %s(", (long)frame_order.frame, (long)frame_order.call,
                     export_names[watched.id]);
    w += describe_args(line + w, sizeof line - (size_t)w);
    w += snprintf(line + w, sizeof line - (size_t)w, "): %s ", rules[rule].id);
    if (w < (int)sizeof line) w += snprintf(line + w, sizeof line - (size_t)w, fmt, v...);
    if (w < (int)sizeof line) w += snprintf(line + w, sizeof line - (size_t)w, "; %s; ", rules[rule].instead);
    if (w < (int)sizeof line) w += snprintf(line + w, sizeof line - (size_t)w, rules[rule].fix, fix.a, fix.b, fix.c);
    if (more > 0 && w < (int)sizeof line)
        w += snprintf(line + w, sizeof line - (size_t)w, " (and %ld times more since the last report)", (long)more);
    if (w >= (int)sizeof line - 1) w = (int)sizeof line - 2;
    line[w] = '\n';
    line[w + 1] = 0;
    emit(line);
}

// A held input call, reported at its own call.
static void finding_held(rule_id rule, const held_input &h, const char *what)
{
    export_id id = watched.id;
    int32_t args[4], call = frame_order.call;
    memcpy(args, watched.args, sizeof args);
    watched.id = h.id;
    memcpy(watched.args, h.args, sizeof args);
    frame_order.call = h.call;
    finding(rule, 0, {}, "%s", what);
    watched.id = id;
    memcpy(watched.args, args, sizeof args);
    frame_order.call = call;
}

// get_int hands out all but texts and variables.
static constexpr bool fetched_int(char letter) { return letter != 't' && letter != 'A' && letter != 'm'; }

// The place of the n-th int a stream export fetches among its letters, or -1.
static constexpr int int_letter(const char *args, int n)
{
    for (int k = 0; args[k]; k++)
        if (fetched_int(args[k]) && n-- == 0) return k;
    return -1;
}

// The letter the table of exports gives an argument the rules read by its
// place (for a direct export the argument's place, for a stream one the
// place among its ints), or 0.
static constexpr char kind_at(export_id id, int place)
{
    int k = stream_form[id] ? int_letter(export_args[id], place) : place < 4 ? place : -1;
    return k < 0 ? 0 : export_args[id][k];
}

// Whether the arguments from `place` on are of the kinds said.
static constexpr bool kinds_at(export_id id, int place, const char *kinds)
{
    for (int n = 0; kinds[n]; n++)
        if (kind_at(id, place + n) != kinds[n]) return false;
    return true;
}
// Every argument a rule below reads by its place is what the rule takes it for.
static_assert(kinds_at(EX_z_mado, 3, "xy"), "check_fed_back: z_mado's x and y");
static_assert(kinds_at(EX_z_bUt, 0, "ui"), "on_title: the title and its item count");
static_assert(kinds_at(EX_z_a_bUt, 0, "uj"), "on_item: the title and the item");
static_assert(kinds_at(EX_z_resetF_B, 0, "uj"), "on_reset: the menu and the item");
static_assert(kinds_at(EX_z_mado, 0, "w") && kinds_at(EX_z_mado_button_o, 7, "g"),
              "on_mado, on_toggle: the window slot and the toggle slot");
static_assert(kinds_at(EX_drawgcopy, 1, "xyiixy") && kinds_at(EX_drawgcopyb, 1, "xyiixy"),
              "check_this_call: a copy's sx, sy, w, h, dx and dy");
static_assert(kinds_at(EX_z_bl_bt, 0, "bh"), "on_button_word: the button word and the held value");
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

// The value of the call's argument at letter k of its export's letters:
// of a stream export the int it fetched for it.
static int32_t arg_at(int k)
{
    if (!stream_form[watched.id]) return watched.args[k];
    int ints = 0;
    for (int n = 0; n < k; n++) ints += fetched_int(export_args[watched.id][n]);
    return int_arg(ints);
}

// Which window each export works in, from the table's last column.
enum class in_window { none, slot, editor, pad };
static constexpr in_window window_column[] = {
#define IN_NONE in_window::none
#define IN_SLOT in_window::slot
#define IN_EDITOR in_window::editor
#define IN_PAD in_window::pad
#define TESMOR_EXPORT_WINDOW_(name, form, args, window) window,
    TESMOR_EXPORT_ROWS(TESMOR_EXPORT_WINDOW_)
#undef TESMOR_EXPORT_WINDOW_
#undef IN_NONE
#undef IN_SLOT
#undef IN_EDITOR
#undef IN_PAD
};
static_assert(sizeof window_column / sizeof *window_column == EXPORT_COUNT);

// The letter of the window slot argument, or -1.
static constexpr int window_letter(export_id id)
{
    for (int k = 0; export_args[id][k]; k++)
        if (export_args[id][k] == 'w') return k;
    return -1;
}
static constexpr bool window_slots_named()
{
    for (int id = 0; id < EXPORT_COUNT; id++)
        if (window_column[id] == in_window::slot && window_letter((export_id)id) < 0) return false;
    return true;
}
static_assert(window_slots_named(), "an export that works in the window of its slot has no w argument");

// The window slot the call works in, or -1.
static int32_t window_of(export_id id)
{
    switch (window_column[id]) {
    case in_window::slot: return arg_at(window_letter(id));
    case in_window::editor: return EDITOR_WINDOW;
    case in_window::pad: return PAD_WINDOW;
    case in_window::none: break;
    }
    return -1;
}

static bool widget(export_id id)
{
    return window_of(id) >= 0 || id == EX_z_mado || id == EX_z_bUt || id == EX_z_a_bUt || id == EX_z_sentaku ||
           id == EX_z_sentakukuro;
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
static void check_this_call(int32_t error)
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

// A window placed at the very place z_aDDbT reported for it, and moved from
// there: its x and y are its xs and ys of the last frame. Once is no proof
// (a script may restore a saved place), but the same step in two frames in
// a row, with no drag to move it, is a window that walks.
static void check_fed_back(int32_t i)
{
    bool fed = !frame_order.drag_pending && (frame_order.placed_before >> i & 1) && int_arg(3) == frame_order.reported_x[i] &&
               int_arg(4) == frame_order.reported_y[i];
    int32_t dx = ui_state.win_x[i] - frame_order.reported_x[i], dy = ui_state.win_y[i] - frame_order.reported_y[i];
    if (!fed || (!dx && !dy)) {
        frame_order.fed_at[i] = 0;
        return;
    }
    if (frame_order.fed_at[i] && frame_order.fed_at[i] == frame_order.frame - 1 && frame_order.fed_dx[i] == dx && frame_order.fed_dy[i] == dy)
        finding(POSITION_FED_BACK, i, {}, "x and y are window %ld's xs and ys of the last frame (%ld, %ld), "
                "and it walked by (%ld, %ld) in this frame and the one before", (long)i, (long)frame_order.reported_x[i],
                (long)frame_order.reported_y[i], (long)dx, (long)dy);
    frame_order.fed_at[i] = frame_order.frame;
    frame_order.fed_dx[i] = dx;
    frame_order.fed_dy[i] = dy;
}

// The frame order, call by call. A call that did something (not refused,
// its record not null) runs the first three rows where they match it, then
// its own export's rows, top to bottom. A row that names a slot (i, t, m, j)
// runs only with that slot in 0..15.
//
//   call                needs                                   finding if not         marks in frame_order
//   all but z_aDDbT     -                                       -                      anything
//   a widget            a z_aDDbT, ever                         before-first-frame     -
//   window i's content  window i's z_mado in this frame         content-before-window  -
//   z_mouse, z_bl_bt    none of its kind since z_aDDbT or       no-frame-begin         mouse or buttons; held if new
//                       z_sentaku                                                      and after z_aDDbT, before
//                                                                                      z_sentaku
//   z_bl_bt             no held press (512, 1) twice in a row   press-repeated         last_press_held
//                       no 512 in the held value                held-carries-press     -
//   z_sentakukuro       no window painted in this frame         erase-too-late         erased
//   z_mado, z_demdy04a  no z_sentaku in this frame              window-after-outline   window_painted
//   z_mado              no z_mado for window i in this frame    called-twice           mado bit i
//                       else: x, y not fed back from xs, ys     position-fed-back      fed_at, fed_dx, fed_dy
//   z_sentaku           no input held since z_aDDbT             pointer-mid-frame      outlined; held, mouse,
//                                                                                      buttons cleared
//   z_mado_button_o     no toggle at slot t in this frame       toggle-shared          toggles bit t (i in 0..15 too)
//   z_bUt               no z_bUt for title m in this frame      called-twice           titles bit m, items_given[m]
//   z_a_bUt             title m's z_bUt in this frame           item-before-title      -
//                       else: item j below its count            item-past-count        -
//   z_resetF_B          -                                       -                      chosen_at[m][j] cleared
//   z_aDDbT             no item chosen for 60 frames            choice-not-cleared     drop_due, drag_pending,
//                                                                                      reported_x, _y, chosen_at
//
// A widget is z_mado, a window's content, z_bUt, z_a_bUt, z_sentaku or
// z_sentakukuro. The content of window i is every export the table of
// exports has working in it (a negative i is no window's).
//
// Ahead of all its rows, z_aDDbT ends the frame before it (next_frame). A
// frame with no call since its z_aDDbT is frame-begun-twice, and nothing
// more; any other frame's mado bits become placed_before, and it is
// drag-calls-missing with a drag pending at its begin and no z_sentakukuro,
// and outline-missing with no z_sentaku while a drag was pending or a z_mado
// ran (before the first z_aDDbT there is no frame to judge). Then every mark
// "in this frame", the held input and anything are cleared, and the new
// frame is at call 1.

// z_mouse, z_bl_bt; `seen` is the mark of the call's kind.
static void on_input(bool &seen)
{
    if (seen) {
        finding(NO_FRAME_BEGIN, 0, {}, "called again with no z_aDDbT since the last time");
    } else if (frame_order.begun && !frame_order.outlined && frame_order.n_held < 4) {
        held_input &h = frame_order.held[frame_order.n_held++];
        h.id = watched.id;
        memcpy(h.args, watched.args, sizeof h.args);
        h.call = frame_order.call;
    }
    seen = true;
}

// z_bl_bt's button word.
static void on_button_word()
{
    bool press_held = (watched.args[0] & BUTTON_BIT) && watched.args[1] == 1;
    if (press_held && frame_order.last_press_held)
        finding(PRESS_REPEATED, 0, {}, "the press (512) was sent again while the button stayed held");
    frame_order.last_press_held = press_held;
    // The held value is shifted up to the press bit's place; a 512 in
    // it is shifted out, unseen: the two words swapped.
    if (watched.args[1] & BUTTON_BIT)
        finding(HELD_CARRIES_PRESS, 0, {}, "the held value %ld carries the press bit (512), which only the "
                "first argument gives", (long)watched.args[1]);
}

// z_sentakukuro.
static void on_erase()
{
    if (frame_order.window_painted) finding(ERASE_TOO_LATE, 0, {}, "a window was painted before it in this frame");
    frame_order.erased = true;
}

// z_mado, z_demdy04a: a call that paints a window.
static void on_window()
{
    if (frame_order.outlined) finding(WINDOW_AFTER_OUTLINE, 0, {}, "z_sentaku already drew the outline in this frame");
    frame_order.window_painted = true;
}

// z_mado for window i.
static void on_mado()
{
    int32_t i = int_arg(0);
    if (!slot_ok(i)) return;
    if (frame_order.mado >> i & 1)
        finding(CALLED_TWICE, i, {}, "window %ld already had its z_mado in this frame", (long)i);
    else
        check_fed_back(i);
    frame_order.mado |= 1u << i;
}

// z_sentaku. The input held since z_aDDbT came mid-frame. What follows
// z_sentaku is the next frame's input.
static void on_outline()
{
    for (int k = 0; k < frame_order.n_held; k++)
        finding_held(POINTER_MID_FRAME, frame_order.held[k], "called after z_aDDbT and before z_sentaku");
    frame_order.n_held = 0;
    frame_order.mouse = frame_order.buttons = false;
    frame_order.outlined = true;
}

// z_mado_button_o for window i at toggle slot t.
static void on_toggle()
{
    int32_t t = int_arg(7);
    if (!slot_ok(int_arg(0)) || !slot_ok(t)) return;
    if (frame_order.toggles >> t & 1)
        finding(TOGGLE_SHARED, t, {}, "toggle slot %ld already has a toggle in this frame", (long)t);
    frame_order.toggles |= 1u << t;
}

// z_bUt for title m.
static void on_title()
{
    int32_t m = int_arg(0);
    if (!slot_ok(m)) return;
    if (frame_order.titles >> m & 1)
        finding(CALLED_TWICE, m, {}, "title %ld already had its z_bUt in this frame", (long)m);
    frame_order.titles |= 1u << m;
    frame_order.items_given[m] = int_arg(1);
}

// z_a_bUt for item j of title m.
static void on_item()
{
    int32_t m = int_arg(0), j = int_arg(1);
    if (!slot_ok(m) || !slot_ok(j)) return;
    if (!(frame_order.titles >> m & 1))
        finding(ITEM_BEFORE_TITLE, m, {(long)m}, "title %ld has had no z_bUt in this frame", (long)m);
    else if (j >= frame_order.items_given[m])
        finding(ITEM_PAST_COUNT, m, {(long)m, (long)j + 1}, "item %ld is past the %ld items title %ld was given",
                (long)j, (long)frame_order.items_given[m], (long)m);
}

// z_resetF_B for item j of menu m.
static void on_reset()
{
    int32_t m = watched.args[0], j = watched.args[1];
    if (slot_ok(m) && slot_ok(j)) frame_order.chosen_at[m][j] = 0;
}

// z_aDDbT, in the frame it begins.
static void on_frame_begin()
{
    // A drag is under way while a drag flag is set or z_sentakukuro has
    // not yet ended it. After it, the old place is erased by the
    // z_sentakukuro that takes the timer from 2 to 1. The timer starts
    // with any held button, a click on a push button too, so only the
    // timer of a drag seen before counts.
    bool dragging = ui_state.drag_active == 1;
    for (const drag_pair &d : ui_state.win_drag) dragging |= d.open == 1 || d.folded == 1;
    if (dragging) frame_order.drop_due = true;
    else if (ui_state.outline_timer <= 1) frame_order.drop_due = false;
    frame_order.drag_pending = dragging || (frame_order.drop_due && ui_state.outline_timer > 1);
    for (int32_t i = 0; i < WIN_SLOTS; i++) {
        frame_order.reported_x[i] = ui_state.win_x[i];
        frame_order.reported_y[i] = ui_state.win_y[i];
    }
    for (int32_t m = 0; m < MENU_SLOTS; m++)
        for (int32_t j = 0; j < ITEM_SLOTS; j++) {
            int32_t &at = frame_order.chosen_at[m][j];
            if (ui_state.menu_item_state[m][j] != 2) at = 0;
            else if (!at) at = frame_order.frame;
            else if (frame_order.frame - at >= 60)
                finding(CHOICE_NOT_CLEARED, m * 16 + j, {(long)m, (long)j},
                        "item %ld of menu %ld has been chosen for %ld frames", (long)j, (long)m,
                        (long)(frame_order.frame - at));
        }
}

// The rules of the frame order, and the order noted: the table's first
// three rows, then the call's own.
static void check_order(int32_t error)
{
    export_id id = watched.id;
    if (stream_form[id] && (error || !watched.args[0])) return;  // the call did nothing: refused, or no record
    if (id != EX_z_aDDbT) frame_order.anything = true;
    if (!frame_order.begun && widget(id)) finding(BEFORE_FIRST_FRAME, 0, {}, "no z_aDDbT has run yet");
    int32_t slot = window_of(id);
    if (slot_ok(slot) && !(frame_order.mado >> slot & 1))
        finding(CONTENT_BEFORE_WINDOW, slot, {(long)slot}, "window %ld has had no z_mado in this frame", (long)slot);

    switch (id) {
    case EX_z_mouse: on_input(frame_order.mouse); break;
    case EX_z_bl_bt: on_input(frame_order.buttons); on_button_word(); break;
    case EX_z_sentakukuro: on_erase(); break;
    case EX_z_mado: on_window(); on_mado(); break;
    case EX_z_demdy04a: on_window(); break;
    case EX_z_sentaku: on_outline(); break;
    case EX_z_mado_button_o: on_toggle(); break;
    case EX_z_bUt: on_title(); break;
    case EX_z_a_bUt: on_item(); break;
    case EX_z_resetF_B: on_reset(); break;
    case EX_z_aDDbT: on_frame_begin(); break;
    default: break;
    }
}

// z_aDDbT ends one frame and begins the next, of which it is call 1. One
// right after another began a frame with nothing in it: that is one
// mistake, and the empty frame is missing nothing else.
static void next_frame()
{
    bool again = frame_order.begun && !frame_order.anything;
    bool ended = frame_order.begun && !again;
    bool no_erase = ended && frame_order.drag_pending && !frame_order.erased;
    bool no_outline = ended && !frame_order.outlined && (frame_order.drag_pending || frame_order.mado);
    int32_t last = frame_order.frame;
    if (!again) frame_order.placed_before = frame_order.mado;
    frame_order.frame++;
    frame_order.call = 1;
    frame_order.begun = true;
    frame_order.anything = false;
    frame_order.mouse = frame_order.buttons = frame_order.erased = frame_order.outlined = frame_order.window_painted = false;
    frame_order.mado = frame_order.titles = frame_order.toggles = 0;
    frame_order.n_held = 0;  // input after a frame with no z_sentaku fed this frame
    if (again) finding(FRAME_BEGUN_TWICE, 0, {}, "called again with nothing since the z_aDDbT before it");
    if (no_erase)
        finding(DRAG_CALLS_MISSING, 0, {}, "frame %ld had no z_sentakukuro while a window drag or a dropped "
                "window's erase was pending", (long)last);
    if (no_outline) finding(OUTLINE_MISSING, 0, {}, "frame %ld had no z_sentaku", (long)last);
}

// ---- what a record is ---------------------------------------------------------------------
// The exports take each record as the table of exports says it is; only
// here, with the checks on, is a record asked whether it can be one, before
// the call, so that a record of the other kind is reported before anything
// is written through it. A direct export writes a screen's brush, pen and
// colour at 0x90..0xA3, past the end of a 0x4C-byte arg_stream; a stream
// export calls through the words at 0x28..0x48 and reads through those at
// 0x04 and 0x14, which in a screen record are handles and numbers.
//
// Where one kind keeps what it cannot do without, the other has words that
// cannot serve as that:
//   - a screen's buffer_dc (0x10) is a handle GDI knows as a DC
//     (GetObjectType); an arg_stream has a reserved word there;
//   - an arg_stream's four fetch operations are functions, so each points
//     into committed memory with the right to run: a module's code, or code
//     the host made at run time (no module is asked for, as thunks live in
//     pages of their own); a screen has there its palette, a reserved word,
//     its window and a reserved word: handles and numbers, not addresses of
//     code. An arg_stream's error_word and cur_screen_id, besides, are null
//     or point at an int.
// Neither test reads beyond the record's first 0x4C bytes, which are asked
// first whether they can be read, and neither calls through the record. A
// reserved word would have to hold a live DC, or the addresses of code in all
// four places, for a record of the wrong kind to pass. A record that passed
// is remembered with its words, so a host's one arg_stream is asked once.

constexpr size_t SHARED_BYTES = sizeof(arg_stream);  // the bytes both kinds of record have

// Whether the n bytes at p lie in committed memory that can be read.
static bool readable(const void *p, size_t n)
{
    uintptr_t at = (uintptr_t)p, end = at + n;
    if (!p || end < at) return false;
    while (at < end) {
        MEMORY_BASIC_INFORMATION m;
        if (!VirtualQuery((const void *)at, &m, sizeof m) || m.State != MEM_COMMIT) return false;
        if ((m.Protect & (PAGE_NOACCESS | PAGE_GUARD)) || !(m.Protect & 0xFF)) return false;
        at = (uintptr_t)m.BaseAddress + m.RegionSize;
    }
    return true;
}

// Whether p points into committed memory that may be run.
static bool code_at(uintptr_t p)
{
    MEMORY_BASIC_INFORMATION m;
    if (!p || !VirtualQuery((const void *)p, &m, sizeof m) || m.State != MEM_COMMIT) return false;
    return m.Protect & (PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY);
}

// The fetch operations of a record read as an arg_stream.
struct fetch_op {
    const char *name;
    uintptr_t at;
};
static void fetch_ops_of(const arg_stream *r, fetch_op (&ops)[4])
{
    ops[0] = {"get_var", (uintptr_t)r->get_var};
    ops[1] = {"get_int", (uintptr_t)r->get_int};
    ops[2] = {"get_str", (uintptr_t)r->get_str};
    ops[3] = {"get_screen", (uintptr_t)r->get_screen};
}

// Whether all four of the record's would-be fetch operations are code.
static bool fetches_are_code(const arg_stream *r)
{
    fetch_op ops[4];
    fetch_ops_of(r, ops);
    for (const fetch_op &op : ops)
        if (!code_at(op.at)) return false;
    return true;
}

// The latest record that passed as an arg_stream, with the words it passed by.
static struct {
    const arg_stream *at;
    arg_stream words;
} good_stream;

static bool same_words(const arg_stream *a, const arg_stream *b)
{
    return a->error_word == b->error_word && a->cur_screen_id == b->cur_screen_id && a->get_var == b->get_var &&
           a->get_int == b->get_int && a->get_str == b->get_str && a->get_screen == b->get_screen;
}

// Whether the record r can be an arg_stream; if not, why, in `why`.
static bool can_be_arg_stream(const arg_stream *r, char *why, size_t n)
{
    if (!readable(r, SHARED_BYTES)) {
        snprintf(why, n, "the arg_stream 0x%08lx points to no memory the process can read", (unsigned long)(uintptr_t)r);
        return false;
    }
    if (r == good_stream.at && same_words(r, &good_stream.words)) return true;
    int w = 0;
    fetch_op ops[4];
    fetch_ops_of(r, ops);
    for (const fetch_op &op : ops)
        if (!op.at) {
            w = snprintf(why, n, "its %s is null", op.name);
            break;
        } else if (!code_at(op.at)) {
            w = snprintf(why, n, "its %s 0x%08lx is no code", op.name, (unsigned long)op.at);
            break;
        }
    const struct {
        const char *name;
        const int32_t *p;
    } ints[] = {{"error_word", r->error_word}, {"cur_screen_id", r->cur_screen_id}};
    for (const auto &i : ints)
        if (!w && i.p && !readable(i.p, sizeof *i.p))
            w = snprintf(why, n, "its %s 0x%08lx points to no int the process can read", i.name,
                         (unsigned long)(uintptr_t)i.p);
    if (!w) {
        good_stream.at = r;
        good_stream.words = *r;
        return true;
    }
    if (w < (int)n && is_a_dc(((const screen_ctx *)r)->buffer_dc))
        snprintf(why + w, n - (size_t)w, ", and its word at 0x10 is a DC: it is a screen record");
    return false;
}

// Whether the record s can be a screen_ctx; if not, why, in `why`.
static bool can_be_screen(const screen_ctx *s, char *why, size_t n)
{
    if (!readable(s, SHARED_BYTES)) {
        snprintf(why, n, "the screen record points to no memory the process can read");
        return false;
    }
    if (is_a_dc(s->buffer_dc)) return true;
    snprintf(why, n, "its buffer_dc 0x%08lx is no DC%s", (unsigned long)(uintptr_t)s->buffer_dc,
             fetches_are_code((const arg_stream *)s)
                 ? ", and where an arg_stream has its fetch operations it has code: it is an arg_stream"
                 : "");
    return false;
}

// Before the call: whether a record it was given cannot be what the export
// takes. The call is then not made, and the finding says why.
static bool record_refused()
{
    export_id id = watched.id;
    char why[200];
    if (stream_form[id]) {
        if (!watched.args[0] || can_be_arg_stream((const arg_stream *)(intptr_t)watched.args[0], why, sizeof why))
            return false;
        watched.refused = true;
        finding(NOT_AN_ARG_STREAM, 0, {}, "%s", why);
        return true;
    }
    for (int k = 0; k < 4; k++)
        if (export_args[id][k] == 'S' && watched.args[k] &&
            !can_be_screen((const screen_ctx *)(intptr_t)watched.args[k], why, sizeof why)) {
            watched.refused = true;
            finding(NOT_A_SCREEN, k, {}, "%s", why);
            return true;
        }
    return false;
}

int32_t checked_call(export_id id, tesmor_export fn, int32_t a, int32_t b, int32_t c, int32_t d)
{
    watched.id = id;
    watched.args[0] = a, watched.args[1] = b, watched.args[2] = c, watched.args[3] = d;
    watched.n = watched.n_ints = watched.n_screens = 0;
    watched.refused = false;
    frame_order.call++;
    if (findings_on && record_refused()) return 0;
    int32_t r;
    int32_t error = 0;
    if (stream_form[id] && a) {
        watched.host_record = (arg_stream *)(intptr_t)a;
        relay = *watched.host_record;
        // A missing operation stays missing, so the export sees the record as
        // the host made it.
        relay.get_int = relay.get_int ? relay_int : nullptr;
        relay.get_str = relay.get_str ? relay_str : nullptr;
        relay.get_var = relay.get_var ? relay_var : nullptr;
        relay.get_screen = relay.get_screen ? relay_screen : nullptr;
        r = fn((int32_t)(intptr_t)&relay, b, c, d);
        error = pending_error(&relay);
    } else {
        r = fn(a, b, c, d);
    }
    if (findings_on) {
        if (id == EX_z_aDDbT && a && !error) next_frame();
        check_this_call(error);
        check_order(error);
    }
    if (inspect_on) {
        int32_t ints[MAX_FETCHED];
        for (int k = 0; k < watched.n_ints; k++) ints[k] = int_arg(k);
        inspect_call(id, watched.args, ints, watched.n_ints, r, !(stream_form[id] && (error || !a)),
                     watched.n_screens ? watched.screens[0] : nullptr);
    }
    return r;
}
