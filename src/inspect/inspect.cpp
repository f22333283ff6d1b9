// The inspector: what it notes of each call, the zones it works out from the
// same box functions the hit tests use, its window, and the view it paints.
//
// Everything it paints goes through GDI onto a DIB section of its own,
// selected into a memory DC of its own, and from there onto its window's DC:
// the library's painters are not used, so the host's paint counts, the
// per-call caches and the kept texts never see it. It reads the host's screen
// only as the source of one copy, after z_sentaku has returned. Every GDI or
// USER call it makes may fail: each is checked where a failure matters, and
// a window that cannot be made leaves the inspector quiet for good.
#include "inspect/inspect.h"

#include <cstdio>
#include <cstring>

#include "draw/paint.h"
#include "editor/panels.h"
#include "state/ui_state.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;  // the DLL's own module

bool inspect_on;

__attribute__((section(".tminsp"), used)) inspect_view inspect_shown = {
    "tminsp", sizeof(drawn_zone), 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 1, 0, 0, {},
};

void inspect_load()
{
    char value[8] = "";
    DWORD n = GetEnvironmentVariableA("TESMOR_INSPECT", value, sizeof value);
    // Unset, empty or 0: off, as TESMOR_CHECK reads.
    inspect_on = n > 0 && n < sizeof value && strcmp(value, "0") != 0;
}

// ---- what the frame's calls showed ------------------------------------------------------------
// ui_state keeps positions but not sizes, nor which buttons a window has:
// those are noted from the calls' own arguments as they pass.

constexpr int MAX_BUTTONS = 64;
constexpr int MAX_CALLS = 40;
constexpr int MAX_FINDINGS = 8;

struct seen_button {
    int32_t kind;  // ZONE_BUTTON or ZONE_TOGGLE
    int32_t slot, x, y, w, h, toggle;
};

static struct {
    int32_t frame;              // z_aDDbT calls so far
    uint32_t windows;           // slots laid out by z_mado this frame
    int32_t w[WIN_SLOTS], h[WIN_SLOTS];
    seen_button buttons[MAX_BUTTONS];
    int n_buttons;
    uint32_t titles;            // menus whose title z_bUt painted this frame
    bool tabs, pad;             // z_mdbt01, z_mdbt05 this frame
    struct {
        export_id id;
        int32_t result;
    } calls[MAX_CALLS];
    int32_t n_calls;            // all of the frame's, kept or not
    char findings[MAX_FINDINGS][112];
    int32_t n_findings;
    paint_count_row paint_before[PAINT_CHOICES];  // the counts when the frame began
    bool gave_up;               // the window could not be made: quiet from now on
} seen;

static const char *const export_names[] = {
#define INSPECT_NAME_(name, form) #name,
    TESMOR_EXPORTS(INSPECT_NAME_)
#undef INSPECT_NAME_
};
static_assert(sizeof export_names / sizeof *export_names == EXPORT_COUNT);

static void begin_frame()
{
    seen.frame++;
    seen.windows = seen.titles = 0;
    seen.n_buttons = 0;
    seen.tabs = seen.pad = false;
    memcpy(seen.paint_before, paint_counted.row, sizeof seen.paint_before);
}

// The calls and findings start again after each view, so that a frame's
// list begins with its input.
static void forget_calls()
{
    seen.n_calls = 0;
    seen.n_findings = 0;
}

void inspect_finding(const char *line)
{
    if (seen.n_findings < MAX_FINDINGS) {
        char *to = seen.findings[seen.n_findings];
        snprintf(to, sizeof seen.findings[0], "%s", line);
        to[strcspn(to, "\r\n")] = 0;
    }
    seen.n_findings++;
}

// ---- the zones ----------------------------------------------------------------------------------
// Each zone as its hit test states it (windows/frame.cpp, windows/buttons.cpp,
// menu/menu.cpp, editor/panels.cpp): the bounds handed to pointer_within,
// which takes the pixels strictly inside. A test holds every one to its hit
// test, so a hit test moved without this shows.

static box inside(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return {left + 1, top + 1, right - 1, bottom - 1};
}

static void add_zone(int32_t kind, int32_t slot, int32_t item, box b)
{
    if (inspect_shown.zones == MAX_ZONES) return;
    inspect_shown.zone[inspect_shown.zones++] = {kind, slot, item, b};
}

