// The checks for script authors: each case is a short call sequence with
// one mistake, which must produce exactly its line, and the same sequence
// done right, which must produce none. Then the summing up of repeats, and
// the two places findings go: a file, and the debug output.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "editor.h"
#include "fixture.h"

// A file of this process's own: the test runs beside its other builds.
static const std::string FILE_NAME_ = "checks-findings-" + std::to_string(GetCurrentProcessId()) + ".txt";
static const char *const FILE_NAME = FILE_NAME_.c_str();

// A library loaded with TESMOR_CHECK naming a fresh file.
struct checked {
    hostsim::host *h;
    hostsim::screen *s;
    script_array six[6] = {script_array{1024}, script_array{64}, script_array{64},
                           script_array{64},   script_array{64}, script_array{128}};
    checked()
    {
        DeleteFileA(FILE_NAME);
        SetEnvironmentVariableA("TESMOR_CHECK", FILE_NAME);
        h = new hostsim::host();
        SetEnvironmentVariableA("TESMOR_CHECK", nullptr);
        s = &h->make_screen(0, 400, 300);
        h->make_screen(1, 16, 8);
    }
    // Unloads the library (closing the file) and hands back what it wrote.
    std::string findings()
    {
        delete h;
        h = nullptr;
        std::ifstream f(FILE_NAME);
        std::stringstream text;
        text << f.rdbuf();
        return text.str();
    }
    ~checked()
    {
        delete h;
        DeleteFileA(FILE_NAME);
    }

    int32_t screen() const { return (int32_t)(intptr_t)&s->ctx; }
    void input(int x, int y, bool press = false, bool held = false)
    {
        h->call("z_mouse", x, y, 400, 300);
        h->call("z_bl_bt", press ? 512 : 0, held ? 1 : 0);
    }
    void begin() { h->stream("z_aDDbT", {six[0], six[1], six[2], six[3], six[4], six[5]}); }
    // Input, frame begin and erase: what opens a frame. The next call is call 3.
    void frame(int x = 390, int y = 290, bool press = false, bool held = false)
    {
        input(x, y, press, held);
        begin();
        h->call("z_sentakukuro", &s->ctx);
    }
    void window(int slot = 0) { h->stream("z_mado", {"w", slot, 200, 100, 97, 29, 0}); }
    void outline() { h->call("z_sentaku", &s->ctx); }
    void bar(int items = 3)
    {
        h->stream("z_bUt", {"File", 0, items});
        for (int j = 0; j < items; j++) h->stream("z_a_bUt", {"Item", 0, j});
    }
    void erase() { h->call("z_sentakukuro", &s->ctx); }
};

// The line of a frame begun after one that had no z_sentakukuro while a
// window drag or its erase was pending.
static std::string drag_calls_missing(int frame)
{
    char line[400];
    snprintf(line, sizeof line,
             "tesmor: frame %d, call 1: z_aDDbT(var, var, var, var, var, var): drag-calls-missing frame %d had no "
             "z_sentakukuro while a window drag or a dropped window's erase was pending; the outline or the dragged "
             "window's old place was left on the screen; call z_sentakukuro in every frame, right after z_aDDbT\n",
             frame, frame - 1);
    return line;
}

// Window 0 grabbed (folded first, or open) and released, and then left out
// of the frames: no z_mado drops it, so its drag flag stays set after the
// erase timer has run out. The frame after that has its z_sentakukuro only
// when `erased`.
static void drag_left_undropped(checked &c, bool folded, bool erased)
{
    c.frame(folded ? 295 : 150, 60, folded); c.window(); c.outline();  // folded by a click, or only shown
    c.frame(150, 60, true, true); c.window(); c.outline();             // the drag begins
    for (int k = 0; k < 3; k++) { c.frame(170, 70); c.outline(); }     // released; the timer runs out
    c.input(170, 70); c.begin(); if (erased) c.erase(); c.outline();
    c.input(170, 70); c.begin();
}

// The choice of item 1 of menu 0, made in frame 3 and never cleared, made
// again in frame 35 (the list reopened in frame 34 without item 1), with
// z_resetF_B just before when `reset`, up to frame 64.
static void choice_made_twice(checked &c, bool reset)
{
    c.frame(30, 8, true); c.bar();
    c.frame(30, 45); c.bar();
    c.frame(30, 45, true); c.bar();
    for (int k = 0; k < 30; k++) { c.frame(390, 290); c.bar(); }
    c.frame(30, 8, true);
    c.h->stream("z_bUt", {"File", 0, 3});
    c.h->stream("z_a_bUt", {"Item", 0, 0});
    c.h->stream("z_a_bUt", {"Item", 0, 2});
    c.frame(30, 45, true); if (reset) c.h->call("z_resetF_B", 0, 1); c.bar();
    for (int k = 0; k < 29; k++) { c.frame(390, 290); c.bar(); }
}

// A press and hold at (x, y) on window 0, which has a push button at client
// (10, 10): on the title it begins a drag. The frame after has no
// z_sentakukuro.
static void press_then_no_erase(checked &c, int x, int y, bool on_button)
{
    int clicks = 0;
    auto frame_body = [&] {
        c.window();
        clicks += c.h->stream("z_mado_button", {"b", 0, 10, 10, 63, 15, 0, 0}) == -10;
        c.outline();
    };
    c.frame(x, y); frame_body();
    c.frame(x, y, true, true); frame_body();
    c.input(x, y); c.begin(); frame_body();
    c.input(x, y); c.begin();
    EXPECT_EQ(clicks, on_button ? 1 : 0);
}

// A drag under way, and a frame begun `begins` times.
static void drag_frame_begun(checked &c, int begins)
{
    c.frame(150, 60); c.window(); c.outline();
    c.frame(150, 60, true, true); c.window(); c.outline();  // the drag begins
    c.input(170, 70, false, true);
    for (int k = 0; k < begins; k++) c.begin();
    c.erase(); c.window(); c.outline();
    c.input(170, 70, false, true); c.begin();
}

// Three frames of window 0; from the second on its x and y are the xs and
// ys z_aDDbT reported, in every frame when `always`, else in one only.
static void placed_from_xs(checked &c, bool always)
{
    for (int f = 1; f <= 3; f++) {
        c.frame();
        bool fed = f > 1 && (always || f == 2);
        c.h->stream("z_mado", {"w", 0, 200, 100, fed ? c.six[1][0] : 97, fed ? c.six[2][0] : 29, 0});
        c.outline();
    }
}

// Window 0 dragged 40 rows up and dropped: z_mado holds it at row 21. Then
// two frames place it at its xs and ys (only the first when `twice` is
// false), and it walks by (3, 0) along the top.
static void lifted_then_fed(checked &c, bool twice)
{
    c.frame(150, 60); c.window(); c.outline();
    c.frame(150, 60, true, true); c.window(); c.outline();  // the drag begins
    c.frame(150, 20, false, true); c.window(); c.outline();
    for (int k = 0; k < 4; k++) { c.frame(150, 20); c.window(); c.outline(); }  // dropped, its old place erased
    for (int f = 0; f < 2; f++) {
        c.frame(150, 20);
        bool fed = twice || f == 0;
        c.h->stream("z_mado", {"w", 0, 200, 100, fed ? c.six[1][0] : 97, fed ? c.six[2][0] : 29, 0});
        c.outline();
    }
}

struct check_case {
    const char *id;
    std::function<void(checked &)> wrong, right;
    std::function<std::string(checked &)> line;  // the exact line the wrong sequence gives
};

static std::string fmt(const char *f, long v, long w = 0)
{
    char b[768];
    snprintf(b, sizeof b, f, v, w);
    return b;
}

// A screen record the library has not seen handed out by the host's
// get_screen: it can name it only by its address.
static std::string unseen(const checked &c)
{
    return fmt("screen 0x%08lx", (long)(uint32_t)c.screen());
}

// Item 1 of menu 0 chosen in frame 3, item 0 of menu 1 in frame 6, up to
// frame 67; each cleared at once when `reset`.
static void two_choices(checked &c, bool reset)
{
    auto bars = [&] {
        c.bar();
        c.h->stream("z_bUt", {"Edit", 1, 3});
        for (int j = 0; j < 3; j++) c.h->stream("z_a_bUt", {"Item", 1, j});
    };
    c.frame(30, 8, true); bars();
    c.frame(30, 45); bars();
    c.frame(30, 45, true); bars();
    c.frame(90, 8, true); if (reset) c.h->call("z_resetF_B", 0, 1); bars();
    c.frame(90, 27); bars();
    c.frame(90, 27, true); bars();
    c.frame(390, 290); if (reset) c.h->call("z_resetF_B", 1, 0); bars();
    for (int k = 0; k < 60; k++) { c.frame(390, 290); bars(); }
}

static var_desc no_data{};  // a variable whose data pointer is null

// A drag's frame 3 without z_sentaku.
static const std::string OUTLINE_MISSING_4 =
    "tesmor: frame 4, call 1: z_aDDbT(var, var, var, var, var, var): outline-missing frame 3 had no z_sentaku; no "
    "drag outline was drawn in it, and a drop moves the window only by the travel the latest z_sentaku kept; call "
    "z_sentaku in every frame, after the last window\n";

