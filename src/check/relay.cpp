// The call relay: the call being watched, the fetches that note what a
// stream call was handed, and the order in which a call is checked.
#include "check/relay.h"

#include <cstdio>
#include <cstring>

#include "check/check.h"
#include "check/findings.h"
#include "check/order.h"
#include "check/records.h"
#include "check/rules.h"
#include "inspect/inspect.h"

watched_call watched;

// The copy of the host's record a stream call runs on.
static arg_stream relay;

// The screen records get_screen handed out, with the id they were asked by:
// a direct export is given the record alone, and the host knows it by its id.
static struct {
    screen_ctx *s;
    int32_t id;
} known_screens[8];
static int next_known;

static void learn_screen(screen_ctx *s, int32_t id)
{
    if (!s) return;
    int free_slot = -1;
    for (int k = 0; k < 8; k++) {
        auto &e = known_screens[k];
        if (e.s == s) {
            e.id = id;
            return;
        }
        if (!e.s && free_slot < 0) free_slot = k;
    }
    if (free_slot < 0) free_slot = next_known++ % 8;  // full: the oldest gives way
    known_screens[free_slot] = {s, id};
}

// Whether the record is one get_screen handed out, and by which id.
static bool screen_id_of(int32_t record, int32_t &id)
{
    for (const auto &e : known_screens)
        if (e.s && (int32_t)(intptr_t)e.s == record) return id = e.id, true;
    return false;
}

static void note(char kind, int32_t value, const char *text)
{
    if (watched.n == MAX_FETCHED) return;
    if (kind == 'i') watched.ints[watched.n_ints++] = watched.n;
    watched.f[watched.n++] = {kind, value, text};
}

static int32_t __cdecl relay_int(int32_t zero)
{
    int32_t v = watched.host_record->get_int(zero);
    note('i', v, nullptr);
    return v;
}
static const char *__cdecl relay_str()
{
    const char *s = watched.host_record->get_str();
    note('t', 0, s);
    return s;
}
static int32_t *__cdecl relay_var()
{
    int32_t *v = watched.host_record->get_var();
    note('v', v ? 1 : 0, nullptr);
    return v;
}
static screen_ctx *__cdecl relay_screen(int32_t id)
{
    screen_ctx *s = watched.host_record->get_screen(id);
    learn_screen(s, id);
    if (watched.n_screens < 2) watched.screens[watched.n_screens] = s, watched.screen_ids[watched.n_screens++] = id;
    return s;
}

int32_t int_arg(int k) { return k < watched.n_ints ? watched.f[watched.ints[k]].value : 0; }

int32_t arg_at(int k)
{
    if (!stream_form[watched.id]) return watched.args[k];
    int ints = 0;
    for (int n = 0; n < k; n++) ints += fetched_int(export_args[watched.id][n]);
    return int_arg(ints);
}

// The arguments as the script passed them; a screen record by the id the
// host gave it in a stream call, or else by its address.
int describe_args(char *out, size_t size)
{
    int w = 0;
    auto put = [&](const char *fmt, auto... v) {
        if (w < (int)size) w += snprintf(out + w, size - (size_t)w, fmt, v...);
    };
    if (!stream_form[watched.id]) {
        for (int k = 0; k < 4; k++) {
            int32_t id = 0;
            if (k) put(", ");
            if (export_args[watched.id][k] == 'S' && watched.args[k]) {
                if (screen_id_of(watched.args[k], id)) put("screen %ld", (long)id);
                else put("screen 0x%08lx", (unsigned long)(uint32_t)watched.args[k]);
            } else {
                put("%ld", (long)watched.args[k]);
            }
        }
        return w;
    }
    if (watched.refused) {
        // Nothing was fetched: the record itself, as a screen if it is one.
        int32_t id = 0;
        if (screen_id_of(watched.args[0], id)) put("screen %ld", (long)id);
        else put("record 0x%08lx", (unsigned long)(uint32_t)watched.args[0]);
        return w;
    }
    for (int k = 0; k < watched.n; k++) {
        const fetched &f = watched.f[k];
        if (k) put(", ");
        if (f.kind == 'i') put("%ld", (long)f.value);
        else if (f.kind == 'v') put(f.value ? "var" : "null var");
        else if (!f.text) put("null text");
        else put("\"%.24s%s\"", f.text, strlen(f.text) > 24 ? "..." : "");
    }
    return w;
}

// A record that cannot be what the export takes is refused before the call;
// then the call is made, z_aDDbT ends the frame before it, and the call is
// judged alone and then by the frame order.
int32_t checked_call(export_id id, tesmor_export fn, int32_t a, int32_t b, int32_t c, int32_t d)
{
    watched.id = id;
    watched.args[0] = a, watched.args[1] = b, watched.args[2] = c, watched.args[3] = d;
    watched.n = watched.n_ints = watched.n_screens = 0;
    watched.refused = false;
    count_call();
    if (findings_on && record_refused()) return 0;
    int32_t r;
    int32_t error = 0;
    if (stream_form[id] && a) {
        watched.host_record = (arg_stream *)(intptr_t)a;
        relay = *watched.host_record;
        // A missing operation stays missing, so the export sees the record as
        // the host made it.
        relay.get_int = relay.get_int ? relay_int : nullptr;
        relay.get_str = relay.get_str ? relay_str : nullptr;
        relay.get_var = relay.get_var ? relay_var : nullptr;
        relay.get_screen = relay.get_screen ? relay_screen : nullptr;
        r = fn((int32_t)(intptr_t)&relay, b, c, d);
        error = pending_error(&relay);
    } else {
        r = fn(a, b, c, d);
    }
    // The call's colours are made before anything looks at it, or at the
    // host's windows (the inspector's opens over them).
    if (colours_pending) colours_commit_all();
    if (findings_on) {
        if (id == EX_z_aDDbT && a && !error) next_frame();
        check_this_call(error);
        check_order(error);
    }
    if (inspect_on) {
        int32_t ints[MAX_FETCHED];
        for (int k = 0; k < watched.n_ints; k++) ints[k] = int_arg(k);
        inspect_call(id, watched.args, ints, watched.n_ints, r, !(stream_form[id] && (error || !a)),
                     watched.n_screens ? watched.screens[0] : nullptr);
    }
    return r;
}
