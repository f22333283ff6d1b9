// The stand-in host. See hostsim.h.
#include "hostsim.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace hostsim {

// The fetch operations get no context: like a real interpreter, the host has
// one script thread and one call under way.
static host *active = nullptr;

static void die(const char *what)
{
    fprintf(stderr, "hostsim: %s (error %lu)\n", what, GetLastError());
    exit(2);
}

// ---- script arrays ---------------------------------------------------------------

script_array::script_array(size_t n, uint8_t fill) : bytes(n), store(n + 2 * GUARD, GUARD_BYTE)
{
    memset(store.data() + GUARD, fill, n);
    desc.value_ptr = data();
}

bool script_array::guards_intact() const
{
    for (size_t i = 0; i < GUARD; i++)
        if (store[i] != GUARD_BYTE || store[GUARD + bytes + i] != GUARD_BYTE) return false;
    return true;
}

// ---- screens -----------------------------------------------------------------------

// A DDB's pixels are GDI's alone: they are read and written through a DC
// of our own, with the bitmap taken out of the screen's DC for the while if
// it is selected there (a bitmap is in one DC at a time).
static uint32_t swap_red_blue(uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }

static void with_ddb(const screen &s, bool write, std::vector<uint32_t> &rgbs)
{
    HDC dc = s.ctx.buffer_dc;
    bool selected = dc && GetCurrentObject(dc, OBJ_BITMAP) == s.bitmap;
    if (selected) SelectObject(dc, s.old_bitmap);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = s.w();
    bi.bmiHeader.biHeight = -s.h();  // top-down: rows in script order
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC mem = CreateCompatibleDC(nullptr);
    std::vector<uint32_t> bgrx(rgbs.size());
    if (write) {
        for (size_t i = 0; i < rgbs.size(); i++) bgrx[i] = swap_red_blue(rgbs[i]);
        SetDIBits(mem, s.bitmap, 0, (UINT)s.h(), bgrx.data(), &bi, DIB_RGB_COLORS);
    } else {
        GetDIBits(mem, s.bitmap, 0, (UINT)s.h(), bgrx.data(), &bi, DIB_RGB_COLORS);
        for (size_t i = 0; i < rgbs.size(); i++) rgbs[i] = swap_red_blue(bgrx[i]);
    }
    DeleteDC(mem);
    if (selected) SelectObject(dc, s.bitmap);
}

// The bytes of script pixel (x, y) in a DIB's rows, blue first.
static uint8_t *pixel_at(const screen &s, int x, int y)
{
    int row = s.kind.top_down ? y : s.h() - 1 - y;
    return s.bits + (size_t)s.stride * (size_t)row + (size_t)(s.kind.bits / 8) * (size_t)x;
}

std::vector<uint32_t> screen::pixels() const
{
    std::vector<uint32_t> out((size_t)w() * (size_t)h());
    GdiFlush();
    if (kind.ddb) {
        with_ddb(*this, false, out);
        return out;
    }
    for (int y = 0; y < h(); y++)
        for (int x = 0; x < w(); x++) {
            const uint8_t *p = pixel_at(*this, x, y);
            out[(size_t)y * (size_t)w() + (size_t)x] = rgb(p[2], p[1], p[0]);
        }
    return out;
}

uint32_t screen::pixel(int x, int y) const
{
    if (kind.ddb) return pixels()[(size_t)y * (size_t)w() + (size_t)x];
    GdiFlush();
    const uint8_t *p = pixel_at(*this, x, y);
    return rgb(p[2], p[1], p[0]);
}

void screen::set_pixel(int x, int y, uint32_t c)
{
    if (kind.ddb) {
        std::vector<uint32_t> all = pixels();
        all[(size_t)y * (size_t)w() + (size_t)x] = c;
        with_ddb(*this, true, all);
        return;
    }
    GdiFlush();
    uint8_t *p = pixel_at(*this, x, y);
    p[0] = (uint8_t)(c >> 16);
    p[1] = (uint8_t)(c >> 8);
    p[2] = (uint8_t)c;
}

void screen::clear(uint32_t c)
{
    if (kind.ddb) {
        std::vector<uint32_t> all((size_t)w() * (size_t)h(), c);
        with_ddb(*this, true, all);
        return;
    }
    for (int y = 0; y < h(); y++)
        for (int x = 0; x < w(); x++) set_pixel(x, y, c);
}

std::vector<std::pair<int, int>> screen::painted(uint32_t background) const
{
    std::vector<uint32_t> all = pixels();
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < h(); y++)
        for (int x = 0; x < w(); x++)
            if (all[(size_t)y * (size_t)w() + (size_t)x] != background) out.emplace_back(x, y);
    return out;
}

