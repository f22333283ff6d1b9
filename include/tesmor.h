/* tesmor.h - the host side of tesmor.dll.
 *
 * A host interpreter loads tesmor.dll and looks its exports up by their
 * decorated names, "_<name>@16" (GetProcAddress(dll, "_z_mouse@16")). Every
 * export is stdcall, takes four 32-bit arguments and returns a 32-bit int:
 * 0 when done, the host's pending error unchanged, or -n to report status n.
 *
 * Exports come in two call forms:
 *   direct form - the four arguments are values (ints, pointers, a screen);
 *   stream form - argument 1 is an arg_stream; the export fetches its script
 *                 arguments through it, then returns any pending error, then
 *                 takes the current screen.
 *
 * The records below are the host's; their byte offsets are fixed. The library
 * writes only fill_brush, line_pen and cur_color of a screen_ctx. */
#ifndef TESMOR_H
#define TESMOR_H

#include <stdint.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The host's record for one screen: a memory DC over a bottom-up 24-bit
 * pixel buffer, rows of exactly 3 * size_x bytes. */
typedef struct screen_ctx {
    int32_t  reserved_00;
    int32_t  size_x;           /* 0x04 buffer width in pixels */
    int32_t  size_y;           /* 0x08 buffer height */
    int32_t  reserved_0c;
    HDC      buffer_dc;        /* 0x10 DC of the off-screen buffer */
    uint8_t *pixels;           /* 0x14 24-bit rows, bottom-up */
    int32_t  reserved_18[4];
    HPALETTE palette;          /* 0x28 logical palette, or null */
    int32_t  reserved_2c[2];
    HWND     window;           /* 0x34 window that shows the buffer */
    int32_t  reserved_38[5];
    int16_t  reserved_4c;
    int16_t  show_now;         /* 0x4E nonzero: immediate mode */
    int32_t  reserved_50[3];
    int32_t  view_x;           /* 0x5C buffer x at the window's left edge */
    int32_t  view_y;           /* 0x60 buffer y at the window's top edge */
    int32_t  reserved_64[11];
    HBRUSH   fill_brush;       /* 0x90 brush of the current colour (library's) */
    HPEN     line_pen;         /* 0x94 pen of the current colour (library's) */
    int32_t  reserved_98[2];
    int32_t  cur_color;        /* 0xA0 current colour value */
} screen_ctx;

/* The host's call record of a stream-form export. The fetch operations are
 * cdecl; each call hands over the next script argument. */
typedef struct arg_stream {
    int32_t  reserved_00;
    int32_t *error_word;                                 /* 0x04 pending error */
    int32_t  reserved_08[3];
    int32_t *cur_screen_id;                              /* 0x14 current screen */
    int32_t  reserved_18[4];
    int32_t *(__cdecl *get_var)(void);                   /* 0x28 next variable */
    int32_t  reserved_2c;
    int32_t (__cdecl *get_int)(int32_t zero);            /* 0x30 next int */
    const char *(__cdecl *get_str)(void);                /* 0x34 next text */
    int32_t  reserved_38[4];
    screen_ctx *(__cdecl *get_screen)(int32_t id);       /* 0x48 screen by id */
} arg_stream;

/* The host's descriptor of a script variable, as direct-form exports get it. */
typedef struct var_desc {
    int32_t  reserved_00[7];
    int32_t *value_ptr;                                  /* 0x1C the data */
} var_desc;

/* Every export has this shape; cast the four arguments to int32_t. */
typedef int32_t (__stdcall *tesmor_export)(int32_t, int32_t, int32_t, int32_t);

/* Sizes of the script arrays that the frame begin (z_aDDbT) fills, in fetch
 * order, and that the array-sync exports read. */
#define TESMOR_WIN_SLOTS   16
#define TESMOR_MENU_SLOTS  16
#define TESMOR_ITEM_SLOTS  16
#define TESMOR_ITEM_STATE_BYTES 1024   /* menu m, item i at m * 16 + i */
#define TESMOR_WIN_ARRAY_BYTES  64     /* win_x, win_y, win_folded, win_hot */
#define TESMOR_DRAG_PAIR_BYTES  128    /* open, folded per slot */

/* The decorated name a host looks an export up by: TESMOR_NAME(z_mouse) is
 * "_z_mouse@16". */
