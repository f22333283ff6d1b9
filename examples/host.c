/* host.c - a complete host of tesmor.dll, as small as one can be.
 *
 * One window shows one screen of 320 x 160 pixels. Every frame the "script"
 * (plain C here, in script_frame) paints a window with an OK button on it,
 * and the host hands the library the pointer and the mouse button, taken
 * from its window's messages.
 *
 *   host.exe          the mouse drives it; close the window to end
 *   host.exe --plan   a planned user in place of the mouse: the same window
 *                     messages, posted frame by frame; it clicks OK, then
 *                     drags the window by its title bar, and ends with the
 *                     plan, exiting 0 when OK reported its click
 *
 * It links against the import library and calls the exports by their plain
 * names. From the package's folder:
 *
 *   i686-w64-mingw32-gcc -std=c11 -Wall -Wextra -pedantic -Werror
 *       -Iinclude doc/examples/host.c -Llib -ltesmor -lgdi32 -luser32 -o host.exe
 *
 * and run host.exe with bin/tesmor.dll copied beside it. */
#define TESMOR_LINKED
#include "tesmor.h"

#include <stdio.h>
#include <string.h>

#define SCREEN_W 320 /* a multiple of 4: rows of exactly 3 * SCREEN_W bytes */
#define SCREEN_H 160
#define SCREEN_ID 0

/* ---- the screen --------------------------------------------------------- */

static screen_ctx screen;
static HBITMAP screen_bitmap;
static HFONT screen_font;

/* A memory DC over a bottom-up 24-bit DIB section, with the font the
 * library's pictures are drawn in: Tahoma of 11 pixels (8 points), not
 * smoothed. Every field the host does not use stays 0, the library's three
 * (fill_brush, line_pen, cur_color) included. */
static int make_screen(HWND window)
{
    BITMAPINFO bi;
    void *bits = NULL;
    memset(&bi, 0, sizeof bi);
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = SCREEN_W;
    bi.bmiHeader.biHeight = SCREEN_H; /* positive: bottom-up */
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    screen_bitmap = CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    if (!screen_bitmap) return 0;

    memset(&screen, 0, sizeof screen);
    screen.size_x = SCREEN_W;
    screen.size_y = SCREEN_H;
    screen.buffer_dc = CreateCompatibleDC(NULL);
    screen.pixels = bits;
    screen.window = window;
    SelectObject(screen.buffer_dc, screen_bitmap);
    screen_font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, "Tahoma");
    SelectObject(screen.buffer_dc, screen_font);
    return 1;
}

/* The library's last brush and pen are the host's to delete, once it makes
 * no more calls on the screen. */
static void free_screen(void)
{
    if (screen.fill_brush) DeleteObject(screen.fill_brush);
    if (screen.line_pen) DeleteObject(screen.line_pen);
    DeleteDC(screen.buffer_dc);
    DeleteObject(screen_bitmap);
    DeleteObject(screen_font);
}

/* The screen as a direct-form argument. */
#define SCREEN ((int32_t)(intptr_t)&screen)

/* ---- the arg_stream: how stream-form exports fetch the script's arguments */

enum arg_kind { ARG_INT, ARG_TEXT, ARG_VAR };
typedef struct {
    enum arg_kind kind;
    int32_t i;        /* ARG_INT */
    const char *text; /* ARG_TEXT */
    int32_t *var;     /* ARG_VAR: the variable's data */
} script_arg;

#define I(v) {ARG_INT, (v), NULL, NULL}
#define T(s) {ARG_TEXT, 0, (s), NULL}
#define V(p) {ARG_VAR, 0, NULL, (p)}

/* The host's errors are positive: every status an export reports is 0 or
 * below, so a result above 0 can only be the host's own error coming back. */
#define ERROR_ARGUMENTS 1 /* the export fetched what the script did not give */

static int32_t error_word;        /* the pending error, 0 for none */
static int32_t current_screen_id; /* what stream exports paint on */
static const script_arg *call_args; /* the stream call under way */
static int call_arg_count, call_next;

