// hostsim: a stand-in for the script interpreter that hosts tesmor.dll.
//
// It speaks the host contract byte for byte: it makes screens (memory DCs over
// bottom-up 24-bit DIB sections, optionally shown in a real window), hands
// stream-form exports an arg_stream whose cdecl fetch operations pop a queue
// of script arguments, keeps the pending-error int and the current screen id,
// and makes var_desc records and script arrays. It loads the DLL with
// LoadLibrary and calls exports only by their decorated names.
//
// Pixel buffers and script arrays are fenced by guard bytes, so a write past
// their ends shows up in guards_intact().
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tesmor.h"

namespace hostsim {

// RGB in the COLORREF layout (red in the low byte), as tests compare pixels.
constexpr uint32_t rgb(int r, int g, int b) { return (uint32_t)r | (uint32_t)g << 8 | (uint32_t)b << 16; }

// A script array: `bytes` of 32-bit ints with guard bytes on both sides.
struct script_array {
    explicit script_array(size_t bytes, uint8_t fill = 0);
    int32_t *data() { return (int32_t *)(store.data() + GUARD); }
    const int32_t *data() const { return (const int32_t *)(store.data() + GUARD); }
    int32_t &operator[](size_t i) { return data()[i]; }
    int32_t operator[](size_t i) const { return data()[i]; }
    size_t size() const { return bytes / 4; }
    bool guards_intact() const;
    var_desc *var() { return &desc; }  // the descriptor direct-form exports take

    static constexpr size_t GUARD = 64;
    static constexpr uint8_t GUARD_BYTE = 0xA5;
    size_t bytes;
    std::vector<uint8_t> store;
    var_desc desc{};
};

// One argument of a stream-form call, as the script wrote it.
struct arg {
    enum kind { INT, STR, VAR } k;
    int32_t i = 0;
    const char *s = nullptr;
    int32_t *v = nullptr;
    arg(int32_t value) : k(INT), i(value) {}
    arg(const char *text) : k(STR), s(text) {}
    arg(script_array &a) : k(VAR), v(a.data()) {}
    arg(int32_t *data, int) : k(VAR), v(data) {}  // a raw (possibly null) variable
};

// How a screen's bitmap is made. What the host contract asks for is the
// default: a bottom-up 24-bit DIB section, its rows exactly 3 * w bytes when
// w is a multiple of 4. Real hosts make others, and the library must paint
// each as GDI does; a width that is not a multiple of 4 pads the rows.
struct screen_kind {
    int bits = 24;          // 24 or 32
    bool top_down = false;  // made with a negative height
    bool ddb = false;       // a bitmap of the display's own format: `pixels` is a buffer GDI does not show
};

struct screen {
    screen_ctx ctx{};
    int id = 0;
    screen_kind kind;
    HBITMAP bitmap = nullptr;
    HBITMAP old_bitmap = nullptr;
    HFONT font = nullptr, old_font = nullptr;
    HANDLE section = nullptr;
    uint8_t *view = nullptr;  // the section: guard, pixels, guard
    size_t pixel_bytes = 0;
    uint8_t *bits = nullptr;  // the bitmap's rows, whatever the record says now; null for a DDB
    int stride = 0;           // bytes a row of them
    HWND hwnd = nullptr;

    int w() const { return bitmap_w; }
    int h() const { return bitmap_h; }
    // Pixel of the bitmap at script (x, y), as RGB; every pixel, row by row.
    uint32_t pixel(int x, int y) const;
    std::vector<uint32_t> pixels() const;
    void set_pixel(int x, int y, uint32_t color);
    void clear(uint32_t color = 0);
    // Every script pixel whose colour differs from `background`, as (x, y).
    std::vector<std::pair<int, int>> painted(uint32_t background = 0) const;
    // Pixel of the window at window point (x, y), as RGB.
    uint32_t window_pixel(int x, int y) const;
    void fill_window(uint32_t color);
    bool guards_intact() const;
    // The record's bytes other than the three the library owns are unchanged.
    bool record_intact() const;
    screen_ctx pristine{};
    int bitmap_w = 0, bitmap_h = 0;  // the record's size may be changed by a test

    static constexpr size_t GUARD = 4096;
    static constexpr uint8_t GUARD_BYTE = 0x5A;
};

class host {
public:
    // Loads the DLL (LoadLibrary), or the one the environment variable
    // TESMOR_DLL names; fails the process loudly if it can't.
    explicit host(const char *dll = "tesmor.dll");
    // One of two copies of the library, whatever the environment says: the
    // one that paints straight into the pixels (tesmor.dll), or its copy
    // tesmor_gdi.dll loaded with TESMOR_PAINT=gdi. Both can be loaded at once.
    enum class paint { direct, gdi };
    explicit host(paint p);
    ~host();
    host(const host &) = delete;
    host &operator=(const host &) = delete;

    // The export by its decorated name, or null when the DLL lacks it.
    tesmor_export find(const char *name);
    // From now on calls of `name` go to fn instead (benchmarks measure the
    // host's own share this way).
    void replace_export(const char *name, tesmor_export fn) { exports_[name] = fn; }
    // A direct-form call.
    int32_t call(const char *name, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0);
    int32_t call(const char *name, const void *a, int32_t b = 0, int32_t c = 0, int32_t d = 0);
    // A stream-form call with the script's arguments in order. Afterwards
    // fetched() tells how many were fetched and bad_fetch() whether the
    // export asked for more than there were, or for the wrong kind.
    int32_t stream(const char *name, std::vector<arg> args);
    int fetched() const { return fetched_; }
    bool bad_fetch() const { return bad_fetch_; }

    // Screens, by host id. `windowed` shows the buffer in a real top-level
    // window (immediate mode needs one).
    screen &make_screen(int id, int w, int h, bool windowed = false, screen_kind kind = {});
    screen *find_screen(int id);
    // From now on get_screen(id) hands out the record of screen same_as, as
    // a host with a broken table of screens would.
    void alias_screen(int id, int same_as) { aliases_[id] = same_as; }

    // Called after each call returns, when set: a benchmark watches what
    // the records hold between calls.
    std::function<void()> after_call;

    int32_t error = 0;       // the pending-error int
    int32_t cur_screen = 0;  // the current screen id
    // The arg_stream stream() hands the exports, for a host's mistakes of form.
    arg_stream *call_record() { return &record_; }

    HMODULE module() const { return dll_; }

private:
    static int32_t *__cdecl fetch_var();
    static int32_t __cdecl fetch_int(int32_t);
    static const char *__cdecl fetch_str();
    static screen_ctx *__cdecl fetch_screen(int32_t id);
    const arg *next(arg::kind k);

    HMODULE dll_ = nullptr;
    std::map<std::string, tesmor_export> exports_;
    std::map<int, std::unique_ptr<screen>> screens_;
    std::map<int, int> aliases_;
    std::vector<arg> queue_;
    size_t pos_ = 0;
    int fetched_ = 0;
    bool bad_fetch_ = false;
    arg_stream record_{};
};

}  // namespace hostsim
