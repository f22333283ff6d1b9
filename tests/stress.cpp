// The stress test: seeded random frames of pointer and button input and
// random calls of every export, mostly in the frame order and sometimes out
// of it, with realistic, boundary and extreme arguments. After every call it
// checks what a host can see:
//
//   - no crash (an access violation or a trap), and no call that runs on
//     for more than a few seconds;
//   - no byte changed outside a screen's pixels, a script array's listed size
//     or the library's own fields of a screen record;
//   - after each z_mado, at most one hot window; item states within 0..2;
//   - each screen holds one live brush and one live pen of the library's,
//     and every brush and pen it replaced is gone;
//   - a stream call made with a pending error returns that error and changes
//     no pixel, no script array and nothing of the state the frame begin
//     copies out.
//
// On a failure it prints the seed and the shortest call sequence it finds
// that still fails (by dropping calls), ready to become a plain test.
//
//   stress.exe [CALLS [SEEDS [FAULTS]]]
//
// SEEDS is one seed, a range of them (1-20) or a list (1-3,12345).
//
// With FAULTS (a rate per thousand calls) the GDI and USER functions the
// library imports fail at that rate, seeded, through the redirection of its
// imports, and the same calls run on two libraries side by side: one that
// paints on the raster path and one loaded with TESMOR_PAINT=gdi. Then,
// besides the checks above: the library deletes only handles it made, and
// each once; it keeps no more handles than a screen's brush and pen and its
// one clip region; while only faults both paths meet alike are made
// (brushes, pens, blits, palettes, text colour, and every query the raster
// path makes), both paint the same pixels; and once the faults stop, a
// frame paints what it paints in a run that never had a fault.
//
// Not called: func2, whose message box waits for a person. A run of 100
// calls an export or more fails if it never calls one of the others.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hooks.h"
#include "hostsim.h"

using hostsim::arg;
using hostsim::script_array;

// ---- what can be called ------------------------------------------------------------------
//
// Every export of the table in tesmor.h but func2, with its argument letters
// from there, each drawn as its kind asks:
//   i  an int: realistic, boundary or extreme
//   w u j g k  an index (a window slot, menu, item, toggle slot or other): mostly 0..15
//   x  an x coordinate      y  a y coordinate      o  a screen offset
//   t  a text or none       S  a screen record or none
//   V  a 64-byte var_desc, one without data, or none
//   A  one of the frame begin's arrays or none     m  a 4-byte variable or none
//   P  a pointer to a 4-byte int or none           B  a 260-byte buffer or none
//   b  a button word        h  a held value        -  ignored, any int
struct export_def {
    const char *name;
    bool stream;
    const char *kinds;
    bool widget;  // drawn more often: the interface a script runs every frame
};

// A widget, by the table: a window, a menu title or item (a stream export
// that names a window slot or a menu), or what paints in a window.
static std::vector<export_def> callable_exports()
{
#define DIRECT false
#define STREAM true
#define IN_NONE false
#define IN_SLOT true
#define IN_EDITOR true
#define IN_PAD true
#define EXPORT_DEF_(name, form, args, window) {#name, form, args, window},
    static const export_def table[] = {TESMOR_EXPORT_ROWS(EXPORT_DEF_)};
#undef EXPORT_DEF_
#undef DIRECT
#undef STREAM
#undef IN_NONE
#undef IN_SLOT
#undef IN_EDITOR
#undef IN_PAD
    std::vector<export_def> out;
    for (export_def e : table) {
        if (!strcmp(e.name, "func2")) continue;
        e.widget |= e.stream && strpbrk(e.kinds, "wu");
        out.push_back(e);
    }
    return out;
}
static const std::vector<export_def> exports = callable_exports();
static const int EXPORTS = (int)exports.size();

static int find_export(const char *name)
{
    for (int i = 0; i < EXPORTS; i++)
        if (!strcmp(exports[i].name, name)) return i;
    fprintf(stderr, "stress: no export %s in the table\n", name);
    exit(2);
}

static const char *const texts[] = {"", "x", "File", "   edit", nullptr, "\xff\xfe high bytes",
                                    "OK \x83\x65\x83\x5c\x83\x7c", "ab\x83",  // Japanese, one cut short
                                    "a title far wider than any window could ever show, and then some more "
                                    "text again, and again, until it runs on well past three hundred "
                                    "characters, which no title bar, menu cell or button label will hold; "
                                    "it is painted whole all the same, one TextOutA, and clipped by GDI "
                                    "to the buffer like everything else that the library paints."};
