// Checks for script authors: with TESMOR_CHECK set when the library loads,
// every call from the host passes through checked_call() (exports.cpp),
// which follows the frame order and reports each mistake the library
// otherwise absorbs in silence, one line a finding. Each idea has its file:
//   findings.cpp  where findings go (TESMOR_CHECK) and the line of one
//   relay.cpp     the call relay: checked_call() and the call it watches
//   records.cpp   what a record is: a screen or an arg_stream, asked before the call
//   rules.h       the rules, one row each with its ID and texts (docs/checks.md)
//   rules.cpp     the rules that look at a call alone
//   order.cpp     the frame-order machine and its rules
//   repeats.cpp   a finding met again, counted and summed up
#pragma once
#include "host/host.h"

extern "C" bool checks_on;  // TESMOR_CHECK or TESMOR_INSPECT was set at load (read by the entries of exports.cpp)

// Read TESMOR_CHECK and open where findings go; close it again. The relay
// runs for the inspector too (inspect_load first), which then has no findings.
void check_load();
void check_unload();

// One call from the host to export `id`, done by `fn`.
int32_t checked_call(export_id id, tesmor_export fn, int32_t a, int32_t b, int32_t c, int32_t d);