TEST(checks, EachMistakeGivesItsLineAndDoneRightNone)
{
    const check_case cases[] = {
        {"index-range", [](checked &c) { c.frame(); c.h->stream("z_mado", {"w", 16, 20, 10, 0, 0, 0}); },
         [](checked &c) { c.frame(); c.h->stream("z_mado", {"w", 15, 20, 10, 0, 0, 0}); },
         [](checked &) { return std::string("tesmor: frame 1, call 3: z_mado(\"w\", 16, 20, 10, 0, 0, 0): index-range "
                                            "the window slot 16 is outside 0..15; the call painted nothing, changed "
                                            "nothing and returned 0; pass an index from 0 to 15\n"); }},
        {"index-range, slots past 31",
         [](checked &c) {
             c.frame();
             c.h->stream("z_mado", {"w", 32, 200, 100, 97, 29, 0}); c.h->stream("z_mado_boxf", {0, 0, 0, 5, 5});
             c.h->stream("z_bUt", {"File", 32, 1}); c.h->stream("z_a_bUt", {"Item", 0, 0});
         },
         [](checked &c) { c.frame(); c.window(0); c.h->stream("z_mado_boxf", {0, 0, 0, 5, 5}); c.bar(1); },
         [](checked &) { return std::string("tesmor: frame 1, call 3: z_mado(\"w\", 32, 200, 100, 97, 29, 0): "
                                            "index-range the window slot 32 is outside 0..15; the call painted "
                                            "nothing, changed nothing and returned 0; pass an index from 0 to 15\n"
                                            "tesmor: frame 1, call 4: z_mado_boxf(0, 0, 0, 5, 5): "
                                            "content-before-window window 0 has had no z_mado in this frame; it was "
                                            "placed where the window stood last frame; paint it after window 0's "
                                            "z_mado\n"
                                            "tesmor: frame 1, call 5: z_bUt(\"File\", 32, 1): index-range the menu 32 "
                                            "is outside 0..15; the call painted nothing, changed nothing and returned "
                                            "0; pass an index from 0 to 15\n"
                                            "tesmor: frame 1, call 6: z_a_bUt(\"Item\", 0, 0): item-before-title title "
                                            "0 has had no z_bUt in this frame; the title's open list is painted over "
                                            "it; call z_bUt for title 0 before its items\n"); }},
        {"index-range, a toggle slot",
         [](checked &c) { c.frame(); c.window(); c.h->stream("z_mado_button_o", {"t", 0, 0, 0, 0, 0, 0, 0, 16}); },
         [](checked &c) { c.frame(); c.window(); c.h->stream("z_mado_button_o", {"t", 0, 0, 0, 0, 0, 0, 0, 15}); },
         [](checked &) { return std::string("tesmor: frame 1, call 4: z_mado_button_o(\"t\", 0, 0, 0, 0, 0, 0, 0, 16): "
                                            "index-range the toggle slot 16 is outside 0..15; the call painted "
                                            "nothing, changed nothing and returned 0; pass an index from 0 to 15\n"); }},
        {"null-screen", [](checked &c) { c.h->call("z_siroiro", 0); },
         [](checked &c) { c.h->call("z_siroiro", c.screen()); },
         [](checked &) { return std::string("tesmor: frame 0, call 1: z_siroiro(0, 0, 0, 0): null-screen the screen "
                                            "record is null; the call painted nothing and returned 0; pass the screen "
                                            "record the host gives\n"); }},
        {"no-screen", [](checked &c) { c.h->cur_screen = 9; c.h->stream("z_boxf", {1, 2, 3, 4}); },
         [](checked &c) { c.h->stream("z_boxf", {1, 2, 3, 4}); },
         [](checked &) { return std::string("tesmor: frame 0, call 1: z_boxf(1, 2, 3, 4): no-screen the current screen "
                                            "id 9 names no screen; the call painted nothing and returned 0; make the "
                                            "current screen one the host has\n"); }},
        {"no-source", [](checked &c) { c.h->stream("z_gcopy", {5, 0, 0, 4, 4, 0, 0}); },
         [](checked &c) { c.h->stream("z_gcopy", {1, 0, 0, 4, 4, 0, 0}); },
         [](checked &) { return std::string("tesmor: frame 0, call 1: z_gcopy(5, 0, 0, 4, 4, 0, 0): no-source the source "
                                            "screen id 5, the current screen 0 plus the offset 5, names no screen; "
                                            "nothing was copied; the offset counts from the current screen: for "
                                            "screen S write S - 0\n"); }},
        {"null-variable",
         [](checked &c) { c.h->stream("z_aDDbT", {arg(nullptr, 0), c.six[1], c.six[2], c.six[3], c.six[4], c.six[5]}); },
         [](checked &c) { c.begin(); },
         [](checked &) { return std::string("tesmor: frame 1, call 1: z_aDDbT(null var, var, var, var, var, var): "
                                            "null-variable argument 1 is a null variable; nothing was read from or "
                                            "written to it; pass an array the script has made\n"); }},
        {"null-variable, no data",
         [](checked &c) { c.h->call("z_bl_mib", &no_data); }, [](checked &c) { c.h->call("z_bl_mib", c.six[4].var()); },
         [](checked &) { return fmt("tesmor: frame 0, call 1: z_bl_mib(%ld, 0, 0, 0): null-variable the variable has "
                                    "no data; nothing was read from or written to it; pass an array the script has "
                                    "made\n", (long)(intptr_t)&no_data); }},
        {"null-result", [](checked &c) { c.h->call("func1", 0, 5); },
         [](checked &c) { int32_t v; c.h->call("func1", (int32_t)(intptr_t)&v, 5); },
         [](checked &) { return std::string("tesmor: frame 0, call 1: func1(0, 5, 0, 0): null-result the result "
                                            "pointer is null; nothing was written; pass a pointer to an int\n"); }},
        {"null-buffer", [](checked &c) { c.h->call("func3", c.screen(), 0, 0, 0); },
         [](checked &c) { char b[260]; c.h->call("func3", c.screen(), 0, 0, (int32_t)(intptr_t)b); },
         [](checked &c) { return "tesmor: frame 0, call 1: func3(" + unseen(c) + ", 0, 0, 0): null-buffer the text "
                                 "buffer is null; the title was not copied; pass a buffer of at least 260 bytes\n"; }},
        {"before-first-frame", [](checked &c) { c.window(2); }, [](checked &c) { c.frame(); c.window(2); },
         [](checked &) { return std::string("tesmor: frame 0, call 1: z_mado(\"w\", 2, 200, 100, 97, 29, 0): "
                                            "before-first-frame no z_aDDbT has run yet; nothing reacts to the pointer "
                                            "until the first z_aDDbT; call z_mouse, z_bl_bt and z_aDDbT before the "
                                            "first window\n"); }},
        {"before-first-frame, window 0's content", [](checked &c) { c.h->stream("z_mado_boxf", {0, 0, 0, 5, 5}); },
         [](checked &c) { c.frame(); c.window(0); c.h->stream("z_mado_boxf", {0, 0, 0, 5, 5}); },
         [](checked &) { return std::string("tesmor: frame 0, call 1: z_mado_boxf(0, 0, 0, 5, 5): before-first-frame "
                                            "no z_aDDbT has run yet; nothing reacts to the pointer until the first "
                                            "z_aDDbT; call z_mouse, z_bl_bt and z_aDDbT before the first window\n"
                                            "tesmor: frame 0, call 1: z_mado_boxf(0, 0, 0, 5, 5): "
                                            "content-before-window window 0 has had no z_mado in this frame; it was "
                                            "placed where the window stood last frame; paint it after window 0's "
                                            "z_mado\n"); }},
        {"no-frame-begin",
         [](checked &c) { c.frame(); c.h->call("z_mouse", 5, 5, 400, 300); c.h->call("z_mouse", 6, 6, 400, 300); },
         [](checked &c) { c.frame(); c.h->call("z_mouse", 5, 5, 400, 300); c.begin(); c.h->call("z_mouse", 6, 6, 400, 300); },
         [](checked &) { return std::string("tesmor: frame 1, call 4: z_mouse(6, 6, 400, 300): no-frame-begin called "
                                            "again with no z_aDDbT since the last time; the earlier input was "
                                            "overwritten, unseen; call z_aDDbT once in each frame, after its input\n"); }},
        {"no-frame-begin, z_bl_bt", [](checked &c) { c.frame(); c.h->call("z_bl_bt", 0, 0); c.h->call("z_bl_bt", 0, 0); },
         [](checked &c) { c.frame(); c.h->call("z_bl_bt", 0, 0); c.begin(); c.h->call("z_bl_bt", 0, 0); },
         [](checked &) { return std::string("tesmor: frame 1, call 4: z_bl_bt(0, 0, 0, 0): no-frame-begin called again "
                                            "with no z_aDDbT since the last time; the earlier input was overwritten, "
                                            "unseen; call z_aDDbT once in each frame, after its input\n"); }},
        {"pointer-mid-frame",
         [](checked &c) { c.frame(); c.window(); c.h->call("z_mouse", 5, 5, 400, 300); c.outline(); },
         [](checked &c) { c.frame(); c.window(); c.outline(); c.h->call("z_mouse", 5, 5, 400, 300); },
         [](checked &) { return std::string("tesmor: frame 1, call 4: z_mouse(5, 5, 400, 300): pointer-mid-frame "
                                            "called after z_aDDbT and before z_sentaku; the outline's erase next frame "
                                            "misses where z_sentaku drew it; send z_mouse and z_bl_bt before z_aDDbT, "
                                            "or after z_sentaku\n"); }},
        {"erase-too-late",
         [](checked &c) { c.input(390, 290); c.begin(); c.window(); c.h->call("z_sentakukuro", c.screen()); },
         [](checked &c) { c.input(390, 290); c.begin(); c.h->call("z_sentakukuro", c.screen()); c.window(); },
         [](checked &) { return std::string("tesmor: frame 1, call 3: z_sentakukuro(screen 0, 0, 0, 0): erase-too-late "
                                            "a window was painted before it in this frame; the erase painted over the "
                                            "windows already painted in this frame; call z_sentakukuro right after "
                                            "z_aDDbT, before the first window\n"); }},
        {"window-after-outline", [](checked &c) { c.frame(); c.outline(); c.window(); },
         [](checked &c) { c.frame(); c.window(); c.outline(); },
         [](checked &) { return std::string("tesmor: frame 1, call 4: z_mado(\"w\", 0, 200, 100, 97, 29, 0): "
                                            "window-after-outline z_sentaku already drew the outline in this frame; "
                                            "the window covers the drag outline; paint every window before z_sentaku\n"); }},
        {"window-after-outline, z_demdy04a",
         [](checked &c) { c.frame(); c.outline(); c.h->call("z_demdy04a", c.screen(), 0, 200, 100); },
         [](checked &c) { c.frame(); c.h->call("z_demdy04a", c.screen(), 0, 200, 100); c.outline(); },
         [](checked &) { return std::string("tesmor: frame 1, call 4: z_demdy04a(screen 0, 0, 200, 100): "
                                            "window-after-outline z_sentaku already drew the outline in this frame; "
                                            "the window covers the drag outline; paint every window before "
                                            "z_sentaku\n"); }},
        {"drag-calls-missing",
         [](checked &c) {
             c.frame(150, 60); c.window(); c.outline();
             c.frame(150, 60, true, true); c.window(); c.outline();  // the drag begins
             c.input(170, 70, false, true); c.begin(); c.window(); c.outline();  // no z_sentakukuro
             c.input(170, 70, false, true); c.begin();
         },
         [](checked &c) {
             c.frame(150, 60); c.window(); c.outline();
             c.frame(150, 60, true, true); c.window(); c.outline();
             c.frame(170, 70, false, true); c.window(); c.outline();
             c.input(170, 70, false, true); c.begin();
         },
         [](checked &) { return drag_calls_missing(4); }},
        {"drag-calls-missing, no z_sentaku",
         [](checked &c) {
             c.frame(150, 60); c.window(); c.outline();
             c.frame(150, 60, true, true); c.window(); c.outline();  // the drag begins
             c.frame(170, 70, false, true);  // no z_sentaku (and no window, so the input after it is not mid-frame)
             c.input(170, 70, false, true); c.begin();
         },
         [](checked &c) {
             c.frame(150, 60); c.window(); c.outline();
             c.frame(150, 60, true, true); c.window(); c.outline();
             c.frame(170, 70, false, true); c.outline();
             c.input(170, 70, false, true); c.begin();
         },
         [](checked &) { return OUTLINE_MISSING_4; }},
        {"drag-calls-missing, neither call",
         [](checked &c) {
             c.frame(150, 60); c.window(); c.outline();
             c.frame(150, 60, true, true); c.window(); c.outline();  // the drag begins
             c.input(170, 70, false, true); c.begin();  // no z_sentakukuro, no z_sentaku
             c.input(170, 70, false, true); c.begin();
         },
         [](checked &c) {
             c.frame(150, 60); c.window(); c.outline();
             c.frame(150, 60, true, true); c.window(); c.outline();
             c.frame(170, 70, false, true); c.outline();
             c.input(170, 70, false, true); c.begin();
         },
         [](checked &) { return drag_calls_missing(4) + OUTLINE_MISSING_4; }},
        {"drag-calls-missing, the erase after a drop",
         [](checked &c) {
             c.frame(150, 60); c.window(); c.outline();
             c.frame(150, 60, true, true); c.window(); c.outline();  // the drag begins
             c.frame(170, 70, false, true); c.window(); c.outline();
             c.frame(170, 70); c.window(); c.outline();  // released and dropped: the erase is to come
             c.input(170, 70); c.begin(); c.window(); c.outline();  // no z_sentakukuro
             c.input(170, 70); c.begin();
         },
         [](checked &c) {
             c.frame(150, 60); c.window(); c.outline();
             c.frame(150, 60, true, true); c.window(); c.outline();
             c.frame(170, 70, false, true); c.window(); c.outline();
             c.frame(170, 70); c.window(); c.outline();
             c.frame(170, 70); c.window(); c.outline();  // the old place is erased
             c.input(170, 70); c.begin(); c.window(); c.outline();  // so this frame needs no z_sentakukuro
             c.input(170, 70); c.begin();
         },
         [](checked &) { return drag_calls_missing(6); }},
        {"drag-calls-missing, an open window not yet dropped", [](checked &c) { drag_left_undropped(c, false, false); },
         [](checked &c) { drag_left_undropped(c, false, true); },
         [](checked &) { return drag_calls_missing(7); }},
        {"drag-calls-missing, a folded window not yet dropped", [](checked &c) { drag_left_undropped(c, true, false); },
         [](checked &c) { drag_left_undropped(c, true, true); },
         [](checked &) { return drag_calls_missing(7); }},
        {"content-before-window", [](checked &c) { c.frame(); c.h->stream("z_mado_boxf", {2, 0, 0, 5, 5}); c.window(2); },
         [](checked &c) { c.frame(); c.window(2); c.h->stream("z_mado_boxf", {2, 0, 0, 5, 5}); },
         [](checked &) { return std::string("tesmor: frame 1, call 3: z_mado_boxf(2, 0, 0, 5, 5): "
                                            "content-before-window window 2 has had no z_mado in this frame; it was "
                                            "placed where the window stood last frame; paint it after window 2's "
                                            "z_mado\n"); }},
        {"item-before-title", [](checked &c) { c.frame(); c.h->stream("z_a_bUt", {"Open", 0, 0}); c.bar(1); },
         [](checked &c) { c.frame(); c.bar(1); },
         [](checked &) { return std::string("tesmor: frame 1, call 3: z_a_bUt(\"Open\", 0, 0): item-before-title title "
                                            "0 has had no z_bUt in this frame; the title's open list is painted over "
                                            "it; call z_bUt for title 0 before its items\n"); }},
        {"item-past-count", [](checked &c) { c.frame(); c.bar(2); c.h->stream("z_a_bUt", {"Late", 0, 2}); },
         [](checked &c) { c.frame(); c.bar(3); },
         [](checked &) { return std::string("tesmor: frame 1, call 6: z_a_bUt(\"Late\", 0, 2): item-past-count item 2 is "
                                            "past the 2 items title 0 was given; the item was handled outside the list "
                                            "the title painted; give title 0 a count of 3 or more in its z_bUt\n"); }},
        {"called-twice", [](checked &c) { c.frame(); c.window(2); c.window(2); },
         [](checked &c) { c.frame(); c.window(2); c.window(3); },
         [](checked &) { return std::string("tesmor: frame 1, call 4: z_mado(\"w\", 2, 200, 100, 97, 29, 0): "
                                            "called-twice window 2 already had its z_mado in this frame; both calls "
                                            "ran; give each window and each title one call a frame\n"); }},
        {"called-twice, a title",
         [](checked &c) { c.frame(); c.h->stream("z_bUt", {"File", 0, 1}); c.h->stream("z_bUt", {"File", 0, 1}); },
         [](checked &c) { c.frame(); c.h->stream("z_bUt", {"File", 0, 1}); c.h->stream("z_bUt", {"Edit", 1, 1}); },
         [](checked &) { return std::string("tesmor: frame 1, call 4: z_bUt(\"File\", 0, 1): called-twice title 0 "
                                            "already had its z_bUt in this frame; both calls ran; give each window and "
                                            "each title one call a frame\n"); }},
        {"press-repeated", [](checked &c) { c.frame(5, 5, true, true); c.outline(); c.frame(5, 5, true, true); },
         [](checked &c) {
             c.frame(5, 5, true, true); c.outline(); c.frame(5, 5, false, true); c.outline();
             c.frame(5, 5, true); c.outline(); c.frame(5, 5, true); c.outline();  // two clicks, let go within their frames
             for (int k = 0; k < 2; k++) {  // held, with other bits of the button word: no press
                 c.h->call("z_mouse", 5, 5, 400, 300); c.h->call("z_bl_bt", 1, 1); c.begin(); c.erase(); c.outline();
             }
         },
         [](checked &) { return std::string("tesmor: frame 1, call 5: z_bl_bt(512, 1, 0, 0): press-repeated the press "
                                            "(512) was sent again while the button stayed held; the press counted "
                                            "again; send 512 only in the frame the button goes down, and z_bl_bt(0, 1) "
                                            "while it stays down\n"); }},
        {"choice-not-cleared",
         [](checked &c) {
             c.frame(30, 8, true); c.bar();
             c.frame(30, 45); c.bar();
             c.frame(30, 45, true); c.bar();  // item 1 chosen
             for (int k = 0; k < 61; k++) { c.frame(390, 290); c.bar(); }
         },
         [](checked &c) {
             c.frame(30, 8, true); c.bar();
             c.frame(30, 45); c.bar();
             c.frame(30, 45, true); c.bar();
             c.frame(390, 290); c.h->call("z_resetF_B", 0, 1); c.bar();
             for (int k = 0; k < 60; k++) { c.frame(390, 290); c.bar(); }
         },
         [](checked &) { return std::string("tesmor: frame 64, call 1: z_aDDbT(var, var, var, var, var, var): "
                                            "choice-not-cleared item 1 of menu 0 has been chosen for 60 frames; the "
                                            "item stays chosen; call z_resetF_B(0, 1) when the script acts on the "
                                            "choice\n"); }},
        {"choice-not-cleared, two items of two menus", [](checked &c) { two_choices(c, false); },
         [](checked &c) { two_choices(c, true); },
         [](checked &) { return std::string("tesmor: frame 64, call 1: z_aDDbT(var, var, var, var, var, var): "
                                            "choice-not-cleared item 1 of menu 0 has been chosen for 60 frames; the "
                                            "item stays chosen; call z_resetF_B(0, 1) when the script acts on the "
                                            "choice\n"
                                            "tesmor: frame 67, call 1: z_aDDbT(var, var, var, var, var, var): "
                                            "choice-not-cleared item 0 of menu 1 has been chosen for 60 frames; the "
                                            "item stays chosen; call z_resetF_B(1, 0) when the script acts on the "
                                            "choice\n"); }},
        {"choice-not-cleared, chosen again after z_resetF_B", [](checked &c) { choice_made_twice(c, false); },
         [](checked &c) { choice_made_twice(c, true); },
         [](checked &) { return std::string("tesmor: frame 64, call 1: z_aDDbT(var, var, var, var, var, var): "
                                            "choice-not-cleared item 1 of menu 0 has been chosen for 60 frames; the "
                                            "item stays chosen; call z_resetF_B(0, 1) when the script acts on the "
                                            "choice\n"); }},
        {"theme-range", [](checked &c) { c.h->call("z_mado_color", 0, 7); }, [](checked &c) { c.h->call("z_mado_color", 0, 3); },
         [](checked &) { return std::string("tesmor: frame 0, call 1: z_mado_color(0, 7, 0, 0): theme-range the theme "
                                            "7 is outside 0..3; z_haiiro and z_haiiroi set no colour; panels keep the "
                                            "colour before them; pass a theme from 0 to 3\n"); }},
        {"theme-range, the first theme past 3", [](checked &c) { c.h->call("z_mado_color", 0, 4); },
         [](checked &c) { c.h->call("z_mado_color", 0, 0); },
         [](checked &) { return std::string("tesmor: frame 0, call 1: z_mado_color(0, 4, 0, 0): theme-range the theme "
                                            "4 is outside 0..3; z_haiiro and z_haiiroi set no colour; panels keep the "
                                            "colour before them; pass a theme from 0 to 3\n"); }},
        {"empty-copy", [](checked &c) { c.h->stream("drawgcopy", {1, 20, 0, 4, 4, 0, 0}); },
         [](checked &c) { c.h->stream("drawgcopy", {1, 10, 0, 4, 4, 0, 0}); },
         [](checked &) { return std::string("tesmor: frame 0, call 1: drawgcopy(1, 20, 0, 4, 4, 0, 0): empty-copy the "
                                            "block lies wholly outside the source screen; nothing was copied; give the "
                                            "block a size above 0 and a place on both screens\n"); }},
        {"no-source, from a current screen other than 0",
         [](checked &c) { c.h->cur_screen = 1; c.h->stream("z_gcopy", {4, 0, 0, 4, 4, 0, 0}); },
         [](checked &c) { c.h->cur_screen = 1; c.h->stream("z_gcopy", {-1, 0, 0, 4, 4, 0, 0}); },
         [](checked &) { return std::string("tesmor: frame 0, call 1: z_gcopy(4, 0, 0, 4, 4, 0, 0): no-source the source "
                                            "screen id 5, the current screen 1 plus the offset 4, names no screen; "
                                            "nothing was copied; the offset counts from the current screen: for "
                                            "screen S write S - 1\n"); }},
        // A frame without z_sentaku and no drag anywhere: its own line, at
        // the frame it is missing from, and the next frame's input, sent
        // where it belongs, is not mid-frame.
        {"outline-missing, with no drag",
         [](checked &c) { c.frame(); c.window(); c.frame(); c.window(); c.outline(); },
         [](checked &c) { c.frame(); c.window(); c.outline(); c.frame(); c.window(); c.outline(); },
         [](checked &) { return std::string("tesmor: frame 2, call 1: z_aDDbT(var, var, var, var, var, var): "
                                            "outline-missing frame 1 had no z_sentaku; no drag outline was drawn in "
                                            "it, and a drop moves the window only by the travel the latest z_sentaku "
                                            "kept; call z_sentaku in every frame, after the last window\n"); }},
        // The same press and hold, then a frame without z_sentakukuro: on a
        // title it begins a drag; on a push button it starts the erase timer
        // too, but there is no drag or dropped window to erase.
        {"drag-calls-missing, a window's drag and not a button's click",
         [](checked &c) { press_then_no_erase(c, 150, 60, false); },
         [](checked &c) { press_then_no_erase(c, 130, 85, true); },
         [](checked &) { return drag_calls_missing(4); }},
        // One mid-frame z_mouse is one line: the next frame's input after
        // z_sentaku is that frame's own.
        {"pointer-mid-frame, then the next frame's input",
         [](checked &c) {
             c.frame(); c.window(); c.h->call("z_mouse", 5, 5, 400, 300); c.outline();
             c.frame(); c.window(); c.outline();
         },
         [](checked &c) { c.frame(); c.window(); c.outline(); c.frame(); c.window(); c.outline(); },
         [](checked &) { return std::string("tesmor: frame 1, call 4: z_mouse(5, 5, 400, 300): pointer-mid-frame "
                                            "called after z_aDDbT and before z_sentaku; the outline's erase next frame "
                                            "misses where z_sentaku drew it; send z_mouse and z_bl_bt before z_aDDbT, "
                                            "or after z_sentaku\n"); }},
        {"pointer-mid-frame, before the first window",
         [](checked &c) { c.frame(); c.h->call("z_bl_bt", 0, 0); c.window(); c.outline(); },
         [](checked &c) { c.frame(); c.window(); c.outline(); c.h->call("z_bl_bt", 0, 0); },
         [](checked &) { return std::string("tesmor: frame 1, call 3: z_bl_bt(0, 0, 0, 0): pointer-mid-frame called "
                                            "after z_aDDbT and before z_sentaku; the outline's erase next frame misses "
                                            "where z_sentaku drew it; send z_mouse and z_bl_bt before z_aDDbT, or "
                                            "after z_sentaku\n"); }},
        {"pointer-mid-frame, right after z_aDDbT",
         [](checked &c) { c.input(390, 290); c.begin(); c.h->call("z_mouse", 5, 5, 400, 300); c.outline(); },
         [](checked &c) { c.input(390, 290); c.begin(); c.outline(); c.h->call("z_mouse", 5, 5, 400, 300); },
         [](checked &) { return std::string("tesmor: frame 1, call 2: z_mouse(5, 5, 400, 300): pointer-mid-frame called "
                                            "after z_aDDbT and before z_sentaku; the outline's erase next frame misses "
                                            "where z_sentaku drew it; send z_mouse and z_bl_bt before z_aDDbT, or "
                                            "after z_sentaku\n"); }},
        // Begun twice in a drag: the first frame is empty, and is missing
        // nothing else.
        {"frame-begun-twice", [](checked &c) { drag_frame_begun(c, 2); }, [](checked &c) { drag_frame_begun(c, 1); },
         [](checked &) { return std::string("tesmor: frame 4, call 1: z_aDDbT(var, var, var, var, var, var): "
                                            "frame-begun-twice called again with nothing since the z_aDDbT before it; "
                                            "the pointer of the frame before was dropped: the erase of its outline "
                                            "goes by this frame's pointer and misses the outline once the pointer "
                                            "moved; call z_aDDbT once a frame\n"); }},
        {"toggle-shared",
         [](checked &c) {
             c.frame(); c.window();
             c.h->stream("z_mado_button_o", {"a", 0, 10, 10, 40, 15, 0, 0, 3});
             c.h->stream("z_mado_button_o", {"b", 0, 60, 10, 40, 15, 0, 0, 3});
             c.outline();
         },
         [](checked &c) {
             c.frame(); c.window();
             c.h->stream("z_mado_button_o", {"a", 0, 10, 10, 40, 15, 0, 0, 3});
             c.h->stream("z_mado_button_o", {"b", 0, 60, 10, 40, 15, 0, 0, 4});
             c.outline();
             c.frame(); c.window();  // the same toggle in the next frame
             c.h->stream("z_mado_button_o", {"a", 0, 10, 10, 40, 15, 0, 0, 3});
             c.outline();
         },
         [](checked &) { return std::string("tesmor: frame 1, call 5: z_mado_button_o(\"b\", 0, 60, 10, 40, 15, 0, 0, 3): "
                                            "toggle-shared toggle slot 3 already has a toggle in this frame; the "
                                            "toggles share one state: a click on either turns on both faces; give "
                                            "each toggle a slot of its own\n"); }},
        // z_bl_bt's two words swapped.
        {"held-carries-press", [](checked &c) { c.h->call("z_mouse", 5, 5, 400, 300); c.h->call("z_bl_bt", 1, 512); },
         [](checked &c) { c.h->call("z_mouse", 5, 5, 400, 300); c.h->call("z_bl_bt", 512, 1); },
         [](checked &) { return std::string("tesmor: frame 0, call 2: z_bl_bt(1, 512, 0, 0): held-carries-press the held "
                                            "value 512 carries the press bit (512), which only the first argument "
                                            "gives; the held value is read by its lowest bit alone: this 512 never "
                                            "counts as a press, and no button can be clicked by it; z_bl_bt(512, 1) in "
                                            "the frame the button goes down, z_bl_bt(0, 1) while it stays down, "
                                            "z_bl_bt(0, 0) when it is up\n"); }},
        // xs and ys fed back to z_mado: the window walks by (3, 21) a
        // frame. Done right here, a place restored once from them.
        {"position-fed-back", [](checked &c) { placed_from_xs(c, true); }, [](checked &c) { placed_from_xs(c, false); },
         [](checked &) { return std::string("tesmor: frame 3, call 3: z_mado(\"w\", 0, 200, 100, 103, 71, 0): "
                                            "position-fed-back x and y are window 0's xs and ys of the last frame "
                                            "(103, 71), and it walked by (3, 21) in this frame and the one before; the "
                                            "window walks by that step in every frame; pass the same x and y in every "
                                            "frame: the library adds the drops itself\n"); }},
        // Held at the top row, the window walks along it: a step of x alone.
        {"position-fed-back, at the top row", [](checked &c) { lifted_then_fed(c, true); },
         [](checked &c) { lifted_then_fed(c, false); },
         [](checked &) { return std::string("tesmor: frame 9, call 3: z_mado(\"w\", 0, 200, 100, 103, 21, 0): "
                                            "position-fed-back x and y are window 0's xs and ys of the last frame "
                                            "(103, 21), and it walked by (3, 0) in this frame and the one before; the "
                                            "window walks by that step in every frame; pass the same x and y in every "
                                            "frame: the library adds the drops itself\n"); }},
        // A toggle refused for its window slot takes no toggle slot: the
        // valid toggle after it at slot 3 is the slot's only one.
        {"index-range, a toggle's window slot",
         [](checked &c) {
             c.frame(); c.window();
             c.h->stream("z_mado_button_o", {"a", 16, 10, 10, 40, 15, 0, 0, 3});
             c.h->stream("z_mado_button_o", {"b", 0, 60, 10, 40, 15, 0, 0, 3});
             c.outline();
         },
         [](checked &c) {
             c.frame(); c.window();
             c.h->stream("z_mado_button_o", {"b", 0, 60, 10, 40, 15, 0, 0, 3});
             c.outline();
         },
         [](checked &) { return std::string("tesmor: frame 1, call 4: z_mado_button_o(\"a\", 16, 10, 10, 40, 15, 0, 0, 3): "
                                            "index-range the window slot 16 is outside 0..15; the call painted "
                                            "nothing, changed nothing and returned 0; pass an index from 0 to 15\n"); }},
    };
    for (auto &k : cases) {
        {
            checked c;
            k.wrong(c);
            std::string expected = k.line(c);
            EXPECT_EQ(c.findings(), expected) << k.id;
        }
        {
            checked c;
            k.right(c);
            EXPECT_EQ(c.findings(), "") << k.id << ", done right";
        }
    }
}