constexpr int TEXTS = sizeof texts / sizeof texts[0];
static const int screen_ids[] = {0, 1, 2, 9};  // 9 names no screen

struct call {
    int16_t fn;
    int8_t screen;  // index into screen_ids: the current screen id
    int32_t error;  // the pending error during a stream call, 0 for none
    int32_t v[10];
};

// ---- the random sequence -------------------------------------------------------------------

struct rng {
    uint64_t s;
    uint32_t next()
    {
        s ^= s << 13, s ^= s >> 7, s ^= s << 17;
        return (uint32_t)(s >> 16);
    }
    int below(int n) { return (int)(next() % (uint32_t)n); }
    bool chance(int percent) { return below(100) < percent; }
};

struct generator {
    rng r;
    long bad = 0;  // arguments drawn from outside what a careful script passes

    int32_t extreme()
    {
        static const int32_t v[] = {INT_MIN, INT_MAX, INT_MIN + 1, INT_MAX - 1, 1 << 30, -(1 << 30), 1000000};
        bad++;
        return v[r.below(7)];
    }
    int32_t any_int()
    {
        int p = r.below(100);
        if (p < 60) return r.below(90) - 10;
        if (p < 80) {
            static const int32_t b[] = {0, -1, 1, 15, 16, 63, 64, 47, 48, 31, 32, 8, 16, 319};
            return b[r.below(14)];
        }
        if (p < 92) return r.below(4000) - 2000;
        return p < 96 ? extreme() : (int32_t)r.next();
    }
    int32_t coord(int size)
    {
        if (r.chance(85)) return r.below(size + 20) - 10;
        return any_int();
    }
    int32_t index()
    {
        int p = r.below(100);
        if (p < 85) return r.below(16);
        bad++;
        static const int32_t b[] = {16, -1, 17, 255, INT_MIN, INT_MAX};
        return b[r.below(6)];
    }
    int32_t pool(int n, int null_percent)
    {
        if (r.chance(null_percent)) return bad++, -1;
        return r.below(n);
    }

    call make(int fn)
    {
        call c{};
        c.fn = (int16_t)fn;
        c.screen = (int8_t)(r.chance(95) ? r.below(3) : (bad++, 3));
        const export_def &e = exports[fn];
        if (e.stream && r.chance(5)) {
            static const int32_t errors[] = {1, 7, -3, INT_MIN, 12345};
            c.error = errors[r.below(5)];
            bad++;
        }
        for (int k = 0; e.kinds[k]; k++) {
            int32_t &v = c.v[k];
            switch (e.kinds[k]) {
            case 'x': v = coord(64); break;
            case 'y': v = coord(48); break;
            case 'w': case 'u': case 'j': case 'g': case 'k': v = index(); break;
            case 'o': v = r.chance(80) ? r.below(5) - 2 : any_int(); break;
            case 't': v = r.below(TEXTS); break;
            case 'S': v = pool(3, 5); break;
            case 'V': v = r.chance(5) ? (bad++, 3) : pool(3, 3); break;
            case 'A': v = pool(1, 3); break;
            case 'm': v = pool(2, 5); break;
            case 'P': v = pool(2, 5); break;
            case 'B': v = pool(1, 5); break;
            case 'b': v = r.chance(25) ? 512 : r.chance(85) ? 0 : (int32_t)r.next(); break;
            case 'h': v = r.chance(45) ? 1 : r.chance(90) ? 0 : any_int(); break;
            default: v = any_int(); break;
            }
        }
        return c;
    }

    // Frames as a script runs them, with now and then a call out of order.
    std::vector<call> sequence(long n, long &frames)
    {
        static const int mouse = find_export("z_mouse"), buttons = find_export("z_bl_bt"),
                         begin = find_export("z_aDDbT"), cleanup = find_export("z_sentakukuro"),
                         outline = find_export("z_sentaku");
        std::vector<int> widgets;
        for (int i = 0; i < EXPORTS; i++)
            if (exports[i].widget) widgets.push_back(i);
        std::vector<call> out;
        frames = 0;
        while ((long)out.size() < n) {
            frames++;
            call m = make(mouse);
            if (r.chance(95)) m.v[2] = 64, m.v[3] = 48;
            out.push_back(m);
            out.push_back(make(buttons));
            call b = make(begin);
            out.push_back(b);
            out.push_back(make(cleanup));
            for (int k = 2 + r.below(12); k > 0; k--)
                out.push_back(make(r.chance(50) ? widgets[r.below((int)widgets.size())] : r.below(EXPORTS)));
            out.push_back(make(outline));
        }
        out.resize((size_t)n);
        return out;
    }
};

