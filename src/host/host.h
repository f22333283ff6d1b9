// The host contract: the host's records, checked byte for byte, and the two
// call forms every export follows.
//
//   direct form: the four stdcall arguments are the values themselves.
//   stream form: argument 1 is an arg_stream. An export (1) fetches all of its
//                arguments in script order, (2) returns a pending host error
//                unchanged, having changed nothing, (3) takes the current
//                screen, (4) works. Steps 1 to 3 are host/stream.cpp's, made
//                from the table of exports; an export's body is step 4 only.
//
// Results: 0 = done, a pending error unchanged, -n = done with status n.
#pragma once
#include <cstddef>
#include <cstdint>

#include "tesmor.h"
// Every export and every stream body, declared from the table of exports.
#include "host/exports.h"

#define TESMOR_API extern "C" int32_t __stdcall

static_assert(sizeof(void *) == 4, "the host contract is 32-bit");

static_assert(offsetof(screen_ctx, size_x) == 0x04);
static_assert(offsetof(screen_ctx, size_y) == 0x08);
static_assert(offsetof(screen_ctx, buffer_dc) == 0x10);
static_assert(offsetof(screen_ctx, pixels) == 0x14);
static_assert(offsetof(screen_ctx, palette) == 0x28);
static_assert(offsetof(screen_ctx, window) == 0x34);
static_assert(offsetof(screen_ctx, show_now) == 0x4E);
static_assert(offsetof(screen_ctx, view_x) == 0x5C);
static_assert(offsetof(screen_ctx, view_y) == 0x60);
static_assert(offsetof(screen_ctx, fill_brush) == 0x90);
static_assert(offsetof(screen_ctx, line_pen) == 0x94);
static_assert(offsetof(screen_ctx, cur_color) == 0xA0);
static_assert(sizeof(screen_ctx) == 0xA4);

static_assert(offsetof(arg_stream, error_word) == 0x04);
static_assert(offsetof(arg_stream, cur_screen_id) == 0x14);
static_assert(offsetof(arg_stream, get_var) == 0x28);
static_assert(offsetof(arg_stream, get_int) == 0x30);
static_assert(offsetof(arg_stream, get_str) == 0x34);
static_assert(offsetof(arg_stream, get_screen) == 0x48);

static_assert(offsetof(var_desc, value_ptr) == 0x1C);

// Counts the library's calls from the host, one for each call of an export
// (the export entries, src/check/exports.cpp, count them): what the paint
// layer learns about a screen's DC holds for one call only, since a host may
// change its DC between calls.
extern "C" uint32_t call_serial;
// The export the host called in the call under way (set by the entries).
extern "C" const void *call_export;

// The pending host error, 0 when there is none.
inline int32_t pending_error(const arg_stream *s)
{
    return s->error_word ? *s->error_word : 0;
}

// The screen whose id is the current screen id plus offset, or null.
inline screen_ctx *stream_screen(arg_stream *s, int32_t offset = 0)
{
    return s->cur_screen_id ? s->get_screen(*s->cur_screen_id + offset) : nullptr;
}

// Colours a call set and has not made yet (draw/color.cpp): made before the
// library calls back into the host, which may look at its records then.
extern "C" bool colours_pending;
extern "C" void colours_commit_all();

inline screen_ctx *screen_offset::screen() const
{
    if (colours_pending) colours_commit_all();
    return stream_screen(stream, offset);
}