// ---- the edges of position-fed-back and held-carries-press -------------------------------

// Window 1, small and clear of window 0, placed at its xs and ys from frame
// 2 on, while window 0 is dragged from frame 2 and released in frame 4. The
// frames of the drag and of its erase, 3 to 5, are not judged: the first
// two judged frames in a row are 6 and 7.
static void fed_through_a_drag(checked &c)
{
    auto window_1 = [&](bool fed) {
        c.h->stream("z_mado", {"v", 1, 60, 20, fed ? c.six[1][1] : 9, fed ? c.six[2][1] : 9, 0});
    };
    c.frame(150, 60); c.window(); window_1(false); c.outline();
    c.frame(150, 60, true, true); c.window(); window_1(true); c.outline();  // window 0's drag begins
    c.frame(170, 70, false, true); c.window(); window_1(true); c.outline();
    for (int k = 0; k < 4; k++) { c.frame(170, 70); c.window(); window_1(true); c.outline(); }
}

// Window 0 placed at its xs and ys in frames 2 and 4, and frame 3 begun with
// nothing in it: 2 and 4 are no frames in a row.
static void fed_across_an_empty_frame(checked &c)
{
    auto fed = [&] { c.h->stream("z_mado", {"w", 0, 200, 100, c.six[1][0], c.six[2][0], 0}); };
    c.frame(); c.window(); c.outline();
    c.frame(); fed(); c.outline();
    c.input(390, 290); c.begin();
    c.begin(); c.erase(); fed(); c.outline();
}

