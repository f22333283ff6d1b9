// The call being watched: every call from the host, with the checks on,
// goes through checked_call(), which notes the call and, for a stream
// export, runs it on a copy of the host's record whose fetch operations go
// to the host's own and note what they handed out. The rules read the call
// from here.
#pragma once
#include <cstddef>

#include "host/host.h"

// Each export's call form, by number: true for the stream form.
inline constexpr bool stream_form[] = {
#define DIRECT false
#define STREAM true
#define TESMOR_EXPORT_FORM_(name, form) form,
    TESMOR_EXPORTS(TESMOR_EXPORT_FORM_)
#undef TESMOR_EXPORT_FORM_
#undef DIRECT
#undef STREAM
};

constexpr int MAX_FETCHED = 12;
struct fetched {
    char kind;  // 'i' int, 't' text, 'v' variable
    int32_t value;
    const char *text;
};

struct watched_call {
    export_id id;
    int32_t args[4];  // as the host passed them
    bool refused;     // its record was not what the export takes: the call was not made
    arg_stream *host_record;
    fetched f[MAX_FETCHED];
    int n;
    int ints[MAX_FETCHED];  // index into f of each int, in order
    int n_ints;
    screen_ctx *screens[2];  // what get_screen handed out: the current screen, a source
    int32_t screen_ids[2];
    int n_screens;
};
extern watched_call watched;

// The int a stream call fetched k-th, or 0 if it fetched fewer.
int32_t int_arg(int k);
// The value of the call's argument at letter k of its export's letters:
// of a stream export the int it fetched for it.
int32_t arg_at(int k);

// The arguments as the script passed them, written into out for a finding.
int describe_args(char *out, size_t size);

// ---- the arguments by their place ---------------------------------------------------------------
// A rule that reads an argument by its place says with kinds_at what the
// table of exports must have there, in a static_assert beside it.

// get_int hands out all but texts and variables.
constexpr bool fetched_int(char letter) { return letter != 't' && letter != 'A' && letter != 'm'; }

// The place of the n-th int a stream export fetches among its letters, or -1.
constexpr int int_letter(const char *args, int n)
{
    for (int k = 0; args[k]; k++)
        if (fetched_int(args[k]) && n-- == 0) return k;
    return -1;
}

// The letter the table of exports gives an argument the rules read by its
// place (for a direct export the argument's place, for a stream one the
// place among its ints), or 0.
constexpr char kind_at(export_id id, int place)
{
    int k = stream_form[id] ? int_letter(export_args[id], place) : place < 4 ? place : -1;
    return k < 0 ? 0 : export_args[id][k];
}

// Whether the arguments from `place` on are of the kinds said.
constexpr bool kinds_at(export_id id, int place, const char *kinds)
{
    for (int n = 0; kinds[n]; n++)
        if (kind_at(id, place + n) != kinds[n]) return false;
    return true;
}
