// What every test starts from: a freshly loaded DLL (so its state block is
// zero), one screen as the current screen, and the frame helpers a script
// would call each frame.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "hostsim.h"

using hostsim::arg;
using hostsim::rgb;
using hostsim::script_array;

using pixel_set = std::set<std::pair<int, int>>;

constexpr uint32_t WHITE = rgb(255, 255, 255);

// An export's line in the table of exports (tesmor.h), by its name.
struct export_line {
    const char *name;
    bool stream;
    const char *args;  // one letter an argument, in script order
};
#define DIRECT false
#define STREAM true
#define TESMOR_EXPORT_LINE_(name, form, args) {#name, form, args},
inline constexpr export_line export_table[] = {TESMOR_EXPORT_ARGS(TESMOR_EXPORT_LINE_)};
#undef TESMOR_EXPORT_LINE_
#undef DIRECT
#undef STREAM

inline const export_line &export_named(const char *name)
{
    for (const export_line &e : export_table)
        if (!strcmp(e.name, name)) return e;
    ADD_FAILURE() << "no export " << name << " in the table";
    return export_table[0];
}

struct lib : ::testing::Test {
    hostsim::host h;
    hostsim::screen &scr = h.make_screen(0, 64, 48);

    // The six arrays the frame begin fills, in fetch order.
    script_array items{TESMOR_ITEM_STATE_BYTES}, xs{TESMOR_WIN_ARRAY_BYTES}, ys{TESMOR_WIN_ARRAY_BYTES},
        folded{TESMOR_WIN_ARRAY_BYTES}, hot{TESMOR_WIN_ARRAY_BYTES}, drags{TESMOR_DRAG_PAIR_BYTES};

    int32_t frame_begin() { return h.stream("z_aDDbT", {items, xs, ys, folded, hot, drags}); }

    // One frame's input and its frame begin, as a script opens each frame.
    void frame(int x, int y, bool press = false, bool held = false)
    {
        h.call("z_mouse", x, y, scr.w(), scr.h());
        h.call("z_bl_bt", press ? 512 : 0, held ? 1 : 0);
        frame_begin();
    }

    pixel_set painted(uint32_t background = 0) const
    {
        auto v = scr.painted(background);
        return {v.begin(), v.end()};
    }
};
