// Redirecting what a loaded library imports: its GDI and USER calls to
// counters (forwarding to the real function, or not at all) or to seeded
// faults, and its heap functions to counters that forward. The library's
// import address table is patched in place; nothing in the library changes.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace hooks {

struct gdi_counts {
    long fills = 0;    // FillRect
    long colours = 0;  // CreateSolidBrush: one a colour made
    long pens = 0;     // CreatePen: one with each brush
    long texts = 0;    // TextOutA
    long blits = 0;    // BitBlt
    long flushes = 0;    // GdiFlush
    long scratches = 0;  // CreateDIBSection: a text painted on a scratch to be kept
    long other = 0;      // everything else of GDI and USER
    long total() const { return fills + colours + pens + texts + blits + flushes + scratches + other; }
};

enum class gdi_mode {
    real,     // the library's imports as they were
    counted,  // counted, then the real function
    stubbed,  // counted only: the library's own code is all that runs
    faulty,   // counted, and failing now and then as fault_plan says
};

extern gdi_counts counts;
// With tally_calls set, every GDI and USER call the libraries make is also
// counted by its function's name (" (own DC)" for one on a DC of their own).
extern bool tally_calls;
extern std::map<std::string, long> tally;
extern long allocations;  // malloc, calloc and realloc calls through the library's imports

// Both return false when an import was not found.
bool set_gdi_mode(HMODULE library, gdi_mode mode);
// What the library imports from GDI and USER that no hook here redirects, one
// name after another separated by spaces: a new import must not escape the
// counts and the faults in silence.
std::string unhooked_imports(HMODULE library);
bool count_heap(HMODULE library, bool on);

// ---- faults ----------------------------------------------------------------------------------
// What fails, when the mode is faulty. Whether the n-th call of a function
// from a library fails depends only on the seed, the function and n, so two
// libraries given the same calls meet the same faults. A call on a DC the
// library made itself (the raster path's scratch) is a QUERY whatever the
// function, counted apart from the same function's calls on the host's DCs
// and named with " (own DC)": so the scratch's calls never shift which of
// the host's calls fail. A brush, a pen, a text colour or a background
// mode fails by what it is asked for, not by its place (its colour, its
// mode): the paths make them at different times of a call, and a colour
// that cannot be made in a call cannot be made on either.
enum fault_kind : unsigned {
    SHARED = 1,  // what both paint paths call alike: brushes and pens, BitBlt, GetDC, palettes, text colour
    QUERY = 2,   // what only the raster path asks or makes: DC queries, its scratch DC and DIB, calls on it
    PAINT = 4,   // FillRect and TextOutA on the host's DCs
};
struct fault_plan {
    unsigned per_mille = 0;  // the rate
    uint64_t seed = 1;
    unsigned kinds = SHARED | QUERY;
    const char *only = nullptr;  // when set, only this function fails
    long nth = -1;  // with only: just its nth call (from 0) since the plan, whatever the rate; for a
                    // brush, pen, text colour or background mode, the one of this colour or mode
};
void plan_faults(const fault_plan &plan);

// What the faults did, by function, and what the library did with handles.
struct fault_report {
    long calls = 0, faults = 0;
    long foreign_deletes = 0;  // deleted a handle it did not make, or deleted one twice
    long brush_faults = 0;     // of them, brushes and pens that could not be made
};
const fault_report &faults_so_far();
// The report, the counts by function and the handles known to be the
// libraries' start again from nothing: for a run on libraries loaded afresh.
void reset_fault_report();
// Each function that failed at least once, with its count, one per line.
void print_faults(FILE *out);
// Handles of GDI objects the library made and has not deleted.
long live_handles(HMODULE library);
// Of them, those the library's inspector (TESMOR_INSPECT) holds while its
// window is open: the memory DC of its view and the view's DIB section.
long inspector_handles(HMODULE library);
// Of the GDI objects the library made, those that still exist, whoever was
// to delete them. Asked after the library was freed (the module handle is
// then only its old address), it tells what the library left behind once
// the host has deleted what it owns.
long live_objects(HMODULE library);

// ---- what the paint choice came to ---------------------------------------------------------
// The library counts each fill and text by the choice that painted it: the
// raster path ("PAINT_DIRECT") or the reason it went to GDI, named as the
// library's table of reasons names it. The counts live in the DLL's section
// ".tmpaint", read here without a call in; empty when the library has none
// laid out as expected.
struct paint_count {
    std::string name;
    uint32_t fills, texts;
};
std::vector<paint_count> paint_counts(HMODULE library);
// The bytes the library's fills have written into pixels itself.
uint32_t paint_fill_bytes(HMODULE library);
// The difference of two readings, a row a choice.
std::vector<paint_count> paint_counts_since(HMODULE library, const std::vector<paint_count> &before);

}  // namespace hooks