uint32_t screen::window_pixel(int x, int y) const
{
    HDC dc = GetDC(hwnd);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

void screen::fill_window(uint32_t c)
{
    HDC dc = GetDC(hwnd);
    HBRUSH b = CreateSolidBrush(c);
    RECT r = {0, 0, w(), h()};
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(hwnd, dc);
}

bool screen::guards_intact() const
{
    GdiFlush();
    for (size_t i = 0; i < GUARD; i++)
        if (view[i] != GUARD_BYTE || view[GUARD + pixel_bytes + i] != GUARD_BYTE) return false;
    return true;
}

bool screen::record_intact() const
{
    const uint8_t *now = (const uint8_t *)&ctx, *then = (const uint8_t *)&pristine;
    for (size_t i = 0; i < sizeof ctx; i++) {
        bool library_owned = (i >= 0x90 && i < 0x98) || (i >= 0xA0 && i < 0xA4);
        if (!library_owned && now[i] != then[i]) return false;
    }
    return true;
}

static LRESULT CALLBACK screen_proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    return DefWindowProcA(w, m, wp, lp);
}

// Windows are pooled for the life of the process and handed out again by
// size: destroying a mapped window under an X server without a window
// manager stalls for seconds, and a host makes few windows anyway.
struct pooled_window {
    HWND hwnd;
    int w, h;
    bool in_use;
};
static std::vector<pooled_window> window_pool;

static void release_window(HWND hwnd)
{
    for (auto &p : window_pool)
        if (p.hwnd == hwnd) p.in_use = false;
}

static HWND make_window(int w, int h)
{
    for (auto &p : window_pool)
        if (!p.in_use && p.w == w && p.h == h) {
            p.in_use = true;
            return p.hwnd;
        }
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = screen_proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "hostsim_screen";
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        if (!RegisterClassA(&wc)) die("RegisterClass");
        registered = true;
    }
    HWND hwnd = CreateWindowExA(0, "hostsim_screen", "hostsim", WS_POPUP | WS_VISIBLE, 0, 0, w, h,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!hwnd) die("CreateWindow");
    UpdateWindow(hwnd);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    window_pool.push_back({hwnd, w, h, true});
    return hwnd;
}

screen &host::make_screen(int id, int w, int h, bool windowed, screen_kind kind)
{
    if (w <= 0 || h <= 0 || (kind.bits != 24 && kind.bits != 32)) die("a screen needs a size, and 24 or 32 bits");
    auto s = std::make_unique<screen>();
    s->id = id;
    s->kind = kind;
    s->bitmap_w = w;
    s->bitmap_h = h;
    // GDI pads each row of a DIB to whole 32-bit words.
    s->stride = (w * (kind.bits / 8) + 3) & ~3;
    s->pixel_bytes = (size_t)(kind.ddb ? 3 * w : s->stride) * (size_t)h;
    size_t total = s->pixel_bytes + 2 * screen::GUARD;
    s->section = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, (DWORD)total, nullptr);
    if (!s->section) die("CreateFileMapping");
    s->view = (uint8_t *)MapViewOfFile(s->section, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    if (!s->view) die("MapViewOfFile");
    memset(s->view, screen::GUARD_BYTE, total);
    memset(s->view + screen::GUARD, 0, s->pixel_bytes);

    uint8_t *pix = s->view + screen::GUARD;
    if (kind.ddb) {
        // The record's pixels are a buffer of the host's that GDI never shows.
        HDC display = GetDC(nullptr);
        s->bitmap = CreateCompatibleBitmap(display, w, h);
        ReleaseDC(nullptr, display);
        if (!s->bitmap) die("CreateCompatibleBitmap");
    } else {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = kind.top_down ? -h : h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = (WORD)kind.bits;
        bi.bmiHeader.biCompression = BI_RGB;
        void *bits = nullptr;
        s->bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, s->section, screen::GUARD);
        if (!s->bitmap) die("CreateDIBSection");
        // GDI may map the section a second time; the guards are checked
        // through our own view of the same memory, so make sure it is the
        // same memory.
        pix = (uint8_t *)bits;
        pix[0] = 1;
        if (s->view[screen::GUARD] != 1) die("the DIB section does not share the section's memory");
        pix[0] = 0;
        s->bits = pix;
    }

    screen_ctx &c = s->ctx;
    memset(&c, 0xC3, sizeof c);  // host-private bytes: the library must leave them be
    c.size_x = w;
    c.size_y = h;
    c.buffer_dc = CreateCompatibleDC(nullptr);
    s->old_bitmap = (HBITMAP)SelectObject(c.buffer_dc, s->bitmap);
    // The host picks the font of its screens: a plain one, not smoothed, so
    // text comes out in exactly the current colour.
    s->font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, "Tahoma");
    s->old_font = (HFONT)SelectObject(c.buffer_dc, s->font);
    c.pixels = pix;
    c.palette = nullptr;
    c.window = windowed ? (s->hwnd = make_window(w, h)) : nullptr;
    c.show_now = 0;
    c.view_x = c.view_y = 0;
    c.fill_brush = nullptr;
    c.line_pen = nullptr;
    c.cur_color = 0;
    s->pristine = c;

    screen &ref = *s;
    screens_[id] = std::move(s);
    return ref;
}

screen *host::find_screen(int id)
{
    auto alias = aliases_.find(id);
    if (alias != aliases_.end()) id = alias->second;
    auto it = screens_.find(id);
    return it == screens_.end() ? nullptr : it->second.get();
}

