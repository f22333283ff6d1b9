// Repeats of a finding, counted in a fixed table.
#include "check/repeats.h"

#include <windows.h>

struct repeat {
    uint32_t key;  // rule, export and index
    int32_t count;  // met since it was last reported
    int32_t frame;
    DWORD tick;
};
static repeat repeats[128];

// Whether to report now; `more` is how many went unreported before it.
bool report_now(uint32_t key, int32_t frame, int32_t &more)
{
    DWORD tick = GetTickCount();
    repeat *free_slot = nullptr;
    for (repeat &r : repeats) {
        if (r.key == key) {
            r.count++;
            if (frame - r.frame < 60 && tick - r.tick < 1000) return false;
            more = r.count - 1;
            r = {key, 0, frame, tick};
            return true;
        }
        if (!r.key && !free_slot) free_slot = &r;
    }
    if (!free_slot) free_slot = &repeats[key % 128];  // full: the newest takes a place
    *free_slot = {key, 0, frame, tick};
    more = 0;
    return true;
}
