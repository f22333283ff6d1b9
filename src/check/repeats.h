// Repeats of a finding: one met again at the same rule, export and index is
// reported once, then summed up at most once a second or once in 60 frames.
// They are counted in a fixed table.
#pragma once
#include <cstdint>

// Whether the finding `key` (never 0), met in `frame`, is to be reported
// now; `more` is how many went unreported before it.
bool report_now(uint32_t key, int32_t frame, int32_t &more);
