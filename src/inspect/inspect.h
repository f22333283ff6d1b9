// The inspector for script authors: with TESMOR_INSPECT set when the library
// loads, a window of the library's own shows, at every z_sentaku, a copy of
// the screen with every hot zone drawn over it and the state behind them
// beside it. It is told of calls by the relay of the checks (check.cpp),
// after each export has returned, and never paints into, selects into or
// writes to anything of the host's.
#pragma once
#include "boxes.h"
#include "host/host.h"

extern "C" bool inspect_on;  // TESMOR_INSPECT was set at load

// Read TESMOR_INSPECT; destroy the window and give back its class.
void inspect_load();
void inspect_unload();

// A call the relay made, after the export returned: the export, the four
// arguments the host passed, the ints a stream export fetched, its result,
// whether it did its work (not a pending error, not a stream call without
// its record), and the first screen the host's get_screen handed out.
void inspect_call(export_id id, const int32_t args[4], const int32_t *ints, int n_ints, int32_t result, bool done,
                  screen_ctx *screen);
// A finding of the checks, as they emit it.
void inspect_finding(const char *line);

// ---- what the latest view drew, for a test or a tool to read ------------------------------
// The DLL's section ".tminsp" holds this block. Each zone is the pixels the
// pointer hits it on, inclusive, in screen coordinates: one pixel outside
// any of its edges it misses. The handles are the inspector's own, so that a
// host's hooks can tell its calls from the library's calls on the host's.

enum zone_kind : int32_t {
    ZONE_WINDOW,      // a window's body: slot
    ZONE_TITLE,       // its title bar, where a press with hold grabs it: slot
    ZONE_FOLD,        // its fold button: slot
    ZONE_BUTTON,      // a push or reversed button: slot, its index this frame
    ZONE_TOGGLE,      // a toggle button: slot, toggle slot
    ZONE_MENU_TITLE,  // a menu title: menu
    ZONE_MENU_ITEM,   // an item of an open list: menu, item
    ZONE_TAB,         // an editor tab: window 4, tab 1..3
    ZONE_PAD,         // the drag pad: window 5
    ZONE_OUTLINE,     // the drag outline (drawn, not a hot zone): slot
    ZONE_OLD_PLACE,   // a dropped window's old place still to be erased: slot
    ZONE_KINDS
};

constexpr int MAX_ZONES = 160;

struct drawn_zone {
    int32_t kind, slot, item;
    box b;
};

struct inspect_view {
    char magic[8];  // "tminsp"
    uint32_t zone_bytes, zones;
    HWND window;          // null until it opens
    HDC dc;               // the memory DC over the view's DIB section
    HDC window_dc;        // the window's DC while the view is put on it
    const uint8_t *bits;  // the view: top-down rows of 32-bit pixels, stride bytes apart
    int32_t w, h;         // of it, as the window shows it
    int32_t stride;
    uint32_t views;     // views painted so far
    uint32_t findings;  // the checks' findings in the latest view's frame
    int32_t frozen;
    int32_t scale;               // 1, or 2 for a screen larger than 800 x 600
    int32_t copy_x, copy_y;      // where the screen's copy stands in the view
    drawn_zone zone[MAX_ZONES];
};
extern inspect_view inspect_shown;
