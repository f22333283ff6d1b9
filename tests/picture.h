// Pictures of painted screens: each character stands for one of the colours
// of the bevelled look in a theme, so a test can show a painter's rows.
#pragma once
#include "fixture.h"

struct theme_colours {
    uint32_t light, dark;
};
inline const theme_colours themes[] = {
    {rgb(191, 191, 191), rgb(127, 127, 127)},
    {rgb(138, 204, 255), rgb(4, 102, 200)},
    {rgb(255, 138, 138), rgb(200, 4, 4)},
    {rgb(255, 255, 138), rgb(200, 200, 4)},
};

using picture = std::vector<const char *>;

// Compares the whole screen with a picture at its top-left corner: L light
// face, D dark face, W white, K black, '.' (and all beyond) untouched.
inline void expect_picture(const hostsim::screen &s, const picture &pic, theme_colours t, uint32_t untouched,
                           const char *what)
{
    int mismatches = 0;
    for (int y = 0; y < s.h(); y++)
        for (int x = 0; x < s.w(); x++) {
            char c = y < (int)pic.size() && x < (int)strlen(pic[y]) ? pic[y][x] : '.';
            uint32_t want = c == 'L' || c == 'R' ? t.light : c == 'D' ? t.dark : c == 'W' ? WHITE : c == 'K' ? 0 : untouched;
            if (s.pixel(x, y) != want && mismatches++ < 5)
                ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << std::hex << s.pixel(x, y)
                              << ", want '" << c << "' " << want;
        }
}

// The colour the tests clear a screen to, which no painter uses.
inline const uint32_t UNTOUCHED = rgb(0, 200, 0);

// How many pixels of two screens of the same size differ.
inline int differing_pixels(const hostsim::screen &a, const hostsim::screen &b)
{
    std::vector<uint32_t> pa = a.pixels(), pb = b.pixels();
    if (pa.size() != pb.size() || a.w() != b.w()) return -1;  // not screens of one size
    int n = 0;
    for (size_t i = 0; i < pa.size() && i < pb.size(); i++) n += pa[i] != pb[i];
    return n;
}
