// Every export, declared from the one table in tesmor.h (TESMOR_EXPORT_ARGS):
// a direct export with the types its argument letters give, so that the
// compiler holds each definition to the table; a stream export as the
// adapter that host/stream.cpp makes of it, and the body the adapter calls,
// which takes the script arguments typed and in script order and is only the
// work. Included by host.h; nothing here is called through a pointer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "tesmor.h"

// The exports, numbered in the order of the table.
enum export_id {
#define TESMOR_EXPORT_ID_(name, form) EX_##name,
    TESMOR_EXPORTS(TESMOR_EXPORT_ID_)
#undef TESMOR_EXPORT_ID_
    EXPORT_COUNT
};

// Each export's argument letters, by number (see tesmor.h for the letters).
#define TESMOR_EXPORT_LETTERS_(name, form, args) args,
inline constexpr const char *export_args[] = {TESMOR_EXPORT_ARGS(TESMOR_EXPORT_LETTERS_)};
#undef TESMOR_EXPORT_LETTERS_
static_assert(sizeof export_args / sizeof *export_args == EXPORT_COUNT);

// A string literal as a template argument: an export's letters.
template <size_t N>
struct letters {
    char c[N];
    consteval letters(const char (&s)[N])
    {
        for (size_t i = 0; i < N; i++) c[i] = s[i];
    }
    static constexpr size_t count = N - 1;
};

// The letters of an index: a window slot, a menu, an item, a toggle slot or
// any other.
constexpr bool is_index_letter(char k) { return k == 'w' || k == 'u' || k == 'j' || k == 'g' || k == 'k'; }
constexpr bool is_stream_letter(char k)
{
    return k == 't' || k == 'A' || k == 'm' || k == 'x' || k == 'y' || is_index_letter(k) || k == 'o' || k == 'i';
}
constexpr bool is_direct_letter(char k)
{
    return k == 'S' || k == 'V' || k == 'P' || k == 'B' || k == 't' || k == 'b' || k == 'h' || k == '-' ||
           k == 'x' || k == 'y' || is_index_letter(k) || k == 'i';
}

// A screen named by its id's offset from the current screen id. It is looked
// up only when the body asks, so a call that stops early asks the host for
// no more screens than it needs.
struct screen_offset {
    arg_stream *stream;
    int32_t offset;
    screen_ctx *screen() const;  // null when the id names no screen (host.h)
};

// What a direct argument is, by its letter: anything not a pointer is an int.
template <char K> struct direct_arg { using type = int32_t; };
template <> struct direct_arg<'S'> { using type = screen_ctx *; };
template <> struct direct_arg<'V'> { using type = var_desc *; };
template <> struct direct_arg<'P'> { using type = int32_t *; };
template <> struct direct_arg<'B'> { using type = char *; };
template <> struct direct_arg<'t'> { using type = const char *; };

// What a stream body is handed for each fetched argument, by its letter.
template <char K> struct stream_arg { using type = int32_t; };
template <> struct stream_arg<'t'> { using type = const char *; };
template <> struct stream_arg<'A'> { using type = int32_t *; };
template <> struct stream_arg<'m'> { using type = int32_t *; };
template <> struct stream_arg<'o'> { using type = screen_offset; };

// Which current screen a stream body is given. Most paint on it and are not
// called without one; the frame begin copies out and latches the pointer
// whatever screen is current (its erase skips a missing one); the drag pad
// paints nothing and never asks the host for a screen.
enum class screen_use { needed, any, none };
constexpr screen_use screen_use_of(export_id id)
{
    if (id == EX_z_aDDbT) return screen_use::any;
    if (id == EX_z_mdbt05) return screen_use::none;
    return screen_use::needed;
}

template <letters L, screen_use U, typename I = std::make_index_sequence<L.count>>
struct export_shape;
template <letters L, screen_use U, size_t... I>
struct export_shape<L, U, std::index_sequence<I...>> {
    using direct = int32_t __stdcall(typename direct_arg<L.c[I]>::type...);
    using body = int32_t(screen_ctx *, typename stream_arg<L.c[I]>::type...);
    using bare_body = int32_t(typename stream_arg<L.c[I]>::type...);
};

template <letters L>
struct direct_letters {
    static_assert(L.count == 4, "a direct export takes four arguments");
    static_assert(is_direct_letter(L.c[0]) && is_direct_letter(L.c[1]) && is_direct_letter(L.c[2]) &&
                      is_direct_letter(L.c[3]),
                  "an unknown direct argument letter");
    using type = typename export_shape<L, screen_use::none>::direct;
};

template <letters L>
constexpr bool stream_letters_ok()
{
    for (size_t i = 0; i < L.count; i++)
        if (!is_stream_letter(L.c[i])) return false;
    return L.count > 0;
}

template <letters L, screen_use U>
struct stream_letters {
    static_assert(stream_letters_ok<L>(), "an unknown stream argument letter");
    using type = std::conditional_t<U == screen_use::none, typename export_shape<L, U>::bare_body,
                                             typename export_shape<L, U>::body>;
};

template <letters L> using direct_export = typename direct_letters<L>::type;
template <letters L, screen_use U> using stream_body = typename stream_letters<L, U>::type;

// The declarations: `name` for every export, `name_body` for a stream one.
#define TESMOR_DECLARE_DIRECT_(name, args) extern "C" direct_export<args> name;
#define TESMOR_DECLARE_STREAM_(name, args)                                    \
    extern "C" int32_t __stdcall name(arg_stream *, int32_t, int32_t, int32_t); \
    stream_body<args, screen_use_of(EX_##name)> name##_body;
#define TESMOR_DECLARE_(name, form, args) TESMOR_DECLARE_##form##_(name, args)
TESMOR_EXPORT_ARGS(TESMOR_DECLARE_)
#undef TESMOR_DECLARE_
#undef TESMOR_DECLARE_DIRECT_
#undef TESMOR_DECLARE_STREAM_