TEST(checks, PositionFedBackIsJudgedInFramesInARowWithNoDragPending)
{
    const struct {
        const char *what;
        void (*calls)(checked &);
        const char *expected;
    } cases[] = {
        {"fed through another window's drag and its erase", fed_through_a_drag,
         "tesmor: frame 7, call 4: z_mado(\"v\", 1, 60, 20, 27, 135, 0): position-fed-back x and y are window 1's xs "
         "and ys of the last frame (27, 135), and it walked by (3, 21) in this frame and the one before; the window "
         "walks by that step in every frame; pass the same x and y in every frame: the library adds the drops itself\n"},
        {"fed across an empty frame", fed_across_an_empty_frame,
         "tesmor: frame 4, call 1: z_aDDbT(var, var, var, var, var, var): frame-begun-twice called again with nothing "
         "since the z_aDDbT before it; the pointer of the frame before was dropped: the erase of its outline goes by "
         "this frame's pointer and misses the outline once the pointer moved; call z_aDDbT once a frame\n"},
    };
    for (auto &k : cases) {
        checked c;
        k.calls(c);
        EXPECT_EQ(c.findings(), k.expected) << k.what;
    }
}

// The held value is shifted up by 9 bits: only one with the press bit in it
// is the two words swapped. Others, 2 and 3 among them, are no finding.
TEST(checks, HeldCarriesPressOnlyWithThePressBit)
{
    const struct {
        int32_t held;
        bool found;
    } cases[] = {{2, false}, {3, false}, {511, false}, {1024, false}, {513, true}, {1536, true}, {-1, true}};
    for (auto &k : cases) {
        checked c;
        c.h->call("z_mouse", 5, 5, 400, 300);
        c.h->call("z_bl_bt", 0, k.held);
        std::string expected;
        if (k.found)
            expected = fmt("tesmor: frame 0, call 2: z_bl_bt(0, %ld, 0, 0): held-carries-press the held value %ld "
                           "carries the press bit (512), which only the first argument gives; the held value is read "
                           "by its lowest bit alone: this 512 never counts as a press, and no button can be clicked by "
                           "it; z_bl_bt(512, 1) in the frame the button goes down, z_bl_bt(0, 1) while it stays down, "
                           "z_bl_bt(0, 0) when it is up\n", k.held, k.held);
        EXPECT_EQ(c.findings(), expected) << "held " << k.held;
    }
}