// ---- running calls ---------------------------------------------------------------------------

// A crash or a trap inside a call lands back in run_call() through this.
static void *jump_buffer[5];
static volatile bool armed = false;
static volatile DWORD crash_code = 0;
static void *saved_seh = nullptr;
static volatile LONG call_started = 0;  // GetTickCount at the call, while armed

static void *seh_head()
{
    void *p;
    asm volatile("movl %%fs:0, %0" : "=r"(p));
    return p;
}
static void set_seh_head(void *p) { asm volatile("movl %0, %%fs:0" : : "r"(p) : "memory"); }

static LONG CALLBACK on_exception(EXCEPTION_POINTERS *e)
{
    DWORD code = e->ExceptionRecord->ExceptionCode;
    bool fatal = code == EXCEPTION_ACCESS_VIOLATION || code == EXCEPTION_ILLEGAL_INSTRUCTION ||
                 code == EXCEPTION_PRIV_INSTRUCTION || code == EXCEPTION_INT_DIVIDE_BY_ZERO ||
                 code == EXCEPTION_INT_OVERFLOW || code == EXCEPTION_STACK_OVERFLOW ||
                 code == EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
    if (!armed || !fatal) return EXCEPTION_CONTINUE_SEARCH;
    armed = false;
    crash_code = code;
    __builtin_longjmp(jump_buffer, 1);
}

constexpr DWORD HANG_MS = 5000;
static std::string hang_report;  // what to print if the current call hangs

static DWORD WINAPI watchdog(void *)
{
    for (;;) {
        Sleep(200);
        if (armed && GetTickCount() - (DWORD)call_started > HANG_MS) {
            fprintf(stderr, "stress: FAILED: a call ran for more than %lu ms: %s\n", HANG_MS, hang_report.c_str());
            fflush(stderr);
            ExitProcess(4);
        }
    }
}

struct world;
static std::vector<world *> worlds;  // those loaded now: one, or two side by side

// A freshly loaded library with its screens and script arrays.
struct world {
    hostsim::host h;
    hostsim::screen *screens[3];
    script_array six[6] = {script_array{1024}, script_array{64}, script_array{64},
                           script_array{64}, script_array{64}, script_array{128}};
    script_array look[6] = {script_array{1024}, script_array{64}, script_array{64},
                            script_array{64}, script_array{64}, script_array{128}};
    script_array wins[3] = {script_array{64}, script_array{64, 1}, script_array{64, 0xFF}};
    script_array vars[2] = {script_array{4}, script_array{4}};
    script_array text_buffer{260, 0x77};
    var_desc no_data{};
    std::vector<HGDIOBJ> last_brush = std::vector<HGDIOBJ>(3), last_pen = std::vector<HGDIOBJ>(3);
    std::vector<HGDIOBJ> retired;

    // The library as the environment says, or one of its two copies
    // (hostsim::host::paint).
    template <typename... How>
    explicit world(How... how) : h(how...)
    {
        worlds.push_back(this);
        screens[0] = &h.make_screen(0, 64, 48);
        screens[1] = &h.make_screen(1, 32, 16);
        screens[2] = &h.make_screen(2, 16, 8, true);
        screens[2]->ctx.show_now = 1;  // immediate mode: the line exports show at once
        screens[2]->pristine.show_now = 1;
        // With a palette, which each copy to the window selects and realizes.
        struct {
            WORD version = 0x300, entries = 1;
            PALETTEENTRY e = {10, 20, 30, 0};
        } log;
        palette = CreatePalette((LOGPALETTE *)&log);
        screens[2]->ctx.palette = screens[2]->pristine.palette = palette;
        // A smoothed Japanese face on one screen: its texts are kept per pair
        // of colours, in a multi-byte code page.
        japanese = CreateFontA(-18, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, "VL PGothic");
        SelectObject(screens[0]->ctx.buffer_dc, japanese);
    }
    ~world()
    {
        worlds.erase(std::find(worlds.begin(), worlds.end(), this));
        for (auto *s : screens) s->ctx.palette = nullptr;
        SelectObject(screens[0]->ctx.buffer_dc, screens[0]->font);
        DeleteObject(japanese);
        DeleteObject(palette);
    }
    HPALETTE palette = nullptr;
    HFONT japanese = nullptr;