// ---- the DLL and its calls --------------------------------------------------------

// The copy of the library that paints p's way, loaded with TESMOR_PAINT
// set for it: "gdi" for the GDI copy; for the raster one, what the process
// was given unless that is "gdi" (so TESMOR_PAINT=plain chooses its fills).
// The process's own value is back once the copy is loaded.
static std::string paint_before;

static const char *paint_copy(host::paint p)
{
    char value[16] = "";
    DWORD n = GetEnvironmentVariableA("TESMOR_PAINT", value, sizeof value);
    paint_before = n > 0 && n < sizeof value ? value : "";
    bool gdi = p == host::paint::gdi;
    if (gdi)
        SetEnvironmentVariableA("TESMOR_PAINT", "gdi");
    else if (paint_before == "gdi")
        SetEnvironmentVariableA("TESMOR_PAINT", nullptr);
    if (!gdi) return "tesmor.dll";
    // Beside another build that TESMOR_DLL names, its own GDI copy.
    static std::string copy;
    const char *other = getenv("TESMOR_DLL");
    copy = other && *other ? other : "";
    size_t slash = copy.find_last_of("\\/");
    if (!copy.empty() && slash == std::string::npos) die("TESMOR_DLL must name the library with its folder");
    copy = (slash == std::string::npos ? "" : copy.substr(0, slash + 1)) + "tesmor_gdi.dll";
    return copy.c_str();
}

host::host(paint p) : host(paint_copy(p))
{
    SetEnvironmentVariableA("TESMOR_PAINT", paint_before.empty() ? nullptr : paint_before.c_str());
}

host::host(const char *dll)
{
    // TESMOR_DLL names another build of the library to load in place of
    // tesmor.dll, such as the one with undefined-behaviour traps.
    const char *other = getenv("TESMOR_DLL");
    if (other && *other && strcmp(dll, "tesmor.dll") == 0) dll = other;
    dll_ = LoadLibraryA(dll);
    if (!dll_) die("LoadLibrary of the library");
    record_.error_word = &error;
    record_.cur_screen_id = &cur_screen;
    record_.get_var = fetch_var;
    record_.get_int = fetch_int;
    record_.get_str = fetch_str;
    record_.get_screen = fetch_screen;
}

host::~host()
{
    for (auto &[id, s] : screens_) {
        screen_ctx &c = s->ctx;
        // The brush and pen in the record are the library's last ones.
        if (c.fill_brush) DeleteObject(c.fill_brush);
        if (c.line_pen) DeleteObject(c.line_pen);
        SelectObject(c.buffer_dc, s->old_bitmap);
        SelectObject(c.buffer_dc, s->old_font);
        DeleteObject(s->font);
        DeleteDC(c.buffer_dc);
        DeleteObject(s->bitmap);
        UnmapViewOfFile(s->view);
        CloseHandle(s->section);
        if (s->hwnd) release_window(s->hwnd);
    }
    FreeLibrary(dll_);
}

tesmor_export host::find(const char *name)
{
    auto it = exports_.find(name);
    if (it != exports_.end()) return it->second;
    std::string decorated = std::string("_") + name + "@16";
    auto fn = (tesmor_export)(void *)GetProcAddress(dll_, decorated.c_str());
    exports_[name] = fn;
    return fn;
}

int32_t host::call(const char *name, int32_t a, int32_t b, int32_t c, int32_t d)
{
    tesmor_export fn = find(name);
    if (!fn) {
        fprintf(stderr, "hostsim: tesmor.dll has no export %s\n", name);
        exit(2);
    }
    int32_t r = fn(a, b, c, d);
    if (after_call) after_call();
    return r;
}

int32_t host::call(const char *name, const void *a, int32_t b, int32_t c, int32_t d)
{
    return call(name, (int32_t)(intptr_t)a, b, c, d);
}

int32_t host::stream(const char *name, std::vector<arg> args)
{
    queue_ = std::move(args);
    pos_ = 0;
    fetched_ = 0;
    bad_fetch_ = false;
    host *outer = active;
    active = this;
    int32_t r = call(name, &record_);
    active = outer;
    return r;
}

const arg *host::next(arg::kind k)
{
    if (pos_ >= queue_.size() || queue_[pos_].k != k) {
        bad_fetch_ = true;
        return nullptr;
    }
    fetched_++;
    return &queue_[pos_++];
}

int32_t *__cdecl host::fetch_var()
{
    const arg *a = active->next(arg::VAR);
    return a ? a->v : nullptr;
}

int32_t __cdecl host::fetch_int(int32_t)
{
    const arg *a = active->next(arg::INT);
    return a ? a->i : 0;
}

const char *__cdecl host::fetch_str()
{
    const arg *a = active->next(arg::STR);
    return a ? a->s : "";
}

screen_ctx *__cdecl host::fetch_screen(int32_t id)
{
    screen *s = active->find_screen(id);
    return s ? &s->ctx : nullptr;
}

}  // namespace hostsim