// Every export that takes a window slot, menu, item or toggle slot, given
// one outside 0..15 in a running frame: its index-range line and no other.
TEST(checks, IndexRangeAtEachExportThatTakesOne)
{
    const struct {
        const char *name;
        std::vector<arg> args;  // a stream call; empty: the direct call below
        int32_t direct[4];
        bool on_screen;  // the direct call's first argument is the screen
        const char *written, *what;
    } cases[] = {
        {"z_mado_mes", {"m", 16, 0, 0}, {}, false, "(\"m\", 16, 0, 0)", "window slot 16"},
        {"z_mado_boxf", {16, 0, 0, 1, 1}, {}, false, "(16, 0, 0, 1, 1)", "window slot 16"},
        {"z_mado_line", {-1, 0, 0, 1, 1}, {}, false, "(-1, 0, 0, 1, 1)", "window slot -1"},
        {"z_mado_lline", {16, 0, 0, 1, 1}, {}, false, "(16, 0, 0, 1, 1)", "window slot 16"},
        {"z_mado_gcopy", {16, 1, 0, 0, 1, 1, 0, 0}, {}, false, "(16, 1, 0, 0, 1, 1, 0, 0)", "window slot 16"},
        {"z_mado_button", {"b", 16, 0, 0, 0, 0, 0, 0}, {}, false, "(\"b\", 16, 0, 0, 0, 0, 0, 0)", "window slot 16"},
        {"z_mado_button_revs", {"b", 16, 0, 0, 0, 0, 0, 0}, {}, false, "(\"b\", 16, 0, 0, 0, 0, 0, 0)", "window slot 16"},
        {"z_mado_button_o", {"b", 16, 0, 0, 0, 0, 0, 0, 0}, {}, false, "(\"b\", 16, 0, 0, 0, 0, 0, 0, 0)",
         "window slot 16"},
        {"z_demdy04a", {}, {0, 16, 10, 10}, true, ", 16, 10, 10)", "window slot 16"},
        {"z_bUt", {"File", 16, 3}, {}, false, "(\"File\", 16, 3)", "menu 16"},
        {"z_a_bUt", {"Item", 16, 0}, {}, false, "(\"Item\", 16, 0)", "menu 16"},
        {"z_a_bUt", {"Item", 0, 16}, {}, false, "(\"Item\", 0, 16)", "item 16"},
        {"z_resetF_B", {}, {16, 0, 0, 0}, false, "(16, 0, 0, 0)", "menu 16"},
        {"z_resetF_B", {}, {0, -1, 0, 0}, false, "(0, -1, 0, 0)", "item -1"},
        {"z_demdy01", {}, {0, 0, 0, 16}, true, ", 0, 0, 16)", "menu 16"},
    };
    for (const auto &k : cases) {
        checked c;
        c.frame();
        std::string written = k.name;
        if (!k.args.empty()) {
            c.h->stream(k.name, k.args);
        } else {
            int32_t first = k.on_screen ? c.screen() : k.direct[0];
            c.h->call(k.name, first, k.direct[1], k.direct[2], k.direct[3]);
            if (k.on_screen) written += "(screen 0";
        }
        written += k.written;
        EXPECT_EQ(c.findings(), "tesmor: frame 1, call 3: " + written + ": index-range the " + k.what +
                                    " is outside 0..15; the call painted nothing, changed nothing and returned 0; pass an "
                                    "index from 0 to 15\n")
            << k.name << ", " << k.what;
    }
}

