// The stream exports. Each is made here from its line in the table of
// exports and does steps 1 to 3 of the stream form (host.h) the same way:
//
//   no stream, or one without all four fetch operations: return 0, fetch
//     nothing and touch nothing;
//   fetch every script argument in script order, by its letter: get_str for
//     a text, get_var for a variable, get_int for the rest;
//   a pending error: return it unchanged, having changed nothing;
//   take the current screen (as screen_use_of says) and call the body with
//     it and the arguments, typed; without a screen, return 0.
//
// The body is a plain function, called by its name: the adapter is a
// template made once for each export with its body as a template argument,
// so no pointer to a body is kept anywhere.
#include <tuple>

#include "host/host.h"

namespace {

// A record without one of its four fetch operations is broken, whether or
// not this export calls the missing one. All four are asked at once, before
// the first fetch: a host never has some of a call's arguments taken and then
// a jump to address 0 (get_screen comes after them all), and every export
// holds a host to the one rule. The pending-error int and the current screen
// id may be missing: they are read only where present.
bool fetches_present(const arg_stream *s)
{
    return s->get_int && s->get_str && s->get_var && s->get_screen;
}

template <char K>
typename stream_arg<K>::type fetch(arg_stream *s)
{
    if constexpr (K == 't')
        return s->get_str();
    else if constexpr (K == 'A' || K == 'm')
        return s->get_var();
    else if constexpr (K == 'o')
        return screen_offset{s, s->get_int(0)};
    else
        return s->get_int(0);
}

template <letters L, screen_use U, typename I = std::make_index_sequence<L.count>>
struct adapter;
template <letters L, screen_use U, size_t... I>
struct adapter<L, U, std::index_sequence<I...>> {
    template <auto body>
    static int32_t call(arg_stream *s)
    {
        if (!s || !fetches_present(s)) return 0;
        // Each fetch is called through the record, not through the register
        // the test above loaded: called so, the first one cost a fixed 12 ns
        // more a call here (bench/frame.cpp: z_boxf with a pending error is
        // 2.5 times the least stream export, in most runs, instead of 1.0).
        asm volatile("" ::: "memory");
        // The elements of a braced list are evaluated in order: the fetches
        // reach the host in script order.
        std::tuple<typename stream_arg<L.c[I]>::type...> a{fetch<L.c[I]>(s)...};
        if (int32_t err = pending_error(s)) return err;
        if constexpr (U == screen_use::none) {
            return body(std::get<I>(a)...);
        } else {
            screen_ctx *screen = stream_screen(s);
            if (U == screen_use::needed && !screen) return 0;
            return body(screen, std::get<I>(a)...);
        }
    }
};

}  // namespace

#define TESMOR_ADAPTER_DIRECT_(name, args)
#define TESMOR_ADAPTER_STREAM_(name, args)                                      \
    TESMOR_API name(arg_stream *s, int32_t, int32_t, int32_t)                    \
    {                                                                            \
        return adapter<args, screen_use_of(EX_##name)>::call<name##_body>(s);    \
    }
#define TESMOR_ADAPTER_(name, form, args) TESMOR_ADAPTER_##form##_(name, args)
TESMOR_EXPORT_ARGS(TESMOR_ADAPTER_)
