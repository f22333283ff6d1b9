// The stream exports. Each is made here from its line in the table of
// exports and does steps 1 to 3 of the stream form (host.h) the same way:
//
//   no stream: return 0 and touch nothing;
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
        if (!s) return 0;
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