static void button_zone(const seen_button &k)
{
    int32_t w = k.w ? k.w : 63, h = k.h ? k.h : 15;  // make_button's default face
    box f = face_box(ui_state.win_x[k.slot], ui_state.win_y[k.slot], k.x, k.y, w, h);
    add_zone(k.kind, k.slot, k.kind == ZONE_TOGGLE ? k.toggle : k.x, inside(f.x1 - 1, f.y1, f.x2, f.y2));
}

static void find_zones()
{
    inspect_shown.zones = 0;
    for (int32_t i = 0; i < WIN_SLOTS; i++) {
        if (!(seen.windows >> i & 1)) continue;
        int32_t x = ui_state.win_x[i], y = ui_state.win_y[i], w = seen.w[i];
        bool folded = ui_state.win_folded[i] != 0;
        box b = body_box(x, y, w, folded ? 0 : seen.h[i]);
        add_zone(ZONE_WINDOW, i, 0, inside(b.x1, b.y1, b.x2, b.y2 + 1));
        box t = title_bar_box(x, y, w);
        add_zone(ZONE_TITLE, i, 0, inside(t.x1, t.y1, t.x2, t.y2));
        box f = fold_button_box(x, y, w);
        add_zone(ZONE_FOLD, i, 0, inside(f.x1, f.y1, f.x2, f.y2));
    }
    for (int k = 0; k < seen.n_buttons; k++)
        if (!ui_state.win_folded[seen.buttons[k].slot]) button_zone(seen.buttons[k]);
    if (seen.tabs && !ui_state.win_folded[EDITOR_WINDOW])
        for (int32_t k = 1; k <= 3; k++) {
            box t = tab_box(k);
            box f = face_box(ui_state.win_x[EDITOR_WINDOW], ui_state.win_y[EDITOR_WINDOW], t.x1, t.y1, t.x2 - t.x1,
                             t.y2 - t.y1);
            add_zone(ZONE_TAB, EDITOR_WINDOW, k, inside(f.x1 - 1, f.y1, f.x2, f.y2));
        }
    if (seen.pad) {
        box p = pad_box(ui_state.win_x[PAD_WINDOW], ui_state.win_y[PAD_WINDOW]);
        add_zone(ZONE_PAD, PAD_WINDOW, 0, inside(p.x1 - 1, p.y1 - 1, p.x2 + 1, p.y2 + 1));
    }
    for (int32_t m = 0; m < MENU_SLOTS; m++) {
        if (!(seen.titles >> m & 1)) continue;
        box c = menu_cell_box(ui_state.menu_origin_x, ui_state.menu_origin_y, m);
        add_zone(ZONE_MENU_TITLE, m, 0, inside(c.x1 - 1, c.y1 - 1, c.x2 + 2, c.y2 + 1));
        if (!ui_state.menu_open[m]) continue;
        int32_t n = ui_state.menu_item_count[m];
        for (int32_t j = 0; j < n && j < ITEM_SLOTS; j++) {
            box b = menu_item_box(c, j);
            add_zone(ZONE_MENU_ITEM, m, j, inside(b.x1 - 3, b.y1 - 3, b.x2 + 2, b.y2));
        }
    }
    int32_t k = ui_state.drag_win;
    if (slot_ok(k)) {
        const drag_pair &d = ui_state.win_drag[k];
        for (bool folded : {true, false})
            if ((folded ? d.folded : d.open) == 1)
                add_zone(ZONE_OUTLINE, k, folded, outline_box(ui_state.win_x[k] + ui_state.win_drag_dx[k],
                                                              ui_state.win_y[k] + ui_state.win_drag_dy[k],
                                                              ui_state.drag_w, ui_state.drag_h, folded));
        if (ui_state.drag_erase_due || ui_state.outline_timer > 0)
            add_zone(ZONE_OLD_PLACE, k, 0, body_box(ui_state.snap_x[k], ui_state.snap_y[k], ui_state.drag_w,
                                                     ui_state.drag_h));
    }
}

// ---- what a call tells ----------------------------------------------------------------------

static int32_t int_at(const int32_t *ints, int n, int k) { return k < n ? ints[k] : 0; }

static void note_button(int32_t kind, const int32_t *ints, int n)
{
    int32_t slot = int_at(ints, n, 0);
    if (!slot_ok(slot) || seen.n_buttons == MAX_BUTTONS) return;
    seen.buttons[seen.n_buttons++] = {kind, slot, int_at(ints, n, 1), int_at(ints, n, 2), int_at(ints, n, 3),
                                      int_at(ints, n, 4), int_at(ints, n, 7)};
}

