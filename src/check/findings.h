// Where findings go, and how one reads:
//   tesmor: frame F, call C: export(arguments): ID what is wrong; what the library did instead; the fix
// F counts z_aDDbT calls (0 before the first), C the calls since the latest
// one (z_aDDbT is call 1 of its frame): the input sent before a z_aDDbT is
// counted in the frame before the one it feeds. A finding met again at the
// same export and index is reported once, then summed up (repeats.cpp).
// Nothing is allocated: the text is formatted into a static buffer.
#pragma once
#include <cstdio>

#include "check/rules.h"

// TESMOR_CHECK was set at load: the relay makes findings (the relay also
// runs, with none, for the inspector alone).
extern bool findings_on;

// The numbers a rule's fix is given.
struct nums {
    long a = 0, b = 0, c = 0;
};

// A finding of `rule` at the watched call (relay.h); `index` tells its
// repeats apart within the rule and the export, and fmt says what is wrong.
void finding(rule_id rule, int32_t index, nums fix, const char *fmt, ...)
    __attribute__((format(__MINGW_PRINTF_FORMAT, 4, 5)));
