// The demo host: paints a screen of the library's primitives in every theme
// and writes each as a PNG, so what the library draws can be looked at.
//
//   demo.exe --shots DIR
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hostsim.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

using hostsim::arg;

static bool write_png(const hostsim::screen &s, const std::string &path)
{
    std::vector<unsigned char> rgb((size_t)s.w() * s.h() * 3);
    for (int y = 0; y < s.h(); y++)
        for (int x = 0; x < s.w(); x++) {
            uint32_t c = s.pixel(x, y);
            unsigned char *p = &rgb[((size_t)y * s.w() + x) * 3];
            p[0] = (unsigned char)c;
            p[1] = (unsigned char)(c >> 8);
            p[2] = (unsigned char)(c >> 16);
        }
    return stbi_write_png(path.c_str(), s.w(), s.h(), 3, rgb.data(), s.w() * 3) != 0;
}

static void paint(hostsim::host &h, hostsim::screen &s, int theme)
{
    screen_ctx *sc = &s.ctx;
    h.call("z_mado_color", 0, theme);
    h.call("z_haiiro", sc);
    h.stream("z_boxf", {0, 0, s.w() - 1, s.h() - 1});

    // A bevelled box out of fills: white top-left, dark bottom-right.
    h.call("z_siroiro", sc);
    h.stream("z_boxf", {20, 20, 139, 20});
    h.stream("z_boxf", {20, 20, 20, 89});
    h.call("z_haiiroi", sc);
    h.stream("z_boxf", {21, 89, 139, 89});
    h.stream("z_boxf", {139, 21, 139, 89});
    h.call("z_kuroiro", sc);
    h.stream("z_mes", {"tesmor primitives", 30, 30});

    const char *colours[] = {"z_akairo", "z_midoriiro", "z_aoiro", "z_kiiroiro", "z_murasakiiro", "z_haiiroii"};
    for (int i = 0; i < 6; i++) {
        h.call(colours[i], sc);
        h.stream("z_boxf", {30 + i * 18, 55, 43 + i * 18, 75});
    }

    h.call("z_kuroiro", sc);
    h.stream("z_lline", {160, 20, 299, 89});
    h.stream("z_lo_boxf", {170, 30, 289, 79});
    h.stream("z_lo_line", {20, 110, 299, 110});
    h.call("drw_btn", sc, 20, 130);
    h.call("z_akairo", sc);
    for (int i = 0; i < 10; i++) h.call("z_pset", sc, 100 + i * 4, 140);
    h.call("z_kuroiro", sc);
    h.stream("z_mes", {"drw_btn, z_pset, z_lo_line", 100, 150});
}

int main(int argc, char **argv)
{
    std::string dir = ".";
    for (int i = 1; i + 1 < argc; i++)
        if (!strcmp(argv[i], "--shots")) dir = argv[i + 1];

    hostsim::host h;
    auto &s = h.make_screen(0, 320, 200);
    const char *names[] = {"grey", "blue", "red", "yellow"};
    for (int t = 0; t < 4; t++) {
        paint(h, s, t);
        std::string path = dir + "\\primitives-" + names[t] + ".png";
        if (!write_png(s, path)) {
            fprintf(stderr, "demo: could not write %s\n", path.c_str());
            return 1;
        }
        printf("wrote %s\n", path.c_str());
    }
    return 0;
}
