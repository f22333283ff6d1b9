// The frame figures: what the demo's editor frame costs, how much of it is
// the library's own code, that the library allocates nothing, what a call
// costs, and how the frame grows with what it paints.
#include <cstring>
#include <string>

#include "editor.h"
#include "hooks.h"
#include "hostsim.h"
#include "measure.h"

namespace bench {

using namespace hooks;

static int32_t __stdcall empty_export(int32_t, int32_t, int32_t, int32_t) { return 0; }

// The editor with everything at once: a window dragged by its outline and
// the File list open over the windows. The button is still held when the
// pointer presses the File title, which a benchmark may do and a mouse
// cannot; the steady frame then keeps both going.
extern const demo::input steady = {30, 8, false, true};

void bring_to_busy_state(demo::editor &ed)
{
    const demo::input way[] = {{620, 190, false, false}, {250, 40, false, false}, {250, 40, false, false},
                               {250, 40, true, true},    {150, 20, false, true},  {30, 8, true, true}};
    for (const auto &in : way) ed.frame(in);
    ed.frame(steady);
    ed.frame(steady);
}

static void frame_cost()
{
    hostsim::host h;
    HMODULE lib = h.module();
    demo::editor ed(h);
    bring_to_busy_state(ed);

    double real = median_us([&] { ed.frame(steady); }, 20);
    figure("editor frame, 640x480, a list open and a drag under way", real, " us");

    if (!set_gdi_mode(lib, gdi_mode::counted)) printf("frame: some GDI or USER import was not found\n");
    counts = {};
    ed.frame(steady);
    printf("GDI and USER calls per frame: %ld fills, %ld brushes made, %ld text outputs, %ld blits, %ld others\n",
           counts.fills, counts.colours, counts.texts, counts.blits, counts.other);

    set_gdi_mode(lib, gdi_mode::stubbed);
    double stubbed = median_us([&] { ed.frame(steady); }, 50);

    // 10,000 frames with the heap functions the library imports counted.
    if (!count_heap(lib, true)) printf("frame: some heap import was not found\n");
    allocations = 0;
    for (int i = 0; i < 10000; i++) ed.frame(steady);
    count_heap(lib, false);
    set_gdi_mode(lib, gdi_mode::real);

    // The host's own share of the frame: the same calls with every export
    // answering at once.
    double host_only;
    {
        hostsim::host empty;
#define REPLACE(name, form) empty.replace_export(#name, empty_export);
        TESMOR_EXPORTS(REPLACE)
#undef REPLACE
        demo::editor idle(empty);
        bring_to_busy_state(idle);
        host_only = median_us([&] { idle.frame(steady); }, 50);
    }
    double own = stubbed - host_only;
    figure("the frame with GDI and USER stubbed", stubbed, " us");
    figure("the stand-in host's own share of it", host_only, " us");
    figure("the library's own code per frame", own, " us");
    // Painting straight into the pixels is the library's own code now, so
    // its share of the direct frame is large by design; against the frame
    // painted through GDI it shows what the library adds to GDI's work.
    figure("the library's own code / the real frame", 100.0 * own / real, "%");
    double through_gdi;
    {
        hostsim::host g(hostsim::host::paint::gdi);
        demo::editor eg(g);
        bring_to_busy_state(eg);
        through_gdi = median_us([&] { eg.frame(steady); }, 10);
    }
    report("the library's own code / the frame painted through GDI", 100.0 * own / through_gdi, 2.0, "%");
    report("allocations by the library over 10,000 frames", (double)allocations, 0.0, "");
}

// ---- the inspector ----------------------------------------------------------------------------
// The same busy frame with TESMOR_INSPECT=1 and its window beside the
// screen's, against it off: no goal, the inspector is a tool for a script's
// author. It allocates nothing, as the library does not.

static HWND shown_window()
{
    HWND w = CreateWindowExA(0, "STATIC", "bench screen", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    return w;
}

static double inspected_frame(bool on, HWND window, long *allocated)
{
    SetEnvironmentVariableA("TESMOR_INSPECT", on ? "1" : nullptr);
    hostsim::host h;
    SetEnvironmentVariableA("TESMOR_INSPECT", nullptr);
    demo::editor ed(h);
    ed.screen().ctx.window = ed.screen().pristine.window = window;
    bring_to_busy_state(ed);
    double us = median_us([&] { ed.frame(steady); }, 20);
    if (allocated) {
        count_heap(h.module(), true);
        allocations = 0;
        for (int i = 0; i < 10000; i++) ed.frame(steady);
        count_heap(h.module(), false);
        *allocated = allocations;
    }
    return us;
}

static void inspector_cost()
{
    HWND window = shown_window();
    if (!window) {
        printf("inspector: no window to show the screen in\n");
        return;
    }
    long allocated = 0;
    double off = inspected_frame(false, window, nullptr);
    double on = inspected_frame(true, window, &allocated);
    figure("editor frame, the inspector off", off, " us");
    figure("editor frame, the inspector on, its window painted every frame", on, " us");
    report("allocations by the library over 10,000 frames, the inspector on", (double)allocated, 0.0, "");
    DestroyWindow(window);
}

// ---- call overhead ------------------------------------------------------------------------------

static int32_t error_word = 5, screen_id = 0;
static int32_t __cdecl cheap_int(int32_t) { return 0; }
static const char *__cdecl cheap_str() { return ""; }
static int32_t *__cdecl cheap_var() { return nullptr; }
static screen_ctx *__cdecl cheap_screen(int32_t) { return nullptr; }

// The least a stream-form export can do: fetch four ints, return the error.
static int32_t __stdcall least_stream_export(int32_t s, int32_t, int32_t, int32_t)
{
    auto *a = (arg_stream *)(intptr_t)s;
    for (int i = 0; i < 4; i++) a->get_int(0);
    return *a->error_word;
}

static double ns_per_call(tesmor_export target, int32_t a)
{
    tesmor_export volatile fn = target;  // called through memory, never inlined
    constexpr int N = 2000;
    return 1000.0 * median_us([&] {
        for (int i = 0; i < N; i++) fn(a, i, 3, 4);
    }, 20) / N;
}

static void call_overhead()
{
    hostsim::host h;
    arg_stream record{};
    record.error_word = &error_word;
    record.cur_screen_id = &screen_id;
    record.get_int = cheap_int;  // a record has all four, or the call fetches nothing
    record.get_str = cheap_str;
    record.get_var = cheap_var;
    record.get_screen = cheap_screen;
    int32_t rec = (int32_t)(intptr_t)&record;

    double empty = ns_per_call(empty_export, 0);
    double mouse = ns_per_call(h.find("z_mouse"), 0);
    double las = ns_per_call(h.find("z_las"), 0);
    double least = ns_per_call(least_stream_export, rec);
    double boxf = ns_per_call(h.find("z_boxf"), rec);
    printf("a call: empty %.1f ns, z_mouse %.1f ns, z_las %.1f ns; four fetches and the error %.1f ns, "
           "z_boxf with a pending error %.1f ns\n", empty, mouse, las, least, boxf);
    report("z_mouse / an empty stdcall function", mouse / empty, 2.0);
    report("z_las / an empty stdcall function", las / empty, 2.0);
    report("z_boxf with a pending error / the least stream export", boxf / least, 2.0);
}

// ---- scaling ----------------------------------------------------------------------------------

// W windows in a 4 x 4 grid, each with B small buttons.
static double frame_of(hostsim::host &h, hostsim::screen &s, int windows, int buttons)
{
    hostsim::script_array six[6] = {hostsim::script_array{1024}, hostsim::script_array{64},
                                    hostsim::script_array{64},   hostsim::script_array{64},
                                    hostsim::script_array{64},   hostsim::script_array{128}};
    auto frame = [&] {
        h.call("z_mouse", 630, 470, 640, 480);
        h.call("z_bl_bt", 0, 0);
        h.stream("z_aDDbT", {six[0], six[1], six[2], six[3], six[4], six[5]});
        h.call("z_sentakukuro", &s.ctx);
        for (int i = 0; i < windows; i++) {
            h.stream("z_mado", {"window", i, 150, 80, 160 * (i % 4) - 2, 112 * (i / 4), 0});
            for (int b = 0; b < buttons; b++)
                h.stream("z_mado_button", {"b", i, 2 + 18 * (b % 8), 2 + 12 * (b / 8), 15, 9, 4, 0});
        }
        h.call("z_sentaku", &s.ctx);
    };
    return median_us(frame, 10);
}

static void scaling()
{
    hostsim::host h;
    auto &s = h.make_screen(0, 640, 480);
    const int ws[] = {1, 4, 16}, bs[] = {0, 8, 32};
    double t[3][3];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            t[i][j] = frame_of(h, s, ws[i], bs[j]);
            printf("frame with %2d windows of %2d buttons: %8.1f us\n", ws[i], bs[j], t[i][j]);
        }
    // Linear: each window and each button costs the same wherever it is.
    double per_button[3], lo = 1e300, hi = 0;
    for (int i = 0; i < 3; i++) {
        per_button[i] = (t[i][2] - t[i][0]) / (ws[i] * 32);
        lo = std::min(lo, per_button[i]);
        hi = std::max(hi, per_button[i]);
    }
    double per_window_4 = (t[1][0] - t[0][0]) / 3, per_window_16 = (t[2][0] - t[0][0]) / 15;
    printf("a button: %.2f us with 1 window, %.2f us with 4, %.2f us with 16; a window: %.2f us (4), %.2f us (16)\n",
           per_button[0], per_button[1], per_button[2], per_window_4, per_window_16);
    figure("cost of a button, largest / smallest of the three", hi / lo, "x");
    figure("cost of a window, 16 windows / 4 windows", per_window_16 / per_window_4, "x");
}

void frame_benchmarks()
{
    frame_cost();
    inspector_cost();
    call_overhead();
    scaling();
}

}  // namespace bench
