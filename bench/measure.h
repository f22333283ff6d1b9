// Timing and reporting shared by the benchmarks: one line per figure,
// "name: value (goal: ...) ok" or "... MISSED", or the value alone.
#pragma once
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace bench {

inline double now_us()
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
inline double median_us(const std::function<void()> &fn, int reps, int batches = 15)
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

// Medians of a and b, measured in alternating batches, so that a machine
// that speeds up or slows down during the run affects both alike.
inline std::pair<double, double> paired_us(const std::function<void()> &a, const std::function<void()> &b, int reps,
                                           int batches = 21)
{
    std::vector<double> ta, tb;
    for (int k = 0; k < batches; k++) {
        ta.push_back(median_us(a, reps, 1));
        tb.push_back(median_us(b, reps, 1));
    }
    std::sort(ta.begin(), ta.end());
    std::sort(tb.begin(), tb.end());
    return {ta[ta.size() / 2], tb[tb.size() / 2]};
}

inline int misses = 0;

inline void report(const char *name, double value, double goal, const char *unit = "x")
{
    bool ok = value <= goal;
    if (!ok) misses++;
    printf("%s: %.2f%s (goal: at most %.2f%s) %s\n", name, value, unit, goal, unit, ok ? "ok" : "MISSED");
}

inline void figure(const char *name, double value, const char *unit)
{
    printf("%s: %.2f%s\n", name, value, unit);
}

void pixel_benchmarks();
void frame_benchmarks();
void path_benchmarks();

}  // namespace bench