static void open_window(screen_ctx *screen);
static void paint_view(screen_ctx *screen);

void inspect_call(export_id id, const int32_t args[4], const int32_t *ints, int n_ints, int32_t result, bool done,
                  screen_ctx *screen)
{
    if (seen.n_calls < MAX_CALLS) seen.calls[seen.n_calls] = {id, result};
    seen.n_calls++;
    // A direct export is handed its screen as its first record.
    if (!screen && export_args[id][0] == 'S') screen = (screen_ctx *)(intptr_t)args[0];
    if (!done) return;  // a pending error: the export did nothing
    switch (id) {
    case EX_z_aDDbT:
        begin_frame();
        if (!inspect_shown.window && !seen.gave_up && screen && screen->window) open_window(screen);
        break;
    case EX_z_mado: {
        int32_t slot = int_at(ints, n_ints, 0);
        if (!slot_ok(slot)) break;
        seen.windows |= 1u << slot;
        seen.w[slot] = int_at(ints, n_ints, 1);
        seen.h[slot] = int_at(ints, n_ints, 2);
        break;
    }
    case EX_z_mado_button:
    case EX_z_mado_button_revs: note_button(ZONE_BUTTON, ints, n_ints); break;
    case EX_z_mado_button_o:
        if (slot_ok(int_at(ints, n_ints, 7))) note_button(ZONE_TOGGLE, ints, n_ints);
        break;
    case EX_z_bUt:
        if (int_at(ints, n_ints, 0) >= 0 && int_at(ints, n_ints, 0) < MENU_SLOTS) seen.titles |= 1u << int_at(ints, n_ints, 0);
        break;
    case EX_z_mdbt01: seen.tabs = true; break;
    case EX_z_mdbt05: seen.pad = true; break;
    case EX_z_sentaku:
        if (screen) paint_view(screen);
        forget_calls();
        break;
    default: break;
    }
}

// ---- the window -------------------------------------------------------------------------------
// One DIB section of VIEW_W x VIEW_H pixels, made with the window: room for a
// copy of up to 800 x 600 pixels (a larger screen at half its size) and two
// columns of text beside it.

constexpr int32_t MARGIN = 6;
constexpr int32_t COPY_W = 800, COPY_H = 600;
constexpr int32_t COLUMN_W = 262;
constexpr int32_t ROW = 13;
constexpr int32_t VIEW_W = MARGIN + COPY_W + MARGIN + 2 * COLUMN_W + MARGIN;
constexpr int32_t VIEW_H = 720;
constexpr int32_t MIN_VIEW_H = 640;
static const char CLASS_NAME[] = "tesmor_inspector";

static struct {
    HBITMAP dib;
    HGDIOBJ old_bitmap, old_font;
    bool class_registered;
    int32_t width, height;  // of the view as the window shows it
    int32_t copy_w, copy_h;  // of the room for the screen's copy
} own;

static HINSTANCE module() { return (HINSTANCE)&__ImageBase; }

// The view onto the window, now: into dc, or the window's own DC.
static void show_view(HDC dc)
{
    if (!inspect_shown.dc) return;
    BitBlt(dc, 0, 0, own.width, own.height, inspect_shown.dc, 0, 0, SRCCOPY);
}
static void show_view_now()
{
    HWND w = inspect_shown.window;
    if (!w) return;
    HDC dc = GetDC(w);
    if (!dc) return;
    inspect_shown.window_dc = dc;
    show_view(dc);
    inspect_shown.window_dc = nullptr;
    ReleaseDC(w, dc);
}

static void paint_frozen_mark();

static LRESULT CALLBACK inspector_proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    switch (m) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        if (dc) {
            inspect_shown.window_dc = dc;
            show_view(dc);
            inspect_shown.window_dc = nullptr;
            EndPaint(w, &ps);
        }
        return 0;
    }
    // The host's window keeps the focus: a click here is only for the view.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
        inspect_shown.frozen = !inspect_shown.frozen;
        paint_frozen_mark();
        show_view_now();
        return 0;
    case WM_NCDESTROY:
        // Destroyed with its owner: the inspector stays quiet from here.
        if (w == inspect_shown.window) inspect_shown.window = nullptr, seen.gave_up = true;
        break;
    default: break;
    }
    return DefWindowProcA(w, m, wp, lp);
}