    std::vector<script_array *> arrays()
    {
        std::vector<script_array *> a;
        for (auto &x : six) a.push_back(&x);
        for (auto &x : wins) a.push_back(&x);
        for (auto &x : vars) a.push_back(&x);
        a.push_back(&text_buffer);
        return a;
    }
};

struct outcome {
    bool failed = false;
    std::string what;
};

static long checks_guard = 0, checks_hot = 0, checks_gdi = 0, checks_error = 0;

static std::string describe(const call &c)
{
    const export_def &e = exports[c.fn];
    std::string s;
    if (c.error) s += "h.error = " + std::to_string(c.error) + "; ";
    s += "h.cur_screen = " + std::to_string(screen_ids[c.screen]) + "; ";
    s += e.stream ? "h.stream(\"" : "h.call(\"";
    s += e.name;
    s += e.stream ? "\", {" : "\"";
    for (int k = 0; e.kinds[k]; k++) {
        int32_t v = c.v[k];
        if (k || !e.stream) s += ", ";
        switch (e.kinds[k]) {
        case 't': s += texts[v] ? "text" + std::to_string(v) : "nullptr"; break;
        case 'S': s += v < 0 ? "nullptr" : "&screen" + std::to_string(v) + ".ctx"; break;
        case 'V': s += v < 0 ? "nullptr" : v == 3 ? "&no_data" : "wins" + std::to_string(v) + ".var()"; break;
        case 'A': s += v < 0 ? "arg(nullptr, 0)" : "array"; break;
        case 'm': s += v < 0 ? "arg(nullptr, 0)" : "var" + std::to_string(v); break;
        case 'P': s += v < 0 ? "nullptr" : "var" + std::to_string(v) + ".data()"; break;
        case 'B': s += v < 0 ? "nullptr" : "text_buffer.data()"; break;
        default: s += std::to_string(v); break;
        }
    }
    s += e.stream ? "});" : ");";
    return s;
}

static int32_t as_int(const void *p) { return (int32_t)(intptr_t)p; }

// The call itself, its arguments resolved against the world.
static int32_t invoke(world &w, const call &c, int &fetches)
{
    const export_def &e = exports[c.fn];
    w.h.cur_screen = screen_ids[c.screen];
    if (e.stream) {
        std::vector<arg> args;
        for (int k = 0; e.kinds[k]; k++) {
            int32_t v = c.v[k];
            switch (e.kinds[k]) {
            case 't': args.emplace_back(texts[v]); break;
            case 'A': args.push_back(v < 0 ? arg(nullptr, 0) : arg(w.six[k])); break;
            case 'm': args.push_back(v < 0 ? arg(nullptr, 0) : arg(w.vars[v])); break;
            default: args.emplace_back(v); break;
            }
        }
        fetches = (int)args.size();
        w.h.error = c.error;
        int32_t r = w.h.stream(e.name, args);
        w.h.error = 0;
        return r;
    }
    int32_t a[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; k++) {
        int32_t v = c.v[k];
        switch (e.kinds[k]) {
        case 'S': a[k] = v < 0 ? 0 : as_int(&w.screens[v]->ctx); break;
        case 'V': a[k] = v < 0 ? 0 : v == 3 ? as_int(&w.no_data) : as_int(w.wins[v].var()); break;
        case 'P': a[k] = v < 0 ? 0 : as_int(w.vars[v].data()); break;
        case 'B': a[k] = v < 0 ? 0 : as_int(w.text_buffer.data()); break;
        default: a[k] = v; break;
        }
    }
    fetches = 0;
    return w.h.call(e.name, a[0], a[1], a[2], a[3]);
}

// Runs one call with the crash and hang guards armed.
static bool guarded(world &w, const call &c, int32_t &result, int &fetches)
{
    hang_report = describe(c);
    saved_seh = seh_head();
    if (__builtin_setjmp(jump_buffer)) {
        set_seh_head(saved_seh);
        return false;
    }
    call_started = (LONG)GetTickCount();
    armed = true;
    result = invoke(w, c, fetches);
    armed = false;
    return true;
}

static std::vector<uint8_t> pixels_of(world &w)
{
    GdiFlush();
    std::vector<uint8_t> all;
    for (auto *s : w.screens) all.insert(all.end(), s->ctx.pixels, s->ctx.pixels + s->pixel_bytes);
    return all;
}