// Every window and widget call made before the first z_aDDbT, and the input
// after it: the before-first-frame line, and for content (the editor panels
// are windows 4 and 5) or an item the rule of its place in the frame too.
// Calls that are no widget say nothing.
TEST(checks, WidgetCallsBeforeTheFirstFrame)
{
    const std::string content = ": content-before-window window %ld has had no z_mado in this frame; it was placed "
                                "where the window stood last frame; paint it after window %ld's z_mado\n";
    const struct {
        const char *name;
        std::vector<arg> args;  // stream; empty: a direct call on the screen
        const char *written;
        long window;  // the window of the content, or -1
    } cases[] = {
        {"z_mado", {"w", 1, 20, 10, 0, 0, 0}, "(\"w\", 1, 20, 10, 0, 0, 0)", -1},
        {"z_mado_mes", {"m", 1, 0, 0}, "(\"m\", 1, 0, 0)", 1},
        {"z_mado_boxf", {1, 0, 0, 1, 1}, "(1, 0, 0, 1, 1)", 1},
        {"z_mado_line", {1, 0, 0, 1, 1}, "(1, 0, 0, 1, 1)", 1},
        {"z_mado_lline", {1, 0, 0, 1, 1}, "(1, 0, 0, 1, 1)", 1},
        {"z_mado_gcopy", {1, 1, 0, 0, 1, 1, 0, 0}, "(1, 1, 0, 0, 1, 1, 0, 0)", 1},
        {"z_mado_button", {"b", 1, 0, 0, 0, 0, 0, 0}, "(\"b\", 1, 0, 0, 0, 0, 0, 0)", 1},
        {"z_mado_button_revs", {"b", 1, 0, 0, 0, 0, 0, 0}, "(\"b\", 1, 0, 0, 0, 0, 0, 0)", 1},
        {"z_mado_button_o", {"b", 1, 0, 0, 0, 0, 0, 0, 0}, "(\"b\", 1, 0, 0, 0, 0, 0, 0, 0)", 1},
        {"z_bUt", {"File", 0, 1}, "(\"File\", 0, 1)", -1},
        {"z_a_bUt", {"Item", 0, 0}, "(\"Item\", 0, 0)", -1},
        {"z_sentaku", {}, nullptr, -1},
        {"z_sentakukuro", {}, nullptr, -1},
        {"z_mdbt02", {0, 0, 0, 0, 0}, "(0, 0, 0, 0, 0)", 4},
        {"z_mdbt03", {0, 0, 0, 0, 0, 0}, "(0, 0, 0, 0, 0, 0)", 4},
        {"z_mdbt04", {0, 0, 0, 0, 0}, "(0, 0, 0, 0, 0)", 4},
        {"z_boxf", {1, 2, 3, 4}, "(1, 2, 3, 4)", -1},
        {"z_demdy04a", {}, nullptr, -1},
    };
    for (const auto &k : cases) {
        checked c;
        std::string head;
        bool widget = std::string(k.name) != "z_boxf" && std::string(k.name) != "z_demdy04a";
        if (k.args.empty()) {
            c.h->call(k.name, c.screen(), 1, 20, 10);
            head = "tesmor: frame 0, call 1: " + std::string(k.name) + "(" + unseen(c) + ", 1, 20, 10)";
        } else {
            c.h->stream(k.name, k.args);
            head = std::string("tesmor: frame 0, call 1: ") + k.name + k.written;
        }
        c.input(390, 290);
        std::string expected;
        if (widget) {
            expected = head + ": before-first-frame no z_aDDbT has run yet; nothing reacts to the pointer until the "
                              "first z_aDDbT; call z_mouse, z_bl_bt and z_aDDbT before the first window\n";
            if (k.window >= 0) expected += head + fmt(content.c_str(), k.window, k.window);
            if (std::string(k.name) == "z_a_bUt")
                expected += head + ": item-before-title title 0 has had no z_bUt in this frame; the title's open list "
                                   "is painted over it; call z_bUt for title 0 before its items\n";
        }
        EXPECT_EQ(c.findings(), expected) << k.name;
    }
    // The panels that take variables.
    for (const char *name : {"z_mdbt01", "z_mdbt05"}) {
        checked c;
        bool pad = std::string(name) == "z_mdbt05";
        if (pad) c.h->stream(name, {c.six[1], c.six[2]});
        else c.h->stream(name, {c.six[1]});
        std::string head = std::string("tesmor: frame 0, call 1: ") + name + (pad ? "(var, var)" : "(var)");
        EXPECT_EQ(c.findings(), head + ": before-first-frame no z_aDDbT has run yet; nothing reacts to the pointer "
                                       "until the first z_aDDbT; call z_mouse, z_bl_bt and z_aDDbT before the first "
                                       "window\n" + head + fmt(content.c_str(), pad ? 5 : 4, pad ? 5 : 4))
            << name;
    }
}

// Every direct export that takes a variable or a result pointer, given a
// null one: its line; given one: none.
TEST(checks, NullPointerAtEachDirectExportThatTakesOne)
{
    const struct {
        const char *name, *what;
    } cases[] = {
        {"z_get_bt_hx", "null-variable the variable is null; nothing was read from or written to it; pass an array the "
                        "script has made"},
        {"z_get_bt_hy", "null-variable the variable is null; nothing was read from or written to it; pass an array the "
                        "script has made"},
        {"z_bl_mia", "null-variable the variable is null; nothing was read from or written to it; pass an array the "
                     "script has made"},
        {"z_bl_mib", "null-variable the variable is null; nothing was read from or written to it; pass an array the "
                     "script has made"},
        {"func1", "null-result the result pointer is null; nothing was written; pass a pointer to an int"},
        {"func4x", "null-result the result pointer is null; nothing was written; pass a pointer to an int"},
        {"func4y", "null-result the result pointer is null; nothing was written; pass a pointer to an int"},
    };
    for (const auto &k : cases) {
        {
            checked c;
            c.h->call(k.name, 0, 5);
            EXPECT_EQ(c.findings(), std::string("tesmor: frame 0, call 1: ") + k.name + "(0, 5, 0, 0): " + k.what + "\n");
        }
        {
            checked c;
            int32_t result = 0;
            bool var = k.name[0] == 'z';
            c.h->call(k.name, var ? (const void *)c.six[1].var() : &result, 5);
            EXPECT_EQ(c.findings(), "") << k.name << ", given one";
        }
    }
}

// The same mistake at the same export and index: one line, then at most one
// a second or one in 60 frames, with the count of those not reported since
// the line before.
TEST(checks, RepeatsAreSummedUp)
{
    checked c;
    c.frame();
    for (int k = 0; k < 100; k++) c.h->call("z_mado_color", 0, 9);
    for (int k = 0; k < 59; k++) c.frame();
    c.h->call("z_mado_color", 0, 9);  // 59 frames on: not yet
    c.frame();
    c.h->call("z_mado_color", 0, 9);
    for (int k = 0; k < 4; k++) c.h->call("z_mado_color", 0, 9);
    for (int k = 0; k < 60; k++) c.frame();
    c.h->call("z_mado_color", 0, 9);
    std::string text = c.findings();
    EXPECT_EQ(text,
              "tesmor: frame 1, call 3: z_mado_color(0, 9, 0, 0): theme-range the theme 9 is outside 0..3; z_haiiro "
              "and z_haiiroi set no colour; panels keep the colour before them; pass a theme from 0 to 3\n"
              "tesmor: frame 61, call 3: z_mado_color(0, 9, 0, 0): theme-range the theme 9 is outside 0..3; z_haiiro "
              "and z_haiiroi set no colour; panels keep the colour before them; pass a theme from 0 to 3 (and 100 "
              "times more since the last report)\n"
              "tesmor: frame 121, call 3: z_mado_color(0, 9, 0, 0): theme-range the theme 9 is outside 0..3; z_haiiro "
              "and z_haiiroi set no colour; panels keep the colour before them; pass a theme from 0 to 3 (and 4 times "
              "more since the last report)\n");
}

// A second after the last report is enough, however few frames went by.
TEST(checks, RepeatsAreSummedUpOnceASecond)
{
    checked c;
    c.frame();
    for (int k = 0; k < 3; k++) c.h->call("z_mado_color", 0, 9);
    Sleep(1100);
    c.h->call("z_mado_color", 0, 9);
    EXPECT_EQ(c.findings(),
              "tesmor: frame 1, call 3: z_mado_color(0, 9, 0, 0): theme-range the theme 9 is outside 0..3; z_haiiro "
              "and z_haiiroi set no colour; panels keep the colour before them; pass a theme from 0 to 3\n"
              "tesmor: frame 1, call 6: z_mado_color(0, 9, 0, 0): theme-range the theme 9 is outside 0..3; z_haiiro "
              "and z_haiiroi set no colour; panels keep the colour before them; pass a theme from 0 to 3 (and 2 times "
              "more since the last report)\n");
}

// Only the same rule at the same export and index is a repeat: one call can
// break two rules, two exports the same rule, one export the same rule at two
// slots, and each of those is reported.
TEST(checks, RepeatsAreTheSameRuleExportAndIndex)
{
    checked c;
    c.frame();
    c.h->call("z_demdy01", 0, 0, 0, 16);
    c.h->stream("z_mado_boxf", {16, 0, 0, 5, 5});
    c.h->stream("z_mado_line", {16, 0, 0, 5, 5});
    c.window(2); c.window(3); c.window(2); c.window(3);
    EXPECT_EQ(c.findings(),
              "tesmor: frame 1, call 3: z_demdy01(0, 0, 0, 16): index-range the menu 16 is outside 0..15; the call "
              "painted nothing, changed nothing and returned 0; pass an index from 0 to 15\n"
              "tesmor: frame 1, call 3: z_demdy01(0, 0, 0, 16): null-screen the screen record is null; the call "
              "painted nothing and returned 0; pass the screen record the host gives\n"
              "tesmor: frame 1, call 4: z_mado_boxf(16, 0, 0, 5, 5): index-range the window slot 16 is outside 0..15; "
              "the call painted nothing, changed nothing and returned 0; pass an index from 0 to 15\n"
              "tesmor: frame 1, call 5: z_mado_line(16, 0, 0, 5, 5): index-range the window slot 16 is outside 0..15; "
              "the call painted nothing, changed nothing and returned 0; pass an index from 0 to 15\n"
              "tesmor: frame 1, call 8: z_mado(\"w\", 2, 200, 100, 97, 29, 0): called-twice window 2 already had its "
              "z_mado in this frame; both calls ran; give each window and each title one call a frame\n"
              "tesmor: frame 1, call 9: z_mado(\"w\", 3, 200, 100, 97, 29, 0): called-twice window 3 already had its "
              "z_mado in this frame; both calls ran; give each window and each title one call a frame\n");
}

