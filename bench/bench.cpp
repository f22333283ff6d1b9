// Benchmarks, run by ./run bench. The pixel-drawing ratios are here; the
// frame figures are in frame.cpp.
#include <cstring>

#include "hostsim.h"
#include "measure.h"

namespace bench {

void pixel_benchmarks()
{
    hostsim::host h;
    auto &a = h.make_screen(0, 640, 480);
    auto &b = h.make_screen(1, 640, 480);
    (void)a;
    (void)b;

    // A line far longer than the screen costs what its visible part costs.
    auto [near_line, far_line] = paired_us([&] { h.stream("z_linea", {0, 5, 640, 5, 0xFFFFFF}); },
                                           [&] { h.stream("z_linea", {-1000000000, 5, 1000000000, 5, 0xFFFFFF}); },
                                           200);
    printf("z_linea 640 visible pixels: %.2f us\n", near_line);
    printf("z_linea 2e9 steps, 640 visible: %.2f us\n", far_line);
    report("far line / on-screen line", far_line / near_line, 2.0);

    // A whole-screen copy between screens against memcpy of the same rows.
    // The C runtime's memcpy, called per row as any host would: through a
    // pointer, so the compiler does not expand it inline for the fixed size.
    void *(*volatile runtime_memcpy)(void *, const void *, size_t) = memcpy;
    const size_t row = 3 * 640;
    auto [copy, plain] = paired_us(
        [&] { h.stream("drawgcopy", {1, 0, 0, 640, 480, 0, 0}); },
        [&] {
            for (int y = 0; y < 480; y++) runtime_memcpy(a.ctx.pixels + y * row, b.ctx.pixels + y * row, row);
        },
        10, 41);
    printf("drawgcopy 640x480: %.1f us, memcpy of its rows: %.1f us\n", copy, plain);
    report("drawgcopy / memcpy", copy / plain, 1.3);
}

}  // namespace bench

// With no argument every group runs; otherwise only those named
// (pixels, frames, paths).
int main(int argc, char **argv)
{
    auto wanted = [&](const char *group) {
        if (argc < 2) return true;
        for (int k = 1; k < argc; k++)
            if (strcmp(argv[k], group) == 0) return true;
        return false;
    };
    if (wanted("pixels")) bench::pixel_benchmarks();
    if (wanted("frames")) bench::frame_benchmarks();
    if (wanted("paths")) bench::path_benchmarks();
    return bench::misses ? 1 : 0;
}