#define TESMOR_NAME(name) "_" #name "@16"

/* Every export, by subsystem, as X(name, form) with form DIRECT or STREAM.
 * A host can build its lookup table from it:
 *   #define LOOKUP(name, form) fn_##name = (tesmor_export)GetProcAddress(dll, TESMOR_NAME(name));
 *   TESMOR_EXPORTS(LOOKUP) */
#define TESMOR_EXPORTS(X) \
    /* frame input and state exchange */ \
    X(z_mouse, DIRECT) X(z_bl_bt, DIRECT) X(z_las, DIRECT) \
    X(z_get_bt_hx, DIRECT) X(z_get_bt_hy, DIRECT) X(z_bl_mia, DIRECT) X(z_bl_mib, DIRECT) \
    X(z_aDDbT, STREAM) \
    /* colours and themes: argument 1 is a screen_ctx */ \
    X(z_color, DIRECT) X(z_siroiro, DIRECT) X(z_kuroiro, DIRECT) X(z_haiiroii, DIRECT) \
    X(z_aoiro, DIRECT) X(z_kiiroiro, DIRECT) X(z_akairo, DIRECT) X(z_midoriiro, DIRECT) \
    X(z_murasakiiro, DIRECT) X(z_haiiro, DIRECT) X(z_haiiroi, DIRECT) X(z_mado_color, DIRECT) \
    /* boxes, lines, text and screen copy */ \
    X(z_boxf, STREAM) X(z_line, STREAM) X(z_lline, STREAM) X(z_xline, DIRECT) \
    X(z_yline, DIRECT) X(drw_btn, DIRECT) X(z_pset, DIRECT) X(z_lo_line, STREAM) \
    X(z_lo_boxf, STREAM) X(z_mes, STREAM) X(z_gcopy, STREAM) \
    /* bevelled panels and button faces */ \
    X(z_demdy02, DIRECT) X(z_demdy02ex, STREAM) X(z_demdy02exa, STREAM) X(z_demdy03, STREAM) \
    X(z_demdy04, STREAM) X(z_demdy05, DIRECT) X(z_demdy06, DIRECT) X(z_demdy07, DIRECT) \
    X(z_demdy08, STREAM) X(z_demdy09, STREAM) \
    /* window frames and the drag outline */ \
    X(z_mado, STREAM) X(z_demdy04a, DIRECT) X(z_sentaku, DIRECT) X(z_sentakukuro, DIRECT) \
    /* window-relative drawing and window buttons */ \
    X(z_mado_mes, STREAM) X(z_mado_boxf, STREAM) X(z_mado_line, STREAM) X(z_mado_lline, STREAM) \
    X(z_mado_gcopy, STREAM) X(z_mado_button, STREAM) X(z_mado_button_revs, STREAM) X(z_mado_button_o, STREAM) \
    /* menu bar */ \
    X(z_bUt, STREAM) X(z_a_bUt, STREAM) X(z_resetF_B, DIRECT) X(z_demdy01, DIRECT) \
    /* editor panels */ \
    X(z_mdbt01, STREAM) X(z_mdbt02, STREAM) X(z_mdbt03, STREAM) X(z_mdbt04, STREAM) X(z_mdbt05, STREAM) \
    /* direct drawing into the 24-bit pixel buffer */ \
    X(z_linea, STREAM) X(drawgcopy, STREAM) X(drawgcopyb, STREAM) \
    /* utilities */ \
    X(func1, DIRECT) X(func4x, DIRECT) X(func4y, DIRECT) X(functest, DIRECT) \
    X(func2, DIRECT) X(func3, DIRECT) X(stt0, DIRECT) X(z_sttk, DIRECT)

/* Hosts that link against the import library (lib/libtesmor.dll.a) instead
 * of looking the exports up define TESMOR_LINKED before including this
 * header: every export is then declared by its plain name, as in
 * z_mouse(x, y, width, height), with its four arguments as int32_t. */
#ifdef TESMOR_LINKED
#define TESMOR_DECLARE_(name, form) \
    __declspec(dllimport) int32_t __stdcall name(int32_t, int32_t, int32_t, int32_t);
TESMOR_EXPORTS(TESMOR_DECLARE_)
#undef TESMOR_DECLARE_
#endif

#ifdef __cplusplus
}
#endif

#endif