// More different mistakes than the table of repeats holds: the next one is
// still reported, and then counted as a repeat like any other.
TEST(checks, RepeatsTableFullStillReports)
{
    checked c;
    c.frame();
    // Content for each of the 16 windows, none of which had its z_mado: 128
    // findings, each at an export and index of its own.
    for (int i = 0; i < 16; i++) {
        c.h->stream("z_mado_mes", {"m", i, 0, 0});
        c.h->stream("z_mado_boxf", {i, 0, 0, 1, 1});
        c.h->stream("z_mado_line", {i, 0, 0, 1, 1});
        c.h->stream("z_mado_lline", {i, 0, 0, 1, 1});
        c.h->stream("z_mado_gcopy", {i, 1, 0, 0, 1, 1, 0, 0});
        c.h->stream("z_mado_button", {"b", i, 0, 0, 0, 0, 0, 0});
        c.h->stream("z_mado_button_revs", {"b", i, 0, 0, 0, 0, 0, 0});
        c.h->stream("z_mado_button_o", {"b", i, 0, 0, 0, 0, 0, 0, 0});
    }
    c.h->call("z_siroiro", 0);
    c.h->call("z_siroiro", 0);
    std::string text = c.findings();
    const std::string last = "tesmor: frame 1, call 131: z_siroiro(0, 0, 0, 0): null-screen the screen record is null; "
                             "the call painted nothing and returned 0; pass the screen record the host gives\n";
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
    EXPECT_EQ(text.find("z_siroiro"), text.rfind("z_siroiro"));
    // The last of the 128, reported when it took the last free place.
    EXPECT_NE(text.find("call 130: z_mado_button_o(\"b\", 15, 0, 0, 0, 0, 0, 0, 0): content-before-window window 15 "),
              std::string::npos);
}

// ---- calls that did nothing, and records that are missing -------------------------------------

// A stream call the host refused with its pending error did nothing: it is
// counted among the frame's calls, but it neither begins a frame nor takes
// a place in the frame order.
TEST(checks, RefusedCallsLeaveTheFrameOrderAlone)
{
    checked c;
    c.frame();
    c.h->error = 5;
    c.begin();
    c.window(2);
    c.h->error = 0;
    c.window(2);
    c.h->call("z_mado_color", 0, 7);
    EXPECT_EQ(c.findings(), "tesmor: frame 1, call 6: z_mado_color(0, 7, 0, 0): theme-range the theme 7 is outside "
                            "0..3; z_haiiro and z_haiiroi set no colour; panels keep the colour before them; pass a "
                            "theme from 0 to 3\n");
}

// Every stream export given a null record, before the first frame and in
// one: each returns having done nothing, and with the checks on the host
// goes on, nothing is reported and the frame order is as if the calls had
// not been made.
TEST(checks, NullRecordsAreCallsThatDidNothing)
{
    static const char *const stream_exports[] = {
#define DIRECT 0
#define STREAM 1
#define NAME_IF_STREAM_(name, form) form ? #name : nullptr,
        TESMOR_EXPORTS(NAME_IF_STREAM_)
#undef NAME_IF_STREAM_
#undef DIRECT
#undef STREAM
    };
    checked c;
    long calls = 0;
    for (const char *name : stream_exports)
        if (name) c.h->call(name, 0);
    c.frame();
    for (const char *name : stream_exports)
        if (name) c.h->call(name, 0), calls++;
    c.window(0);
    // A slot outside 0..15, then a call that fetched nothing: it has no slot.
    c.h->stream("z_mado_boxf", {16, 0, 0, 1, 1});
    c.h->call("z_mado_mes", 0);
    c.h->call("z_mado_color", 0, 7);
    EXPECT_EQ(c.findings(),
              fmt("tesmor: frame 1, call %ld: z_mado_boxf(16, 0, 0, 1, 1): index-range the window slot 16 is outside "
                  "0..15; the call painted nothing, changed nothing and returned 0; pass an index from 0 to 15\n", 2 + calls + 2) +
                  fmt("tesmor: frame 1, call %ld: z_mado_color(0, 7, 0, 0): theme-range the theme 7 is outside 0..3; "
                      "z_haiiro and z_haiiroi set no colour; panels keep the colour before them; pass a theme from 0 "
                      "to 3\n", 2 + calls + 4));
}

// A host record without a pending-error int or a current screen id: the
// call is watched through it as through any other.
static int32_t __cdecl bare_int(int32_t) { return 16; }
static const char *__cdecl bare_str() { return "x"; }
static int32_t *__cdecl bare_var() { return nullptr; }
static screen_ctx *__cdecl bare_screen(int32_t) { return nullptr; }

TEST(checks, RecordWithoutErrorOrScreenIsWatched)
{
    arg_stream bare{};
    bare.get_int = bare_int;
    bare.get_str = bare_str;
    bare.get_var = bare_var;
    bare.get_screen = bare_screen;
    checked c;
    c.h->stream("drawgcopy", {1, 0, 0, 4, 4, 0, 0});
    // A block at (16, 16) would lie outside the source screen the copy
    // before took; this one takes no screen, so its block is measured
    // against none.
    EXPECT_EQ(c.h->call("drawgcopy", &bare), 0);
    EXPECT_EQ(c.h->call("z_mado", &bare), 0);
    const std::string written = "tesmor: frame 0, call 3: z_mado(\"x\", 16, 16, 16, 16, 16, 16): ";
    EXPECT_EQ(c.findings(), written + "index-range the window slot 16 is outside 0..15; the call painted nothing, "
                                      "changed nothing and returned 0; pass an index from 0 to 15\n" +
                                written + "before-first-frame no z_aDDbT has run yet; nothing reacts to the pointer "
                                          "until the first z_aDDbT; call z_mouse, z_bl_bt and z_aDDbT before the first "
                                          "window\n");
}

// Every export whose first argument is a screen record, given a null one:
// its null-screen line, and nothing else (func3's buffer is null too).
TEST(checks, NullScreenAtEachExportThatTakesOne)
{
    const char *const takes_screen[] = {
        "z_color", "z_siroiro", "z_kuroiro", "z_haiiroii", "z_aoiro", "z_kiiroiro", "z_akairo", "z_midoriiro",
        "z_murasakiiro", "z_haiiro", "z_haiiroi", "z_xline", "z_yline", "z_pset", "drw_btn", "z_demdy02", "z_demdy05",
        "z_demdy06", "z_demdy07", "z_demdy04a", "z_sentaku", "z_sentakukuro", "z_demdy01", "func3",
    };
    for (const char *name : takes_screen) {
        checked c;
        c.frame();
        c.h->call(name, 0);
        std::string expected = std::string("tesmor: frame 1, call 3: ") + name +
                               "(0, 0, 0, 0): null-screen the screen record is null; the call painted nothing and "
                               "returned 0; pass the screen record the host gives\n";
        if (std::string(name) == "func3")
            expected += "tesmor: frame 1, call 3: func3(0, 0, 0, 0): null-buffer the text buffer is null; the title "
                        "was not copied; pass a buffer of at least 260 bytes\n";
        EXPECT_EQ(c.findings(), expected) << name;
    }
}

// ---- how the arguments are written ---------------------------------------------------------

// Texts as the script passed them: quoted and cut at 24 characters, or
// named as missing.
TEST(checks, TextArgumentsAreQuotedCutOrNamedMissing)
{
    const struct {
        const char *text;
        const char *written;
    } cases[] = {
        {nullptr, "null text"},
        {"", "\"\""},
        {"abcdefghijklmnopqrstuvwx", "\"abcdefghijklmnopqrstuvwx\""},
        {"abcdefghijklmnopqrstuvwxy", "\"abcdefghijklmnopqrstuvwx...\""},
        {"OK \x83\x65\x83\x5c", "\"OK \x83\x65\x83\x5c\""},  // a multi-byte text, byte for byte
    };
    for (const auto &k : cases) {
        checked c;
        c.frame();
        c.h->stream("z_mado_mes", {k.text, 16, 0, 0});
        EXPECT_EQ(c.findings(), std::string("tesmor: frame 1, call 3: z_mado_mes(") + k.written +
                                    ", 16, 0, 0): index-range the window slot 16 is outside 0..15; the call painted "
                                    "nothing, changed nothing and returned 0; pass an index from 0 to 15\n");
    }
}

// ---- the edges of empty-copy ---------------------------------------------------------------