static std::vector<uint8_t> arrays_of(world &w)
{
    std::vector<uint8_t> all;
    for (auto *a : w.arrays()) all.insert(all.end(), a->store.begin(), a->store.end());
    return all;
}

// The state the frame begin copies out, into the world's own arrays.
static std::vector<uint8_t> copy_out(world &w, int screen)
{
    w.h.cur_screen = screen_ids[screen];
    w.h.stream("z_aDDbT", {w.look[0], w.look[1], w.look[2], w.look[3], w.look[4], w.look[5]});
    std::vector<uint8_t> all;
    for (auto &a : w.look) all.insert(all.end(), a.store.begin(), a.store.end());
    return all;
}

static outcome check_after(world &w, const call &c)
{
    outcome o;
    auto fail = [&](const std::string &what) {
        o.failed = true;
        o.what = what;
    };
    checks_guard++;
    for (int i = 0; i < 3; i++) {
        if (!w.screens[i]->guards_intact()) return fail("bytes changed outside the pixels of screen " + std::to_string(i)), o;
        if (!w.screens[i]->record_intact()) return fail("host bytes of screen record " + std::to_string(i) + " changed"), o;
    }
    int n = 0;
    for (auto *a : w.arrays()) {
        if (!a->guards_intact()) return fail("bytes changed outside script array " + std::to_string(n)), o;
        n++;
    }
    for (auto &a : w.look)
        if (!a.guards_intact()) return fail("bytes changed outside a frame-begin array"), o;

    // Brushes and pens: the current ones live, every one replaced deleted.
    checks_gdi++;
    for (int i = 0; i < 3; i++) {
        screen_ctx &s = w.screens[i]->ctx;
        if (s.fill_brush && GetObjectType(s.fill_brush) != OBJ_BRUSH) return fail("a screen's brush is not a live brush"), o;
        if (s.line_pen && GetObjectType(s.line_pen) != OBJ_PEN) return fail("a screen's pen is not a live pen"), o;
        if (w.last_brush[i] && w.last_brush[i] != s.fill_brush) w.retired.push_back(w.last_brush[i]);
        if (w.last_pen[i] && w.last_pen[i] != s.line_pen) w.retired.push_back(w.last_pen[i]);
        w.last_brush[i] = s.fill_brush;
        w.last_pen[i] = s.line_pen;
    }
    for (HGDIOBJ old : w.retired) {
        // GDI may give the value out again, to this world or to the other
        // library's beside it: what a screen holds now is no leak.
        bool current = false;
        for (world *any : worlds)
            for (auto *s : any->screens) current |= old == s->ctx.fill_brush || old == s->ctx.line_pen;
        DWORD type = GetObjectType(old);
        if (!current && (type == OBJ_BRUSH || type == OBJ_PEN)) return fail("a replaced brush or pen was not deleted"), o;
    }
    if (w.retired.size() > 64) w.retired.erase(w.retired.begin(), w.retired.end() - 32);

    static const int mado = find_export("z_mado"), begin = find_export("z_aDDbT");
    if (c.fn == mado && !c.error) {
        checks_hot++;
        copy_out(w, c.screen);
        int ones = 0;
        for (int i = 0; i < 16; i++) ones += w.look[4][i] == 1;
        if (ones > 1) return fail(std::to_string(ones) + " hot windows after z_mado"), o;
        for (int k = 0; k < 256; k++)
            if (w.look[0][k] < 0 || w.look[0][k] > 2) return fail("an item state outside 0..2"), o;
    }
    if (c.fn == begin && !c.error && c.v[0] >= 0)
        for (int k = 0; k < 256; k++)
            if (w.six[0][k] < 0 || w.six[0][k] > 2) return fail("an item state outside 0..2"), o;
    return o;
}

// Runs the sequence on a fresh library; the first failure ends it.
static outcome run(const std::vector<call> &calls, size_t &failed_at)
{
    world w;
    for (size_t i = 0; i < calls.size(); i++) {
        const call &c = calls[i];
        failed_at = i;
        std::vector<uint8_t> state, pixels, arrays;
        if (c.error) {
            checks_error++;
            state = copy_out(w, c.screen);
            pixels = pixels_of(w);
            arrays = arrays_of(w);
        }
        int32_t result = 0;
        int fetches = 0;
        if (!guarded(w, c, result, fetches)) {
            char what[64];
            snprintf(what, sizeof what, "crash (exception 0x%08lx)", crash_code);
            return {true, what};
        }
        if (c.error) {
            if (result != c.error) return {true, "a pending error did not come back"};
            if (w.h.fetched() != fetches) return {true, "not every argument was fetched before the error check"};
            if (pixels_of(w) != pixels) return {true, "pixels changed under a pending error"};
            if (arrays_of(w) != arrays) return {true, "a script array changed under a pending error"};
            if (copy_out(w, c.screen) != state) return {true, "the state changed under a pending error"};
        }
        outcome o = check_after(w, c);
        if (o.failed) return o;
    }
    return {};
}