static void close_view()
{
    if (inspect_shown.dc) {
        if (own.old_font) SelectObject(inspect_shown.dc, own.old_font);
        if (own.old_bitmap) SelectObject(inspect_shown.dc, own.old_bitmap);
        DeleteDC(inspect_shown.dc);
    }
    if (own.dib) DeleteObject(own.dib);
    own.dib = nullptr, own.old_bitmap = own.old_font = nullptr;
    inspect_shown.dc = nullptr;
    inspect_shown.bits = nullptr;
}

static bool make_view()
{
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return false;
    inspect_shown.dc = dc;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = VIEW_W;
    bi.bmiHeader.biHeight = -VIEW_H;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    own.dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!own.dib || !bits) return false;
    own.old_bitmap = SelectObject(dc, own.dib);
    if (!own.old_bitmap) return false;
    HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    if (font) own.old_font = SelectObject(dc, font);
    if (!SetBkMode(dc, TRANSPARENT)) return false;
    SetStretchBltMode(dc, COLORONCOLOR);
    inspect_shown.bits = (const uint8_t *)bits;
    inspect_shown.w = own.width, inspect_shown.h = own.height, inspect_shown.stride = 4 * VIEW_W;
    return true;
}

// On the host's UI thread, owned by the top-level window of the screen's
// window, beside it; it never takes the focus.
static void open_window(screen_ctx *screen)
{
    seen.gave_up = true;  // once: a window that cannot be made is not asked for again
    HWND shown = screen->window;
    if (!IsWindow(shown)) return;
    HWND owner = GetAncestor(shown, GA_ROOT);
    if (!owner) owner = shown;
    if (GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()) return;
    int32_t sw = screen->size_x, sh = screen->size_y;
    inspect_shown.scale = sw > COPY_W || sh > COPY_H ? 2 : 1;
    int32_t cw = sw / inspect_shown.scale, ch = sh / inspect_shown.scale;
    if (cw > COPY_W) cw = COPY_W;
    if (ch > COPY_H) ch = COPY_H;
    if (cw < 0) cw = 0;
    if (ch < 0) ch = 0;
    own.copy_w = cw, own.copy_h = ch;
    inspect_shown.copy_x = MARGIN, inspect_shown.copy_y = MARGIN + ROW + 4;
    own.width = MARGIN + cw + MARGIN + 2 * COLUMN_W + MARGIN;
    // Tall enough for the list of calls.
    own.height = inspect_shown.copy_y + ch + MARGIN;
    if (own.height < MIN_VIEW_H) own.height = MIN_VIEW_H;
    if (!make_view()) return close_view();

    if (!own.class_registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = inspector_proc;
        wc.hInstance = module();
        wc.lpszClassName = CLASS_NAME;
        // A class left behind by a load whose unload could not give it back
        // names a window procedure that may be gone: it is replaced.
        if (!RegisterClassA(&wc) && !(UnregisterClassA(CLASS_NAME, module()) && RegisterClassA(&wc)))
            return close_view();
        own.class_registered = true;
    }
    DWORD style = WS_POPUP | WS_CAPTION, ex = WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
    RECT r = {0, 0, own.width, own.height};
    AdjustWindowRectEx(&r, style, FALSE, ex);
    RECT at{};
    if (!GetWindowRect(owner, &at)) at = {};
    HWND w = CreateWindowExA(ex, CLASS_NAME, "tesmor inspector", style, at.right + 4, at.top, r.right - r.left,
                             r.bottom - r.top, owner, nullptr, module(), nullptr);
    if (!w) return close_view();
    inspect_shown.window = w;
    seen.gave_up = false;
    ShowWindow(w, SW_SHOWNOACTIVATE);
}

void inspect_unload()
{
    if (inspect_shown.window) {
        HWND w = inspect_shown.window;
        inspect_shown.window = nullptr;
        if (GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId()) {
            DestroyWindow(w);
        } else {
            // Freed from another thread, which cannot destroy it: the window
            // no longer calls into the library, and closes on its own thread.
            // Its class stays; the next load finds it taken and stays quiet.
            SetWindowLongPtrA(w, GWLP_WNDPROC, (LONG_PTR)DefWindowProcA);
            PostMessageA(w, WM_CLOSE, 0, 0);
            own.class_registered = false;
        }
    }
    close_view();
    if (own.class_registered) UnregisterClassA(CLASS_NAME, module());
    own.class_registered = false;
}

