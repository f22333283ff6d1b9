// Benchmarks: ratios measured side by side in one run, one line per figure,
// "name: value (goal: ...) ok" or "... MISSED".
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "hostsim.h"

static double now_us()
{
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart * 1e6 / (double)freq.QuadPart;
}

// Median time of one run of fn, over batches of `reps` runs.
static double median_us(const std::function<void()> &fn, int reps, int batches = 15)
{
    std::vector<double> t;
    for (int b = 0; b < batches; b++) {
        double t0 = now_us();
        for (int i = 0; i < reps; i++) fn();
        t.push_back((now_us() - t0) / reps);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

static int misses = 0;

static void report(const char *name, double value, double goal, const char *unit = "x")
{
    bool ok = value <= goal;
    if (!ok) misses++;
    printf("%s: %.2f%s (goal: at most %.2f%s) %s\n", name, value, unit, goal, unit, ok ? "ok" : "MISSED");
}

int main()
{
    hostsim::host h;
    auto &a = h.make_screen(0, 640, 480);
    auto &b = h.make_screen(1, 640, 480);
    (void)a;
    (void)b;

    // A line far longer than the screen costs what its visible part costs.
    double near_line = median_us([&] { h.stream("z_linea", {0, 5, 640, 5, 0xFFFFFF}); }, 2000);
    double far_line = median_us([&] { h.stream("z_linea", {-1000000000, 5, 1000000000, 5, 0xFFFFFF}); }, 2000);
    printf("z_linea 640 visible pixels: %.2f us\n", near_line);
    printf("z_linea 2e9 steps, 640 visible: %.2f us\n", far_line);
    report("far line / on-screen line", far_line / near_line, 2.0);

    // A whole-screen copy between screens against memcpy of the same rows.
    // The C runtime's memcpy, called per row as any host would: through a
    // pointer, so the compiler does not expand it inline for the fixed size.
    void *(*volatile runtime_memcpy)(void *, const void *, size_t) = memcpy;
    const size_t row = 3 * 640;
    double copy = median_us([&] { h.stream("drawgcopy", {1, 0, 0, 640, 480, 0, 0}); }, 50);
    double plain = median_us(
        [&] {
            for (int y = 0; y < 480; y++) runtime_memcpy(a.ctx.pixels + y * row, b.ctx.pixels + y * row, row);
        },
        50);
    printf("drawgcopy 640x480: %.1f us, memcpy of its rows: %.1f us\n", copy, plain);
    report("drawgcopy / memcpy", copy / plain, 1.3);
    return misses ? 1 : 0;
}
