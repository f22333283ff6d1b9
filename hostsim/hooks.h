// Redirecting what the loaded library imports: its GDI and USER calls to
// counters (forwarding to the real function, or not at all), and its heap
// functions to counters that forward. The library's import address table is
// patched in place; nothing in the library changes.
#pragma once
#include <windows.h>

namespace hooks {

struct gdi_counts {
    long fills = 0;    // FillRect
    long colours = 0;  // CreateSolidBrush: one per colour call
    long texts = 0;    // TextOutA
    long blits = 0;    // BitBlt
    long other = 0;    // everything else of GDI and USER
    long total() const { return fills + colours + texts + blits + other; }
};

enum class gdi_mode {
    real,     // the library's imports as they were
    counted,  // counted, then the real function
    stubbed,  // counted only: the library's own code is all that runs
};

extern gdi_counts counts;
extern long allocations;  // malloc, calloc and realloc calls through the library's imports

// Both return false when an import was not found.
bool set_gdi_mode(HMODULE library, gdi_mode mode);
bool count_heap(HMODULE library, bool on);

}  // namespace hooks