// A block copy from screen 1 (16 x 8) to the current screen (400 x 300): a
// block with a side of zero or less, or one that shares no pixel with one
// of the two screens, is empty; one pixel in is not. A source that is
// missing is no-source alone.
TEST(checks, EmptyCopyEdges)
{
    const struct {
        int32_t a[7];  // source offset, sx, sy, w, h, dx, dy
        const char *what;
    } cases[] = {
        {{1, 0, 0, 0, 4, 0, 0}, "empty-copy the block is 0 x 4; nothing was copied; give the block a size above 0 and "
                                "a place on both screens"},
        {{1, 0, 0, 4, 0, 0, 0}, "empty-copy the block is 4 x 0; nothing was copied; give the block a size above 0 and "
                                "a place on both screens"},
        {{1, 0, 0, -1, 4, 0, 0}, "empty-copy the block is -1 x 4; nothing was copied; give the block a size above 0 "
                                 "and a place on both screens"},
        {{1, 0, 0, 1, 1, 0, 0}, ""},
        {{1, 16, 0, 4, 4, 0, 0}, "empty-copy the block lies wholly outside the source screen; nothing was copied; give "
                                 "the block a size above 0 and a place on both screens"},
        {{1, 15, 0, 4, 4, 0, 0}, ""},
        {{1, 0, 8, 4, 4, 0, 0}, "empty-copy the block lies wholly outside the source screen; nothing was copied; give "
                                "the block a size above 0 and a place on both screens"},
        {{1, 0, 7, 4, 4, 0, 0}, ""},
        {{1, -4, 0, 4, 4, 0, 0}, "empty-copy the block lies wholly outside the source screen; nothing was copied; give "
                                 "the block a size above 0 and a place on both screens"},
        {{1, -3, 0, 4, 4, 0, 0}, ""},
        {{1, 0, -4, 4, 4, 0, 0}, "empty-copy the block lies wholly outside the source screen; nothing was copied; give "
                                 "the block a size above 0 and a place on both screens"},
        {{1, 0, -3, 4, 4, 0, 0}, ""},
        {{1, 0, 0, 4, 4, 400, 0}, "empty-copy the block lies wholly outside the current screen; nothing was copied; "
                                  "give the block a size above 0 and a place on both screens"},
        {{1, 0, 0, 4, 4, 399, 0}, ""},
        {{1, 0, 0, 4, 4, 0, 300}, "empty-copy the block lies wholly outside the current screen; nothing was copied; "
                                  "give the block a size above 0 and a place on both screens"},
        {{1, 0, 0, 4, 4, 0, 299}, ""},
        {{1, 0, 0, 4, 4, -4, 0}, "empty-copy the block lies wholly outside the current screen; nothing was copied; "
                                 "give the block a size above 0 and a place on both screens"},
        {{1, 0, 0, 4, 4, -3, 0}, ""},
        {{1, 0, 0, 4, 4, 0, -4}, "empty-copy the block lies wholly outside the current screen; nothing was copied; "
                                 "give the block a size above 0 and a place on both screens"},
        {{1, 0, 0, 4, 4, 0, -3}, ""},
        {{1, 10, 0, INT32_MAX, 4, 0, 0}, ""},  // its far edge is past 2^31: the block still overlaps
        {{5, 0, 0, 4, 4, 0, 0}, "no-source the source screen id 5, the current screen 0 plus the offset 5, names no screen; nothing was "
                                    "copied; the offset counts from the current screen: for screen S write S - 0"},
    };
    for (const char *name : {"drawgcopy", "drawgcopyb"})
        for (const auto &k : cases) {
            checked c;
            std::vector<arg> args(k.a, k.a + 7);
            c.h->stream(name, args);
            std::string expected;
            if (*k.what) {
                expected = std::string("tesmor: frame 0, call 1: ") + name + "(";
                for (int j = 0; j < 7; j++) expected += (j ? ", " : "") + std::to_string(k.a[j]);
                expected += std::string("): ") + k.what + "\n";
            }
            EXPECT_EQ(c.findings(), expected) << name << " " << k.a[0] << ", " << k.a[1] << ", " << k.a[2] << ", "
                                              << k.a[3] << ", " << k.a[4] << ", " << k.a[5] << ", " << k.a[6];
        }
}

// ---- the debug output ------------------------------------------------------------------------

// Run as a child of the test below: one mistake.
TEST(checks, ChildMakesOneMistake)
{
    if (!getenv("TESMOR_CHECK_CHILD")) GTEST_SKIP() << "run by DebugOutputCarriesTheFindings";
    hostsim::host h;
    h.call("z_mado_color", 0, -1);
}

// The findings of a child run with TESMOR_CHECK set to v, as a debugger sees
// its debug output.
static std::vector<std::string> debug_output_of(const char *check)
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string cmd = std::string("\"") + exe + "\" --gtest_filter=checks.ChildMakesOneMistake";
    SetEnvironmentVariableA("TESMOR_CHECK", check);
    SetEnvironmentVariableA("TESMOR_CHECK_CHILD", "1");
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    BOOL started = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr,
                                  nullptr, &si, &pi);
    SetEnvironmentVariableA("TESMOR_CHECK", nullptr);
    SetEnvironmentVariableA("TESMOR_CHECK_CHILD", nullptr);
    std::vector<std::string> out;
    if (!started) return out;
    for (;;) {
        DEBUG_EVENT e;
        if (!WaitForDebugEvent(&e, 30000)) break;
        DWORD status = DBG_CONTINUE;
        if (e.dwDebugEventCode == OUTPUT_DEBUG_STRING_EVENT) {
            const OUTPUT_DEBUG_STRING_INFO &s = e.u.DebugString;
            std::string text(s.nDebugStringLength, '\0');
            SIZE_T got = 0;
            ReadProcessMemory(pi.hProcess, s.lpDebugStringData, text.data(), text.size(), &got);
            text.resize(got);
            while (!text.empty() && text.back() == 0) text.pop_back();
            if (text.rfind("tesmor:", 0) == 0) out.push_back(text);
        } else if (e.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
                   e.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) {
            status = DBG_EXCEPTION_NOT_HANDLED;
        } else if (e.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT && e.u.LoadDll.hFile) {
            CloseHandle(e.u.LoadDll.hFile);
        } else if (e.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT && e.u.CreateProcessInfo.hFile) {
            CloseHandle(e.u.CreateProcessInfo.hFile);
        }
        bool done = e.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT;
        ContinueDebugEvent(e.dwProcessId, e.dwThreadId, status);
        if (done) break;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return out;
}

TEST(checks, DebugOutputCarriesTheFindings)
{
    const std::string finding = "tesmor: frame 0, call 1: z_mado_color(0, -1, 0, 0): theme-range the theme -1 is "
                                "outside 0..3; z_haiiro and z_haiiroi set no colour; panels keep the colour before "
                                "them; pass a theme from 0 to 3\n";
    auto lines = debug_output_of("1");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], finding);

    // A file that cannot be opened: one line that says so, then the findings.
    lines = debug_output_of("Z:\\no\\such\\folder\\findings.txt");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("tesmor: checks: cannot open Z:\\no\\such\\folder\\findings.txt (error ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], finding);
}

// 0 or an empty value switches the checks off, as unset does: no file is
// made for the findings, and nothing goes to the debug output.
TEST(checks, ZeroOrEmptySwitchesThemOff)
{
    for (const char *value : {"0", ""}) {
        DeleteFileA("0");
        EXPECT_TRUE(debug_output_of(value).empty()) << "\"" << value << "\"";
        EXPECT_EQ(GetFileAttributesA("0"), INVALID_FILE_ATTRIBUTES) << "\"" << value << "\"";
    }
}

// ---- screens by id ---------------------------------------------------------------------------

// A screen record given to a direct export is named by the id the host's
// get_screen last handed it out by, and by its address until then.
TEST(checks, ScreensAreNamedByTheIdTheHostGaveThem)
{
    checked c;
    hostsim::screen &other = c.h->make_screen(2, 50, 40);
    c.h->call("func3", &other.ctx, 0, 0, 0);
    c.h->cur_screen = 2;
    c.h->stream("z_boxf", {1, 2, 3, 4});
    c.h->call("z_demdy01", &other.ctx, 0, 0, 16);
    c.h->alias_screen(3, 2);  // the same record handed out as screen 3 too
    c.h->cur_screen = 3;
    c.h->stream("z_boxf", {1, 2, 3, 4});
    c.h->call("z_sentakukuro", &other.ctx);
    EXPECT_EQ(c.findings(),
              fmt("tesmor: frame 0, call 1: func3(screen 0x%08lx, 0, 0, 0): null-buffer the text buffer is null; the "
                  "title was not copied; pass a buffer of at least 260 bytes\n", (long)(uint32_t)(intptr_t)&other.ctx) +
                  "tesmor: frame 0, call 3: z_demdy01(screen 2, 0, 0, 16): index-range the menu 16 is outside 0..15; "
                  "the call painted nothing, changed nothing and returned 0; pass an index from 0 to 15\n"
                  "tesmor: frame 0, call 5: z_sentakukuro(screen 3, 0, 0, 0): before-first-frame no z_aDDbT has run "
                  "yet; nothing reacts to the pointer until the first z_aDDbT; call z_mouse, z_bl_bt and z_aDDbT "
                  "before the first window\n");
}

// ---- the demo is the model script ----------------------------------------------------------

// The demo's editor through the frames the benchmarks paint (a drag under
// way and a list open) and a round of every gesture: the checks find nothing.
TEST(checks, TheDemosFramesAreClean)
{
    checked c;
    demo::editor ed(*c.h);
    const demo::input frames[] = {
        {620, 190, false, false}, {250, 40, false, false}, {250, 40, false, false}, {250, 40, true, true},
        {150, 20, false, true},   {30, 8, true, true},     {30, 8, false, true},   {30, 8, false, true},
        {30, 8, false, false},    {40, 46, false, false},  {40, 46, true, true},   {40, 46, false, false},
        {595, 40, true, true},    {595, 40, false, false}, {40, 82, true, true},   {40, 82, false, false},
        {106, 227, true, true},   {106, 227, false, false}, {400, 260, true, true}, {430, 250, false, true},
        {430, 250, false, false},
    };
    for (const auto &in : frames) ed.frame(in);
    for (int k = 0; k < 100; k++) ed.frame({30, 8, false, true});
    EXPECT_EQ(c.findings(), "");
}