// Drops chunks of calls, smaller and smaller, as long as the sequence still
// fails the same way.
static std::vector<call> shrink(std::vector<call> calls, const std::string &what)
{
    int replays = 0;
    DWORD start = GetTickCount();
    for (size_t chunk = calls.size() / 2; chunk >= 1 && replays < 4000 && GetTickCount() - start < 120000;) {
        bool dropped = false;
        for (size_t i = 0; i + chunk <= calls.size() && replays < 4000;) {
            std::vector<call> shorter(calls.begin(), calls.begin() + (long)i);
            shorter.insert(shorter.end(), calls.begin() + (long)(i + chunk), calls.end());
            size_t at = 0;
            replays++;
            outcome o = run(shorter, at);
            if (o.failed && o.what == what) {
                shorter.resize(at + 1);
                calls = shorter;
                dropped = true;
            } else {
                i += chunk;
            }
        }
        if (!dropped) chunk /= 2;
        if (chunk > calls.size() / 2) chunk = calls.size() / 2;
    }
    return calls;
}

// ---- faults from GDI and USER ----------------------------------------------------------------

// A world on the library that paints on the raster path, or on its copy that
// paints through GDI, whatever the environment says.
static world *load_world(bool gdi)
{
    return new world(gdi ? hostsim::host::paint::gdi : hostsim::host::paint::direct);
}

// A frame that repaints every screen from nothing. It sets the theme first:
// under a theme the calls left unknown (any int may reach z_mado_color), the
// face colours make no colour at all, so a frame would paint with whatever
// the record held, and after a colour call that failed that is no brush.
static void clean_frame(world &w)
{
    for (auto *s : w.screens) s->clear(0x123456);
    w.h.call("z_mado_color", 0, 0);
    for (int id = 0; id < 3; id++) {
        screen_ctx *c = &w.screens[id]->ctx;
        w.h.cur_screen = id;
        w.h.call("z_mouse", 20, 30, 64, 48);
        w.h.call("z_bl_bt", 0, 0);
        w.h.stream("z_aDDbT", {w.six[0], w.six[1], w.six[2], w.six[3], w.six[4], w.six[5]});
        w.h.call("z_demdy02", c, 64, 48);
        w.h.stream("z_mado", {"Window", 3, 40, 20, 5, 2, 0});
        w.h.stream("z_mado_button", {" OK", 3, 2, 2, 30, 0, 4, 0});
        w.h.stream("z_bUt", {"File", 0, 2});
        w.h.call("z_kuroiro", c);
        w.h.stream("z_mes", {"Text 12", 2, 30});
        w.h.stream("z_mes", {"Text 12", 2, 30});
        w.h.stream("z_mes", {"Text 12", 2, 30});
        w.h.call("z_sentaku", c);
    }
    w.h.cur_screen = 0;
}

static bool same_pixels(world &a, world &b)
{
    for (int i = 0; i < 3; i++)
        if (memcmp(a.screens[i]->ctx.pixels, b.screens[i]->ctx.pixels, a.screens[i]->pixel_bytes)) return false;
    return true;
}

// The screen's colour as the host can see it: the record's colour, the
// colours of its brush and pen (none without one), and the DC's text colour
// and background mode.
static bool same_colour_state(const screen_ctx &a, const screen_ctx &b)
{
    auto brush = [](const screen_ctx &c) {
        LOGBRUSH lb{};
        return c.fill_brush && GetObjectA(c.fill_brush, sizeof lb, &lb) ? (int64_t)lb.lbColor : -1;
    };
    auto pen = [](const screen_ctx &c) {
        LOGPEN lp{};
        return c.line_pen && GetObjectA(c.line_pen, sizeof lp, &lp) ? (int64_t)lp.lopnColor : -1;
    };
    return a.cur_color == b.cur_color && brush(a) == brush(b) && pen(a) == pen(b) &&
           GetTextColor(a.buffer_dc) == GetTextColor(b.buffer_dc) && GetBkMode(a.buffer_dc) == GetBkMode(b.buffer_dc);
}