/* The next argument, if it is of the kind fetched. Otherwise the host
 * raises its error and keeps answering: the library fetches all of a call's
 * arguments before it looks at the error word. */
static const script_arg *next_arg(enum arg_kind kind)
{
    if (call_next >= call_arg_count || call_args[call_next].kind != kind) {
        error_word = ERROR_ARGUMENTS;
        return NULL;
    }
    return &call_args[call_next++];
}

/* The fetch operations are cdecl, whatever the exports are. */
static int32_t __cdecl get_int(int32_t zero)
{
    const script_arg *a = next_arg(ARG_INT);
    (void)zero; /* the library always passes 0 */
    return a ? a->i : 0;
}

static const char *__cdecl get_str(void)
{
    const script_arg *a = next_arg(ARG_TEXT);
    return a ? a->text : "";
}

static int32_t *__cdecl get_var(void)
{
    const script_arg *a = next_arg(ARG_VAR);
    return a ? a->var : NULL;
}

static screen_ctx *__cdecl get_screen(int32_t id)
{
    return id == SCREEN_ID ? &screen : NULL;
}

static arg_stream stream;

static void make_stream(void)
{
    memset(&stream, 0, sizeof stream);
    stream.error_word = &error_word;
    stream.cur_screen_id = &current_screen_id;
    stream.get_var = get_var;
    stream.get_int = get_int;
    stream.get_str = get_str;
    stream.get_screen = get_screen;
    current_screen_id = SCREEN_ID;
}

/* A stream-form call with the script's arguments, in script order. */
static int32_t stream_call(tesmor_export export_fn, const script_arg *args, int n)
{
    int32_t result;
    call_args = args;
    call_arg_count = n;
    call_next = 0;
    result = export_fn((int32_t)(intptr_t)&stream, 0, 0, 0);
    if (result > 0) {
        fprintf(stderr, "host: error %d in a call\n", (int)result);
        error_word = 0; /* reported; the next call starts clean */
    }
    return result;
}
#define STREAM(fn, ...)                                \
    stream_call(fn, (const script_arg[]){__VA_ARGS__}, \
                (int)(sizeof((const script_arg[]){__VA_ARGS__}) / sizeof(script_arg)))

/* ---- frame input, from the window's messages ---------------------------- */

static struct {
    int x, y;
    int down;    /* the left button is down now */
    int pressed; /* it went down since the last frame */
} mouse;

static int planned;    /* --plan: the real mouse is ignored */
#define PLANNED 0x8000 /* in wParam, which the window reads nothing else of: a message the plan posted */
static int window_closed;