// ---- painting the view ---------------------------------------------------------------------------
// The library's bevelled look, in the grey theme: a light face, white
// highlights, dark grey shadows, dark blue bars with white text.

constexpr COLORREF FACE = RGB(191, 191, 191), LIGHT = RGB(255, 255, 255), SHADOW = RGB(127, 127, 127),
                   BLACK = RGB(0, 0, 0), BAR = RGB(0, 0, 127), FIELD = RGB(0, 0, 0);

// The colour each kind of zone is drawn in.
static const COLORREF zone_colour[] = {
    RGB(0, 255, 255),    // ZONE_WINDOW
    RGB(255, 255, 0),    // ZONE_TITLE
    RGB(255, 128, 0),    // ZONE_FOLD
    RGB(0, 255, 0),      // ZONE_BUTTON
    RGB(128, 255, 128),  // ZONE_TOGGLE
    RGB(255, 0, 255),    // ZONE_MENU_TITLE
    RGB(255, 128, 255),  // ZONE_MENU_ITEM
    RGB(0, 192, 255),    // ZONE_TAB
    RGB(255, 255, 128),  // ZONE_PAD
    RGB(255, 255, 255),  // ZONE_OUTLINE
    RGB(255, 64, 64),    // ZONE_OLD_PLACE
};
static_assert(sizeof zone_colour / sizeof *zone_colour == ZONE_KINDS);

static void fill(int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF c)
{
    HDC dc = inspect_shown.dc;
    RECT r = {x1, y1, x2 + 1, y2 + 1};
    SetDCBrushColor(dc, c);
    FillRect(dc, &r, (HBRUSH)GetStockObject(DC_BRUSH));
}

static void frame_box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF c)
{
    fill(x1, y1, x2, y1, c);
    fill(x1, y2, x2, y2, c);
    fill(x1, y1, x1, y2, c);
    fill(x2, y1, x2, y2, c);
}

// Raised: white on the top and left, dark grey and black below and right.
static void raised(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    fill(x1, y1, x2, y2, FACE);
    fill(x1, y1, x2 - 1, y1, LIGHT);
    fill(x1, y1, x1, y2 - 1, LIGHT);
    fill(x1 + 1, y2 - 1, x2 - 1, y2 - 1, SHADOW);
    fill(x2 - 1, y1 + 1, x2 - 1, y2 - 1, SHADOW);
    fill(x1, y2, x2, y2, BLACK);
    fill(x2, y1, x2, y2, BLACK);
}

static void sunken(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    fill(x1, y1, x2, y2, FIELD);
    fill(x1, y1, x2, y1, SHADOW);
    fill(x1, y1, x1, y2, SHADOW);
    fill(x1, y2, x2, y2, LIGHT);
    fill(x2, y1, x2, y2, LIGHT);
}

static void text(int32_t x, int32_t y, COLORREF c, const char *s)
{
    SetTextColor(inspect_shown.dc, c);
    TextOutA(inspect_shown.dc, x, y, s, (int)strlen(s));
}

// A column of lines of text, each under the one before.
struct column {
    int32_t x, y, bottom;
};
static char line[160];

template <typename... T>
static void say(column &c, const char *fmt, T... v)
{
    if (c.y + ROW > c.bottom) return;
    snprintf(line, sizeof line, fmt, v...);
    text(c.x + 4, c.y, BLACK, line);
    c.y += ROW;
}

static void heading(column &c, const char *title)
{
    if (c.y + ROW + 2 > c.bottom) return;
    c.y += 2;
    fill(c.x, c.y, c.x + COLUMN_W - 8, c.y + ROW - 1, BAR);
    text(c.x + 4, c.y, LIGHT, title);
    c.y += ROW + 1;
}

// A screen box as it stands in the copy.
static box in_copy(box b)
{
    int32_t s = inspect_shown.scale, x = inspect_shown.copy_x, y = inspect_shown.copy_y;
    return {x + b.x1 / s, y + b.y1 / s, x + b.x2 / s, y + b.y2 / s};
}