static int run_faults(const std::vector<call> &calls, uint64_t seed, unsigned per_mille)
{
    hooks::reset_fault_report();
    world *fast = load_world(false), *gdi = load_world(true);
    // Each failure counts in its kind; the first few are shown.
    long broken = 0, differing = 0, leaks = 0, shown = 0;
    long colour_differing = 0, brush_faults_before = 0;  // calls painted otherwise where a brush failed
    bool unmended[3] = {};
    auto fail = [&](long &kind, const char *what, size_t i) {
        kind++;
        if (shown++ < 5) printf("stress: FAILED at call %zu: %s: %s\n", i, what, describe(calls[i]).c_str());
    };
    for (world *w : {fast, gdi}) hooks::set_gdi_mode(w->h.module(), hooks::gdi_mode::faulty);
    // The first half meets only faults both paths meet alike, and both must
    // paint the same; the second half also has fills and texts fail.
    for (size_t i = 0; i < calls.size(); i++) {
        bool paint_faults = i >= calls.size() / 2;
        hooks::plan_faults({per_mille, seed + i / 1000,
                            hooks::SHARED | hooks::QUERY | (paint_faults ? hooks::PAINT : 0u)});
        std::vector<uint8_t> before[2] = {pixels_of(*fast), pixels_of(*gdi)};
        for (world *w : {fast, gdi}) {
            int32_t result = 0;
            int fetches = 0;
            if (!guarded(*w, calls[i], result, fetches)) {
                fail(broken, "crash", i);
                break;
            }
            outcome o = check_after(*w, calls[i]);
            if (o.failed) fail(broken, o.what.c_str(), i);
            if (hooks::live_handles(w->h.module()) > 2 * 3 + 1 + hooks::inspector_handles(w->h.module()))
                fail(leaks, "more live handles than it holds", i);
        }
        // A brush that could not be made: the raster path has written the
        // fills before the call's end in the colour asked for, where GDI
        // painted them with no brush; and each path's record keeps what its
        // own brushes left until the screen's next colour mends it. Those
        // calls are counted apart, on the screens the call painted, and on
        // each screen until its colour state is the same on both paths again.
        bool brush_fault = hooks::faults_so_far().brush_faults != brush_faults_before;
        brush_faults_before = hooks::faults_so_far().brush_faults;
        std::vector<uint8_t> after[2] = {pixels_of(*fast), pixels_of(*gdi)};
        bool counted = false;
        size_t at = 0;
        for (int k = 0; k < 3; k++) {
            hostsim::screen &a = *fast->screens[k], &b = *gdi->screens[k];
            bool painted = false;
            for (int j = 0; j < 2; j++) painted |= memcmp(before[j].data() + at, after[j].data() + at, a.pixel_bytes) != 0;
            at += a.pixel_bytes;
            bool apart = (brush_fault && painted) || unmended[k];
            unmended[k] = (brush_fault || unmended[k]) && !same_colour_state(a.ctx, b.ctx);
            if (!memcmp(a.ctx.pixels, b.ctx.pixels, a.pixel_bytes)) continue;
            if (paint_faults || apart) {
                colour_differing += !paint_faults && !counted;
                counted = true;
                memcpy(b.ctx.pixels, a.ctx.pixels, a.pixel_bytes);  // both start the next call alike again
            } else {
                fail(differing, "the two paths painted differently", i);
                break;
            }
        }
    }
    const hooks::fault_report r = hooks::faults_so_far();
    for (world *w : {fast, gdi}) hooks::set_gdi_mode(w->h.module(), hooks::gdi_mode::real);
    clean_frame(*fast);
    clean_frame(*gdi);
    bool recovered = same_pixels(*fast, *gdi);
    // The same calls on a library that never met a fault (loaded afresh,
    // once the faulty ones are gone), then the same frame.
    std::vector<std::vector<uint8_t>> after(3);
    for (int k = 0; k < 3; k++)
        after[k].assign(fast->screens[k]->ctx.pixels, fast->screens[k]->ctx.pixels + fast->screens[k]->pixel_bytes);
    delete fast;
    delete gdi;
    world *clean = load_world(false);
    for (const call &c : calls) {
        int32_t result = 0;
        int fetches = 0;
        guarded(*clean, c, result, fetches);
    }
    clean_frame(*clean);
    for (int k = 0; k < 3; k++)
        recovered &= memcmp(after[k].data(), clean->screens[k]->ctx.pixels, after[k].size()) == 0;
    delete clean;
    if (!recovered) printf("stress: FAILED: after the faults a frame painted otherwise than without them\n");

    printf("stress: seed %llu, %zu calls on each path, %ld GDI and USER calls that could fail, %ld faults:\n",
           (unsigned long long)seed, calls.size(), r.calls, r.faults);
    hooks::print_faults(stdout);
    printf("stress: with faults: crashes, stray writes and broken records %ld, handles deleted that were not "
           "its own or twice %ld, handles kept too many %ld, calls where the paths painted differently %ld, "
           "frames after the faults painted otherwise %d; apart: calls where a brush that could not be made "
           "painted otherwise %ld\n",
           broken, r.foreign_deletes, leaks, differing, recovered ? 0 : 1, colour_differing);
    return broken || r.foreign_deletes || leaks || differing || !recovered ? 1 : 0;
}