static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    int is_mouse = msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP;
    if (is_mouse && planned && !(wp & PLANNED)) return 0; /* a real pointer on the window: not the plan's */
    switch (msg) {
    case WM_MOUSEMOVE:
        mouse.x = (short)LOWORD(lp);
        mouse.y = (short)HIWORD(lp);
        return 0;
    case WM_LBUTTONDOWN:
        mouse.x = (short)LOWORD(lp);
        mouse.y = (short)HIWORD(lp);
        mouse.down = 1;
        mouse.pressed = 1;
        SetCapture(hwnd); /* the button-up comes here even off the window */
        return 0;
    case WM_LBUTTONUP:
        mouse.down = 0;
        ReleaseCapture();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        BitBlt(dc, 0, 0, SCREEN_W, SCREEN_H, screen.buffer_dc, 0, 0, SRCCOPY);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CLOSE:
        window_closed = 1;
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

/* Bit 9 (512) of the button word only in the frame the button went down,
 * and held 1 while it is down. A click that began and ended since the last
 * frame is a press that is not held: z_bl_bt(512, 0). */
static void send_input(void)
{
    z_mouse(mouse.x, mouse.y, SCREEN_W, SCREEN_H);
    z_bl_bt(mouse.pressed ? 512 : 0, mouse.down, 0, 0);
    mouse.pressed = 0;
}

/* ---- the planned user --------------------------------------------------- */

typedef struct {
    int frame;
    UINT msg;
    int x, y;
} planned_event;

static const planned_event plan[] = {
    {1, WM_MOUSEMOVE, 60, 90},    /* the pointer comes to OK */
    {2, WM_LBUTTONDOWN, 60, 90},  /* a click between two frames: z_bl_bt(512, 0) */
    {2, WM_LBUTTONUP, 60, 90},
    {4, WM_MOUSEMOVE, 100, 40},   /* to the title bar */
    {5, WM_LBUTTONDOWN, 100, 40}, /* pressed and held: z_bl_bt(512, 1) */
    {6, WM_MOUSEMOVE, 140, 60},   /* held: z_bl_bt(0, 1); the outline follows */
    {7, WM_LBUTTONUP, 140, 60},   /* up: z_bl_bt(0, 0); the window drops there */
};
#define PLAN_FRAMES 10

static void post_plan(HWND hwnd, int frame)
{
    size_t k;
    for (k = 0; k < sizeof plan / sizeof plan[0]; k++)
        if (plan[k].frame == frame) PostMessageA(hwnd, plan[k].msg, PLANNED, MAKELPARAM(plan[k].x, plan[k].y));
}

/* ---- the script --------------------------------------------------------- */

/* The frame begin's six arrays, in its fetch order. */
static int32_t items[TESMOR_ITEM_STATE_BYTES / 4], xs[TESMOR_WIN_SLOTS], ys[TESMOR_WIN_SLOTS],
    folded[TESMOR_WIN_SLOTS], hot[TESMOR_WIN_SLOTS], drags[TESMOR_DRAG_PAIR_BYTES / 4];

static int clicks;

/* One frame, in the order the library expects. */
static void script_frame(int frame)
{
    send_input();
    STREAM(z_aDDbT, V(items), V(xs), V(ys), V(folded), V(hot), V(drags));
    z_sentakukuro(SCREEN, 0, 0, 0);
    STREAM(z_mado, T("Hello"), I(1), I(200), I(60), I(20), I(10), I(0));
    if (STREAM(z_mado_button, T(" OK"), I(1), I(8), I(30), I(0), I(0), I(18), I(0)) == -10) {
        clicks++;
        printf("frame %d: OK reported its click\n", frame);
    }
    z_sentaku(SCREEN, 0, 0, 0);
}

/* The host shows the screen: the library paints only the buffer. */
static void show_screen(HWND hwnd)
{
    HDC dc = GetDC(hwnd);
    BitBlt(dc, 0, 0, SCREEN_W, SCREEN_H, screen.buffer_dc, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, dc);
}

static HWND open_window(void)
{
    WNDCLASSA wc;
    RECT r = {0, 0, SCREEN_W, SCREEN_H};
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = window_proc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = "tesmor_host";
    if (!RegisterClassA(&wc)) return NULL;
    AdjustWindowRect(&r, style, FALSE);
    return CreateWindowExA(0, "tesmor_host", "tesmor host", style, 0, 0, r.right - r.left, r.bottom - r.top, NULL,
                           NULL, wc.hInstance, NULL);
}

int main(int argc, char **argv)
{
    HWND hwnd;
    MSG msg;
    int frame;

    planned = argc > 1 && strcmp(argv[1], "--plan") == 0;
    printf("host: tesmor %s\n", TESMOR_VERSION_STRING);
    hwnd = open_window();
    if (!hwnd || !make_screen(hwnd)) {
        fprintf(stderr, "host: no window or no screen\n");
        return 2;
    }
    make_stream();

    z_demdy02(SCREEN, SCREEN_W, SCREEN_H, 0); /* the backdrop, painted once */
    for (frame = 1; !window_closed && (!planned || frame <= PLAN_FRAMES); frame++) {
        if (planned) post_plan(hwnd, frame);
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        script_frame(frame);
        show_screen(hwnd);
        if (!planned) Sleep(16);
    }
    /* The arrays show the frame before the last one: window 1 stands where
     * it was dropped. */
    printf("host: window 1 stands at (%d, %d)\n", (int)xs[1], (int)ys[1]);

    free_screen();
    DestroyWindow(hwnd);
    return planned && clicks != 1;
}