static void paint_copy(screen_ctx *screen)
{
    int32_t s = inspect_shown.scale, x = inspect_shown.copy_x, y = inspect_shown.copy_y;
    int32_t cw = own.copy_w, ch = own.copy_h;
    sunken(x - 1, y - 1, x + cw, y + ch);
    if (!screen->buffer_dc) return;
    int32_t sw = screen->size_x / s, sh = screen->size_y / s;
    if (sw > cw) sw = cw;
    if (sh > ch) sh = ch;
    if (sw <= 0 || sh <= 0) return;
    if (s == 1)
        BitBlt(inspect_shown.dc, x, y, sw, sh, screen->buffer_dc, 0, 0, SRCCOPY);
    else
        StretchBlt(inspect_shown.dc, x, y, sw, sh, screen->buffer_dc, 0, 0, sw * s, sh * s, SRCCOPY);
    // Each zone is cut to the copy: nothing is drawn beyond it.
    for (uint32_t k = 0; k < inspect_shown.zones; k++) {
        const drawn_zone &z = inspect_shown.zone[k];
        box b = in_copy(z.b);
        if (b.x2 < x || b.y2 < y || b.x1 >= x + sw || b.y1 >= y + sh) continue;
        if (b.x1 < x) b.x1 = x;
        if (b.y1 < y) b.y1 = y;
        if (b.x2 >= x + sw) b.x2 = x + sw - 1;
        if (b.y2 >= y + sh) b.y2 = y + sh - 1;
        COLORREF c = zone_colour[z.kind];
        bool hot = z.kind == ZONE_WINDOW && ui_state.win_hot[z.slot] == 1;
        frame_box(b.x1, b.y1, b.x2, b.y2, hot ? RGB(255, 0, 0) : c);
        if (hot && b.x2 - b.x1 > 2 && b.y2 - b.y1 > 2) frame_box(b.x1 + 1, b.y1 + 1, b.x2 - 1, b.y2 - 1, RGB(255, 0, 0));
        if (z.kind == ZONE_WINDOW) {
            snprintf(line, sizeof line, hot ? "%ld hot" : "%ld", (long)z.slot);
            text(b.x1 + 3, b.y2 - ROW, hot ? RGB(255, 0, 0) : c, line);
        }
    }
    // The pointer: red when a press passes, yellow when only the hold does.
    int32_t mx = ui_state.mouse_x / s, my = ui_state.mouse_y / s;
    COLORREF pc = press_test() ? RGB(255, 0, 0) : hold_test() ? RGB(255, 255, 0) : RGB(255, 255, 255);
    if (mx >= 0 && my >= 0 && mx < sw && my < sh) {
        fill(x + (mx > 6 ? mx - 6 : 0), y + my, x + (mx + 6 < sw ? mx + 6 : sw - 1), y + my, pc);
        fill(x + mx, y + (my > 6 ? my - 6 : 0), x + mx, y + (my + 6 < sh ? my + 6 : sh - 1), pc);
    }
}

static const char *yes_no(int32_t v) { return v ? "yes" : "no"; }