// One seed's run: its calls, then the checks on one library, or with faults
// on both side by side. 0 when everything held.
static int run_seed(long n, uint64_t seed, unsigned faults)
{
    generator g{{seed * 0x9E3779B97F4A7C15ull + 1}};
    long frames = 0;
    std::vector<call> calls = g.sequence(n, frames);
    // A long run calls every export of the table: one added to it is called
    // here with nothing more, or named.
    std::vector<bool> called((size_t)EXPORTS);
    for (const call &c : calls) called[(size_t)c.fn] = true;
    for (int i = 0; i < EXPORTS && n >= 100 * EXPORTS; i++)
        if (!called[(size_t)i]) {
            printf("stress: FAILED: %ld calls of seed %llu never call %s\n", n, (unsigned long long)seed, exports[i].name);
            return 1;
        }
    if (faults) return run_faults(calls, seed, faults);
    DWORD t0 = GetTickCount();
    size_t at = 0;
    outcome o = run(calls, at);
    DWORD ms = GetTickCount() - t0;

    // With a replaced brush or pen left alive on every colour call, the
    // process would have run out of GDI objects by now.
    HBRUSH probe = CreateSolidBrush(0);
    bool room = probe != nullptr;
    if (probe) DeleteObject(probe);

    printf("stress: seed %llu, %ld calls in %ld frames, %ld bad inputs, %lu ms\n", (unsigned long long)seed, n, frames,
           g.bad, ms);
    printf("stress: checks: %ld stray-write, %ld brush-and-pen, %ld one-hot, %ld pending-error\n", checks_guard,
           checks_gdi, checks_hot, checks_error);
    if (!o.failed && room) {
        printf("stress: crashes 0, hangs 0, stray writes 0, leaked objects 0, changes under a pending error 0\n");
        return 0;
    }
    if (!o.failed) {
        printf("stress: FAILED: GDI objects ran out\n");
        return 1;
    }
    printf("stress: FAILED at call %zu of seed %llu: %s\n", at, (unsigned long long)seed, o.what.c_str());
    std::vector<call> failing(calls.begin(), calls.begin() + (long)at + 1);
    std::vector<call> shortest = shrink(failing, o.what);
    printf("stress: the shortest sequence found that still fails (%zu calls):\n", shortest.size());
    for (const call &c : shortest) printf("    %s\n", describe(c).c_str());
    return 1;
}

// SEEDS is a seed, a range FIRST-LAST, or a list of them split by commas
// ("1-3,12345"): each seed runs in turn.
int main(int argc, char **argv)
{
    long n = argc > 1 ? atol(argv[1]) : 20000;
    const char *seeds_text = argc > 2 ? argv[2] : "1";
    unsigned faults = argc > 3 ? (unsigned)atoi(argv[3]) : 0;
    AddVectoredExceptionHandler(1, on_exception);
    CreateThread(nullptr, 0, watchdog, nullptr, 0, nullptr);

    long failed = 0, seeds = 0;
    for (const char *p = seeds_text; *p;) {
        char *end;
        uint64_t first = strtoull(p, &end, 0), last = first;
        if (*end == '-') last = strtoull(end + 1, &end, 0);
        for (uint64_t seed = first; seed <= last && seed >= first; seed++, seeds++) failed += run_seed(n, seed, faults);
        if (*end != ',') break;
        p = end + 1;
    }
    if (seeds > 1) printf("stress: %ld seeds (%s): %ld passed, %ld failed\n", seeds, seeds_text, seeds - failed, failed);
    return failed || !seeds ? 1 : 0;
}
