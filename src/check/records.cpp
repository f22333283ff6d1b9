// What a record is: the host-mistake checks, asked before the call.
//
// The exports take each record as the table of exports says it is; only
// here, with the checks on, is a record asked whether it can be one, before
// the call, so that a record of the other kind is reported before anything
// is written through it. A direct export writes a screen's brush, pen and
// colour at 0x90..0xA3, past the end of a 0x4C-byte arg_stream; a stream
// export calls through the words at 0x28..0x48 and reads through those at
// 0x04 and 0x14, which in a screen record are handles and numbers.
//
// Where one kind keeps what it cannot do without, the other has words that
// cannot serve as that:
//   - a screen's buffer_dc (0x10) is a handle GDI knows as a DC
//     (GetObjectType); an arg_stream has a reserved word there;
//   - an arg_stream's four fetch operations are functions, so each points
//     into committed memory with the right to run: a module's code, or code
//     the host made at run time (no module is asked for, as thunks live in
//     pages of their own); a screen has there its palette, a reserved word,
//     its window and a reserved word: handles and numbers, not addresses of
//     code. An arg_stream's error_word and cur_screen_id, besides, are null
//     or point at an int.
// Neither test reads beyond the record's first 0x4C bytes, which are asked
// first whether they can be read, and neither calls through the record. A
// reserved word would have to hold a live DC, or the addresses of code in all
// four places, for a record of the wrong kind to pass. A record that passed
// is remembered with its words, so a host's one arg_stream is asked once.
#include "check/records.h"

#include <cstdio>

#include "check/findings.h"
#include "check/relay.h"
#include "draw/screen_rules.h"

constexpr size_t SHARED_BYTES = sizeof(arg_stream);  // the bytes both kinds of record have

// Whether the n bytes at p lie in committed memory that can be read.
static bool readable(const void *p, size_t n)
{
    uintptr_t at = (uintptr_t)p, end = at + n;
    if (!p || end < at) return false;
    while (at < end) {
        MEMORY_BASIC_INFORMATION m;
        if (!VirtualQuery((const void *)at, &m, sizeof m) || m.State != MEM_COMMIT) return false;
        if ((m.Protect & (PAGE_NOACCESS | PAGE_GUARD)) || !(m.Protect & 0xFF)) return false;
        at = (uintptr_t)m.BaseAddress + m.RegionSize;
    }
    return true;
}

// Whether p points into committed memory that may be run.
static bool code_at(uintptr_t p)
{
    MEMORY_BASIC_INFORMATION m;
    if (!p || !VirtualQuery((const void *)p, &m, sizeof m) || m.State != MEM_COMMIT) return false;
    return m.Protect & (PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY);
}

// The fetch operations of a record read as an arg_stream.
struct fetch_op {
    const char *name;
    uintptr_t at;
};
static void fetch_ops_of(const arg_stream *r, fetch_op (&ops)[4])
{
    ops[0] = {"get_var", (uintptr_t)r->get_var};
    ops[1] = {"get_int", (uintptr_t)r->get_int};
    ops[2] = {"get_str", (uintptr_t)r->get_str};
    ops[3] = {"get_screen", (uintptr_t)r->get_screen};
}

// Whether all four of the record's would-be fetch operations are code.
static bool fetches_are_code(const arg_stream *r)
{
    fetch_op ops[4];
    fetch_ops_of(r, ops);
    for (const fetch_op &op : ops)
        if (!code_at(op.at)) return false;
    return true;
}

// The latest record that passed as an arg_stream, with the words it passed by.
static struct {
    const arg_stream *at;
    arg_stream words;
} good_stream;

static bool same_words(const arg_stream *a, const arg_stream *b)
{
    return a->error_word == b->error_word && a->cur_screen_id == b->cur_screen_id && a->get_var == b->get_var &&
           a->get_int == b->get_int && a->get_str == b->get_str && a->get_screen == b->get_screen;
}

// Whether the record r can be an arg_stream; if not, why, in `why`.
static bool can_be_arg_stream(const arg_stream *r, char *why, size_t n)
{
    if (!readable(r, SHARED_BYTES)) {
        snprintf(why, n, "the arg_stream 0x%08lx points to no memory the process can read", (unsigned long)(uintptr_t)r);
        return false;
    }
    if (r == good_stream.at && same_words(r, &good_stream.words)) return true;
    int w = 0;
    fetch_op ops[4];
    fetch_ops_of(r, ops);
    for (const fetch_op &op : ops)
        if (!op.at) {
            w = snprintf(why, n, "its %s is null", op.name);
            break;
        } else if (!code_at(op.at)) {
            w = snprintf(why, n, "its %s 0x%08lx is no code", op.name, (unsigned long)op.at);
            break;
        }
    const struct {
        const char *name;
        const int32_t *p;
    } ints[] = {{"error_word", r->error_word}, {"cur_screen_id", r->cur_screen_id}};
    for (const auto &i : ints)
        if (!w && i.p && !readable(i.p, sizeof *i.p))
            w = snprintf(why, n, "its %s 0x%08lx points to no int the process can read", i.name,
                         (unsigned long)(uintptr_t)i.p);
    if (!w) {
        good_stream.at = r;
        good_stream.words = *r;
        return true;
    }
    if (w < (int)n && is_a_dc(((const screen_ctx *)r)->buffer_dc))
        snprintf(why + w, n - (size_t)w, ", and its word at 0x10 is a DC: it is a screen record");
    return false;
}

// Whether the record s can be a screen_ctx; if not, why, in `why`.
static bool can_be_screen(const screen_ctx *s, char *why, size_t n)
{
    if (!readable(s, SHARED_BYTES)) {
        snprintf(why, n, "the screen record points to no memory the process can read");
        return false;
    }
    if (is_a_dc(s->buffer_dc)) return true;
    snprintf(why, n, "its buffer_dc 0x%08lx is no DC%s", (unsigned long)(uintptr_t)s->buffer_dc,
             fetches_are_code((const arg_stream *)s)
                 ? ", and where an arg_stream has its fetch operations it has code: it is an arg_stream"
                 : "");
    return false;
}

// Before the call: whether a record it was given cannot be what the export
// takes. The call is then not made, and the finding says why.
bool record_refused()
{
    export_id id = watched.id;
    char why[200];
    if (stream_form[id]) {
        if (!watched.args[0] || can_be_arg_stream((const arg_stream *)(intptr_t)watched.args[0], why, sizeof why))
            return false;
        watched.refused = true;
        finding(NOT_AN_ARG_STREAM, 0, {}, "%s", why);
        return true;
    }
    for (int k = 0; k < 4; k++)
        if (export_args[id][k] == 'S' && watched.args[k] &&
            !can_be_screen((const screen_ctx *)(intptr_t)watched.args[k], why, sizeof why)) {
            watched.refused = true;
            finding(NOT_A_SCREEN, k, {}, "%s", why);
            return true;
        }
    return false;
}