static void paint_state(column c)
{
    const auto &u = ui_state;
    heading(c, "frame and pointer");
    say(c, "frame %ld   pointer %ld, %ld", (long)seen.frame, (long)u.mouse_x, (long)u.mouse_y);
    say(c, "screen %ld x %ld", (long)u.screen_w, (long)u.screen_h);
    say(c, "click_bits 0x%lx & button_mask 0x%lx: %s", (unsigned long)u.click_bits, (unsigned long)u.button_mask,
        press_test() ? "press passes" : "no press");
    say(c, "hold_bits 0x%lx & button_mask 0x%lx: %s", (unsigned long)u.hold_bits, (unsigned long)u.button_mask,
        hold_test() ? "hold passes" : "no hold");

    heading(c, "windows this frame");
    say(c, "slot     x      y   folded hot grab drag");
    for (int32_t i = 0; i < WIN_SLOTS; i++)
        if (seen.windows >> i & 1)
            say(c, "%2ld  %5ld  %5ld    %ld     %ld    %ld    %ld/%ld", (long)i, (long)u.win_x[i], (long)u.win_y[i],
                (long)u.win_folded[i], (long)u.win_hot[i], (long)u.win_grab[i], (long)u.win_drag[i].open,
                (long)u.win_drag[i].folded);

    heading(c, "drag");
    int32_t k = u.drag_win;
    say(c, "active %s  window %ld  delta %ld, %ld", yes_no(u.drag_active), (long)k,
        (long)(slot_ok(k) ? u.win_drag_dx[k] : 0), (long)(slot_ok(k) ? u.win_drag_dy[k] : 0));
    say(c, "outline_timer %ld  erase due %s", (long)u.outline_timer, yes_no(u.drag_erase_due));

    heading(c, "menus");
    int32_t open = -1;
    for (int32_t m = 0; m < MENU_SLOTS; m++)
        if (u.menu_open[m]) open = m;
    if (open < 0)
        say(c, "no list open");
    else
        say(c, "open: title %ld, armed item %ld", (long)open, (long)u.menu_item_armed[open]);
    for (int32_t m = 0; m < MENU_SLOTS; m++) {
        int32_t n = u.menu_item_count[m];
        if (n <= 0) continue;
        char states[40] = "";
        for (int32_t j = 0; j < n && j < ITEM_SLOTS; j++) states[j] = (char)('0' + (u.menu_item_state[m][j] & 3));
        say(c, "title %ld: %ld items, states %s", (long)m, (long)n, states);
    }

    heading(c, "toggles, tabs, pad, theme");
    char toggles[TOGGLE_SLOTS + 1] = "";
    for (int t = 0; t < TOGGLE_SLOTS; t++) toggles[t] = u.toggle_state[t] ? '1' : '0';
    say(c, "toggles %s", toggles);
    say(c, "tab press %ld   theme %ld", (long)u.last_click, (long)u.theme);
    say(c, "pad %ld, %ld to %ld, %ld", (long)u.pad_x0, (long)u.pad_y0, (long)u.pad_x, (long)u.pad_y);

    heading(c, "paint path this frame");
    say(c, "                            fills  texts");
    for (int r = 0; r < PAINT_CHOICES; r++) {
        uint32_t f = paint_counted.row[r].fills - seen.paint_before[r].fills;
        uint32_t t = paint_counted.row[r].texts - seen.paint_before[r].texts;
        if (r == PAINT_DIRECT || f || t)
            say(c, "%-26.26s %6lu %6lu", r == PAINT_DIRECT ? "written directly" : paint_counted.row[r].name,
                (unsigned long)f, (unsigned long)t);
    }
}

static void paint_calls(column c)
{
    heading(c, "calls this frame");
    int kept = seen.n_calls < MAX_CALLS ? seen.n_calls : MAX_CALLS;
    for (int k = 0; k < kept; k++) say(c, "%-20s %ld", export_names[seen.calls[k].id], (long)seen.calls[k].result);
    if (seen.n_calls > MAX_CALLS) say(c, "and %ld more", (long)(seen.n_calls - MAX_CALLS));
    if (!seen.n_findings) return;
    heading(c, "findings");
    // Each without the "tesmor: " every finding starts with.
    for (int k = 0; k < seen.n_findings && k < MAX_FINDINGS; k++) {
        const char *f = seen.findings[k];
        say(c, "%.60s", strncmp(f, "tesmor: ", 8) ? f : f + 8);
    }
    if (seen.n_findings > MAX_FINDINGS) say(c, "and %ld more", (long)(seen.n_findings - MAX_FINDINGS));
}

static void paint_frozen_mark()
{
    if (!inspect_shown.dc) return;
    int32_t x = own.width - MARGIN - 2 * COLUMN_W;
    raised(x, MARGIN - 2, x + 2 * COLUMN_W - 2, MARGIN + ROW + 1);
    text(x + 6, MARGIN, BLACK, inspect_shown.frozen ? "frozen: click to go on" : "live: click to freeze");
}

static void paint_view(screen_ctx *screen)
{
    if (!inspect_shown.window || !inspect_shown.dc || inspect_shown.frozen) return;
    find_zones();
    raised(0, 0, own.width - 1, own.height - 1);
    snprintf(line, sizeof line, "the screen as the frame left it, at 1:%ld", (long)inspect_shown.scale);
    text(MARGIN, MARGIN, BLACK, line);
    paint_copy(screen);
    paint_frozen_mark();
    int32_t x = own.width - MARGIN - 2 * COLUMN_W, top = MARGIN + ROW + 4;
    sunken(x - 1, top - 1, x + 2 * COLUMN_W - 1, own.height - MARGIN);
    fill(x, top, x + 2 * COLUMN_W - 2, own.height - MARGIN - 1, FACE);
    paint_state({x + 2, top, own.height - MARGIN - 1});
    paint_calls({x + COLUMN_W + 2, top, own.height - MARGIN - 1});
    inspect_shown.views++;
    inspect_shown.findings = (uint32_t)seen.n_findings;
    show_view_now();
}
