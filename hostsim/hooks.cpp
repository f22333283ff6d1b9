// See hooks.h.
#include "hooks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace hooks {

gdi_counts counts;
bool tally_calls;
std::map<std::string, long> tally;
long allocations = 0;
static gdi_mode mode = gdi_mode::real;

// The import address table entry of dll!name in the module, or null.
static void **import_slot(HMODULE module, const char *dll, const char *name)
{
    auto *base = (uint8_t *)module;
    auto *dos = (IMAGE_DOS_HEADER *)base;
    auto *nt = (IMAGE_NT_HEADERS32 *)(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto *d = (IMAGE_IMPORT_DESCRIPTOR *)(base + dir.VirtualAddress); d->Name; d++) {
        if (_stricmp((const char *)(base + d->Name), dll)) continue;
        auto *names = (IMAGE_THUNK_DATA32 *)(base + d->OriginalFirstThunk);
        auto *slots = (IMAGE_THUNK_DATA32 *)(base + d->FirstThunk);
        for (int i = 0; names[i].u1.AddressOfData; i++) {
            if (IMAGE_SNAP_BY_ORDINAL32(names[i].u1.Ordinal)) continue;
            auto *by_name = (IMAGE_IMPORT_BY_NAME *)(base + names[i].u1.AddressOfData);
            if (!strcmp((const char *)by_name->Name, name)) return (void **)&slots[i].u1.Function;
        }
    }
    return nullptr;
}

static void write_slot(void **slot, void *value)
{
    DWORD old;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
    *slot = value;
    VirtualProtect(slot, sizeof *slot, old, &old);
}

// ---- the libraries, and what each has made -------------------------------------------------

// The head of the inspector's block in a library's section ".tminsp": its
// window and the DCs it paints on, null while it has none.
struct inspector_head {
    char magic[8];
    uint32_t zone_bytes, zones;
    HWND window;
    HDC dc, window_dc;
};

struct library {
    uintptr_t begin, end;
    std::map<int, long> calls;  // by function: how many calls so far
    const inspector_head *inspector;
};
static library libraries[4];
static int library_count = 0;
static std::map<void *, int> made;  // live handles the libraries made, and which made them

static int library_of(void *address)
{
    auto a = (uintptr_t)address;
    for (int k = 0; k < library_count; k++)
        if (a >= libraries[k].begin && a < libraries[k].end) return k;
    return -1;
}

static void know_library(HMODULE module)
{
    auto base = (uintptr_t)module;
    for (int k = 0; k < library_count; k++)
        if (libraries[k].begin == base) return;
    if (library_count == 4) return;
    auto *nt = (IMAGE_NT_HEADERS32 *)(base + ((IMAGE_DOS_HEADER *)base)->e_lfanew);
    const inspector_head *inspector = nullptr;
    IMAGE_SECTION_HEADER *section = IMAGE_FIRST_SECTION(nt);
    for (int k = 0; k < nt->FileHeader.NumberOfSections; k++, section++)
        if (!memcmp(section->Name, ".tminsp", 8)) {
            auto *head = (const inspector_head *)(base + section->VirtualAddress);
            if (!memcmp(head->magic, "tminsp", 7)) inspector = head;
        }
    libraries[library_count++] = {base, base + nt->OptionalHeader.SizeOfImage, {}, inspector};
}

// Whether h is the window or a DC of the calling library's inspector: what
// is called on them is the inspector's alone, like the calls on a scratch.
static bool inspectors(const void *h, void *caller)
{
    int k = library_of(caller);
    const inspector_head *i = k < 0 ? nullptr : libraries[k].inspector;
    return h && i && (h == i->window || h == i->dc || h == i->window_dc);
}

// ---- faults ------------------------------------------------------------------------------------

static fault_plan plan;
static fault_report report;
static std::map<std::string, long> faults_by_name;

static uint64_t plans;  // plans made so far: a colour fails in one plan only

void plan_faults(const fault_plan &p)
{
    plan = p;
    plans++;
    for (auto &l : libraries) l.calls.clear();
}

const fault_report &faults_so_far() { return report; }

void reset_fault_report()
{
    report = {};
    faults_by_name.clear();
    made.clear();  // what libraries freed since made is theirs no longer
}

void print_faults(FILE *out)
{
    for (auto &[name, n] : faults_by_name) fprintf(out, "    %-22s %ld\n", name.c_str(), n);
}

long live_handles(HMODULE module)
{
    int k = library_of((void *)module);
    long n = 0;
    for (auto &[h, who] : made) n += who == k;
    return n;
}

long inspector_handles(HMODULE module)
{
    int k = library_of((void *)module);
    const inspector_head *i = k < 0 ? nullptr : libraries[k].inspector;
    return i && i->dc ? 2 : 0;
}

long live_objects(HMODULE module)
{
    int k = library_of((void *)module);
    long n = 0;
    for (auto &[h, who] : made) n += who == k && GetObjectType(h) != 0;
    return n;
}

// Whether this call of function fn, by the library that called, fails.
// A key of 0 or more stands for the call's place: the call fails or not by
// what it is asked for, whenever in the plan it is asked.
static bool fails(int fn, unsigned kind, const char *name, void *caller, long key = -1)
{
    if (mode != gdi_mode::faulty || !(plan.kinds & kind) || !plan.per_mille) return false;
    if (plan.only && strcmp(plan.only, name) != 0) return false;
    int k = library_of(caller);
    if (k < 0) return false;
    long n = key >= 0 ? key : libraries[k].calls[fn]++;
    report.calls++;
    uint64_t place = key >= 0 ? (uint64_t)key ^ plans << 32 : (uint64_t)n;
    uint64_t x = plan.seed * 0x9E3779B97F4A7C15ull ^ (uint64_t)fn * 0xC2B2AE3D27D4EB4Full ^ place * 0x165667B19E3779F9ull;
    x ^= x >> 29, x *= 0xBF58476D1CE4E5B9ull, x ^= x >> 32;
    if (plan.only && plan.nth >= 0 ? n != plan.nth : x % 1000 >= plan.per_mille) return false;
    report.faults++;
    if (key >= 0 && (!strcmp(name, "CreateSolidBrush") || !strcmp(name, "CreatePen"))) report.brush_faults++;
    faults_by_name[name]++;
    return true;
}

static void handle_made(void *h, void *caller)
{
    if (h && mode == gdi_mode::faulty) made[h] = library_of(caller);
}

// A DC that a library made itself (its scratch), or the inspector's window
// or DCs: what is called on them only the raster path or the inspector
// calls, whatever the function, so it is counted and fails apart from the
// same function on the host's DCs, as a question of the library's own.
// Otherwise those calls would shift which of the host's calls fail, and the
// two paths would meet different faults.
static bool own_handle(void *h, void *caller) { return made.count(h) != 0 || inspectors(h, caller); }

static void handle_deleted(void *h, void *caller)
{
    if (mode != gdi_mode::faulty || library_of(caller) < 0) return;
    auto it = made.find(h);
    if (it == made.end())
        report.foreign_deletes++;
    else
        made.erase(it);
}

// Each hook counts its call; stubbed, it answers as the real function would
// when all goes well, without doing anything; faulty, it may answer as the
// real function does when it fails, without doing anything.
// GDI_HOOK_ON names the DC the call paints on or sets: on one of the
// library's own, the call is the raster path's (see own_handle).
// GDI_HOOK_KEYED names what a colour call is asked for (see colour_key).
#define GDI_HOOK_KEYED(dc, key, ret, name, params, args, stub, counter, kind, failure, after)     \
    static ret(WINAPI *real_##name) params = nullptr;                                            \
    static ret WINAPI hook_##name params                                                          \
    {                                                                                             \
        static const int fn = __COUNTER__;                                                        \
        counts.counter++;                                                                         \
        void *caller = __builtin_return_address(0);                                               \
        if (mode == gdi_mode::stubbed) return (ret)(stub);                                        \
        bool own = own_handle((void *)(dc), caller);                                              \
        if (tally_calls) tally[own ? #name " (own DC)" : #name]++;                                \
        if (fails(own ? fn + 1000 : fn, own ? QUERY : (unsigned)(kind), own ? #name " (own DC)" : #name, caller, \
                  own ? -1 : (long)(key)))                                                        \
            return (ret)(failure);                                                                \
        ret result = real_##name args;                                                            \
        after;                                                                                    \
        return result;                                                                            \
    }
#define GDI_HOOK_ON(dc, ...) GDI_HOOK_KEYED(dc, -1, __VA_ARGS__)
#define GDI_HOOK(...) GDI_HOOK_ON(nullptr, __VA_ARGS__)
// What a colour is made of (a brush, a pen, a text colour, a background
// mode) fails by the colour or the mode it is asked for, on whichever path
// and whenever in the call it is made: the library makes a call's colour
// once, at the call's end, when it writes the pixels itself, and through
// GDI before each fill or text, so the two paths make them at different
// times. A colour that cannot be made in a call then cannot be made on
// either path.
static long colour_key(uint32_t colour) { return (long)(colour & 0x7FFFFFFF); }
#define NOTHING (void)caller

GDI_HOOK_ON(a, BOOL, BitBlt, (HDC a, int b, int c, int d, int e, HDC f, int g, int h, DWORD i), (a, b, c, d, e, f, g, h, i),
         TRUE, blits, SHARED, FALSE, NOTHING)
GDI_HOOK_KEYED(nullptr, colour_key(c), HPEN, CreatePen, (int a, int b, COLORREF c), (a, b, c), 0x1000, pens, SHARED, 0,
               handle_made(result, caller))
GDI_HOOK_KEYED(nullptr, colour_key(a), HBRUSH, CreateSolidBrush, (COLORREF a), (a), 0x2000, colours, SHARED, 0,
               handle_made(result, caller))
GDI_HOOK(BOOL, DeleteObject, (HGDIOBJ a), (a), TRUE, other, 0, FALSE, if (result) handle_deleted(a, caller))
GDI_HOOK(UINT, RealizePalette, (HDC a), (a), 0, other, SHARED, GDI_ERROR, NOTHING)
GDI_HOOK(HPALETTE, SelectPalette, (HDC a, HPALETTE b, BOOL c), (a, b, c), 0, other, SHARED, 0, NOTHING)
GDI_HOOK_KEYED(a, b, int, SetBkMode, (HDC a, int b), (a, b), TRANSPARENT, other, SHARED, 0, NOTHING)
GDI_HOOK_KEYED(a, colour_key(b), COLORREF, SetTextColor, (HDC a, COLORREF b), (a, b), 0, other, SHARED, CLR_INVALID,
               NOTHING)
GDI_HOOK_ON(a, BOOL, TextOutA, (HDC a, int b, int c, LPCSTR d, int e), (a, b, c, d, e), TRUE, texts, PAINT, FALSE, NOTHING)
GDI_HOOK_ON(a, int, FillRect, (HDC a, const RECT *b, HBRUSH c), (a, b, c), 1, fills, PAINT, 0, NOTHING)
GDI_HOOK_ON(a, HDC, GetDC, (HWND a), (a), 0x3000, other, SHARED, 0, NOTHING)
GDI_HOOK_ON(a, int, ReleaseDC, (HWND a, HDC b), (a, b), 1, other, 0, 0, NOTHING)
GDI_HOOK(HWND, GetActiveWindow, (), (), 0, other, 0, 0, NOTHING)
GDI_HOOK(int, MessageBoxA, (HWND a, LPCSTR b, LPCSTR c, UINT d), (a, b, c, d), IDOK, other, 0, 0, NOTHING)
GDI_HOOK(LRESULT, SendMessageA, (HWND a, UINT b, WPARAM c, LPARAM d), (a, b, c, d), 0, other, SHARED, 0, NOTHING)
// What the raster path asks of a DC, and the scratch DC and DIB it makes.
GDI_HOOK(HGDIOBJ, GetCurrentObject, (HDC a, UINT b), (a, b), 0, other, QUERY, 0, NOTHING)
GDI_HOOK(int, GetObjectA, (HANDLE a, int b, LPVOID c), (a, b, c), 0, other, QUERY, 0, NOTHING)
GDI_HOOK(int, GetObjectW, (HANDLE a, int b, LPVOID c), (a, b, c), 0, other, QUERY, 0, NOTHING)
GDI_HOOK(int, GetClipRgn, (HDC a, HRGN b), (a, b), 0, other, QUERY, -1, NOTHING)
GDI_HOOK(int, GetMetaRgn, (HDC a, HRGN b), (a, b), 0, other, QUERY, -1, NOTHING)
GDI_HOOK(int, GetRgnBox, (HRGN a, LPRECT b), (a, b), 0, other, QUERY, ERROR, NOTHING)
GDI_HOOK(HRGN, CreateRectRgn, (int a, int b, int c, int d), (a, b, c, d), 0, other, QUERY, 0, handle_made(result, caller))
GDI_HOOK(int, GetMapMode, (HDC a), (a), MM_TEXT, other, QUERY, 0, NOTHING)
GDI_HOOK(BOOL, GetWindowOrgEx, (HDC a, LPPOINT b), (a, b), FALSE, other, QUERY, FALSE, NOTHING)
GDI_HOOK(BOOL, GetViewportOrgEx, (HDC a, LPPOINT b), (a, b), FALSE, other, QUERY, FALSE, NOTHING)
GDI_HOOK(int, GetGraphicsMode, (HDC a), (a), 0, other, QUERY, 0, NOTHING)
GDI_HOOK(DWORD, GetLayout, (HDC a), (a), GDI_ERROR, other, QUERY, GDI_ERROR, NOTHING)
GDI_HOOK(BOOL, GetWorldTransform, (HDC a, LPXFORM b), (a, b), FALSE, other, QUERY, FALSE, NOTHING)
GDI_HOOK(COLORREF, GetTextColor, (HDC a), (a), CLR_INVALID, other, QUERY, CLR_INVALID, NOTHING)
GDI_HOOK(int, GetBkMode, (HDC a), (a), 0, other, QUERY, 0, NOTHING)
GDI_HOOK(UINT, GetTextAlign, (HDC a), (a), GDI_ERROR, other, QUERY, GDI_ERROR, NOTHING)
GDI_HOOK(int, GetTextCharacterExtra, (HDC a), (a), 0x8000000, other, QUERY, 0x8000000, NOTHING)
GDI_HOOK(BOOL, GetTextExtentPoint32W, (HDC a, LPCWSTR b, int c, LPSIZE d), (a, b, c, d), FALSE, other, QUERY, FALSE, NOTHING)
GDI_HOOK(BOOL, GetTextExtentPoint32A, (HDC a, LPCSTR b, int c, LPSIZE d), (a, b, c, d), FALSE, other, QUERY, FALSE, NOTHING)
GDI_HOOK(BOOL, GetTextMetricsW, (HDC a, LPTEXTMETRICW b), (a, b), FALSE, other, QUERY, FALSE, NOTHING)
GDI_HOOK(int, GetTextCharset, (HDC a), (a), DEFAULT_CHARSET, other, QUERY, DEFAULT_CHARSET, NOTHING)
GDI_HOOK(int, GetTextFaceW, (HDC a, int b, LPWSTR c), (a, b, c), 0, other, QUERY, 0, NOTHING)
GDI_HOOK(DWORD, GetFontData, (HDC a, DWORD b, DWORD c, PVOID d, DWORD e), (a, b, c, d, e), GDI_ERROR, other, QUERY,
         GDI_ERROR, NOTHING)
GDI_HOOK(HDC, CreateCompatibleDC, (HDC a), (a), 0, other, QUERY, 0, handle_made(result, caller))
GDI_HOOK(HBITMAP, CreateDIBSection, (HDC a, const BITMAPINFO *b, UINT c, void **d, HANDLE e, DWORD f),
         (a, b, c, d, e, f), 0, scratches, QUERY, 0, handle_made(result, caller))
GDI_HOOK(BOOL, DeleteDC, (HDC a), (a), TRUE, other, 0, FALSE, if (result) handle_deleted(a, caller))
GDI_HOOK_ON(a, HGDIOBJ, SelectObject, (HDC a, HGDIOBJ b), (a, b), 0, other, QUERY, 0, NOTHING)
GDI_HOOK(UINT, SetTextAlign, (HDC a, UINT b), (a, b), GDI_ERROR, other, QUERY, GDI_ERROR, NOTHING)
GDI_HOOK(int, SetTextCharacterExtra, (HDC a, int b), (a, b), 0x80000000, other, QUERY, 0x80000000, NOTHING)
GDI_HOOK(BOOL, GdiFlush, (), (), TRUE, flushes, QUERY, FALSE, NOTHING)
GDI_HOOK(COLORREF, GetPixel, (HDC a, int b, int c), (a, b, c), CLR_INVALID, other, QUERY, CLR_INVALID, NOTHING)
GDI_HOOK(int, GetROP2, (HDC a), (a), 0, other, QUERY, 0, NOTHING)
// What the checks for script authors ask of a record's DC.
GDI_HOOK(DWORD, GetObjectType, (HGDIOBJ a), (a), OBJ_MEMDC, other, QUERY, 0, NOTHING)
// The question whether the host left a path open, and the look at which
// question this GDI answers.
GDI_HOOK(BOOL, PolyPolyline, (HDC a, const POINT *b, const DWORD *c, DWORD d), (a, b, c, d), TRUE, other, QUERY, FALSE,
         NOTHING)
GDI_HOOK(int, SaveDC, (HDC a), (a), 1, other, QUERY, 0, NOTHING)
GDI_HOOK(BOOL, RestoreDC, (HDC a, int b), (a, b), TRUE, other, QUERY, FALSE, NOTHING)
GDI_HOOK(BOOL, BeginPath, (HDC a), (a), TRUE, other, QUERY, FALSE, NOTHING)
GDI_HOOK(BOOL, EndPath, (HDC a), (a), FALSE, other, QUERY, FALSE, NOTHING)
GDI_HOOK(BOOL, AbortPath, (HDC a), (a), TRUE, other, QUERY, FALSE, NOTHING)
GDI_HOOK(BOOL, CloseFigure, (HDC a), (a), TRUE, other, QUERY, FALSE, NOTHING)
GDI_HOOK(int, GetPath, (HDC a, LPPOINT b, LPBYTE c, int d), (a, b, c, d), -1, other, QUERY, -1, NOTHING)
GDI_HOOK(BOOL, MoveToEx, (HDC a, int b, int c, LPPOINT d), (a, b, c, d), TRUE, other, QUERY, FALSE, NOTHING)
GDI_HOOK(BOOL, LineTo, (HDC a, int b, int c), (a, b, c), TRUE, other, QUERY, FALSE, NOTHING)
// The inspector's window, its view and what it paints the view with. Its
// window is the library's own: destroying it and giving back its class are
// not made to fail, as a window left behind would call into a library that
// is gone.
GDI_HOOK(HGDIOBJ, GetStockObject, (int a), (a), 0, other, QUERY, 0, NOTHING)
GDI_HOOK_ON(a, COLORREF, SetDCBrushColor, (HDC a, COLORREF b), (a, b), 0, other, QUERY, CLR_INVALID, NOTHING)
GDI_HOOK_ON(a, int, SetStretchBltMode, (HDC a, int b), (a, b), BLACKONWHITE, other, QUERY, 0, NOTHING)
GDI_HOOK_ON(a, BOOL, StretchBlt, (HDC a, int b, int c, int d, int e, HDC f, int g, int h, int i, int j, DWORD k),
            (a, b, c, d, e, f, g, h, i, j, k), TRUE, blits, QUERY, FALSE, NOTHING)
GDI_HOOK(ATOM, RegisterClassA, (const WNDCLASSA *a), (a), 0, other, QUERY, 0, NOTHING)
GDI_HOOK(BOOL, UnregisterClassA, (LPCSTR a, HINSTANCE b), (a, b), TRUE, other, 0, FALSE, NOTHING)
GDI_HOOK(HWND, CreateWindowExA, (DWORD a, LPCSTR b, LPCSTR c, DWORD d, int e, int f, int g, int h, HWND i, HMENU j,
                                  HINSTANCE k, LPVOID l),
         (a, b, c, d, e, f, g, h, i, j, k, l), 0, other, QUERY, 0, NOTHING)
GDI_HOOK_ON(a, BOOL, DestroyWindow, (HWND a), (a), TRUE, other, 0, FALSE, NOTHING)
GDI_HOOK_ON(a, LRESULT, DefWindowProcA, (HWND a, UINT b, WPARAM c, LPARAM d), (a, b, c, d), 0, other, 0, 0, NOTHING)
GDI_HOOK_ON(a, BOOL, ShowWindow, (HWND a, int b), (a, b), FALSE, other, QUERY, FALSE, NOTHING)
GDI_HOOK_ON(a, HDC, BeginPaint, (HWND a, LPPAINTSTRUCT b), (a, b), 0, other, QUERY, 0, NOTHING)
GDI_HOOK_ON(a, BOOL, EndPaint, (HWND a, const PAINTSTRUCT *b), (a, b), TRUE, other, 0, FALSE, NOTHING)
GDI_HOOK_ON(a, LONG, SetWindowLongA, (HWND a, int b, LONG c), (a, b, c), 0, other, 0, 0, NOTHING)
GDI_HOOK_ON(a, BOOL, PostMessageA, (HWND a, UINT b, WPARAM c, LPARAM d), (a, b, c, d), TRUE, other, 0, FALSE, NOTHING)
GDI_HOOK(BOOL, IsWindow, (HWND a), (a), FALSE, other, QUERY, FALSE, NOTHING)
GDI_HOOK(HWND, GetAncestor, (HWND a, UINT b), (a, b), 0, other, QUERY, 0, NOTHING)
GDI_HOOK(DWORD, GetWindowThreadProcessId, (HWND a, LPDWORD b), (a, b), 0, other, QUERY, 0, NOTHING)
GDI_HOOK(BOOL, GetWindowRect, (HWND a, LPRECT b), (a, b), FALSE, other, QUERY, FALSE, NOTHING)
GDI_HOOK(BOOL, AdjustWindowRectEx, (LPRECT a, DWORD b, BOOL c, DWORD d), (a, b, c, d), FALSE, other, QUERY, FALSE,
         NOTHING)
#undef GDI_HOOK
#undef GDI_HOOK_ON
#undef GDI_HOOK_KEYED
#undef NOTHING

struct hook {
    const char *dll, *name;
    void *replacement;
    void **real;
};
#define GDI(name) {"GDI32.dll", #name, (void *)hook_##name, (void **)&real_##name}
#define USER(name) {"USER32.dll", #name, (void *)hook_##name, (void **)&real_##name}
static const hook gdi_hooks[] = {
    GDI(BitBlt), GDI(CreatePen), GDI(CreateSolidBrush), GDI(DeleteObject), GDI(RealizePalette),
    GDI(SelectPalette), GDI(SetBkMode), GDI(SetTextColor), GDI(TextOutA), USER(FillRect), USER(GetDC),
    USER(ReleaseDC), USER(GetActiveWindow), USER(MessageBoxA), USER(SendMessageA),
};
// Imported only by builds with the raster path; looked for, not required.
static const hook direct_hooks[] = {
    GDI(GetCurrentObject), GDI(GetObjectA), GDI(GetObjectW), GDI(GetClipRgn), GDI(GetMetaRgn),
    GDI(GetRgnBox), GDI(CreateRectRgn), GDI(GetMapMode), GDI(GetWindowOrgEx), GDI(GetViewportOrgEx),
    GDI(GetGraphicsMode), GDI(GetLayout), GDI(GetWorldTransform), GDI(GetTextColor), GDI(GetBkMode),
    GDI(GetTextAlign), GDI(GetTextCharacterExtra), GDI(GetTextExtentPoint32W), GDI(GetTextExtentPoint32A),
    GDI(GetTextMetricsW), GDI(GetTextCharset), GDI(GetTextFaceW), GDI(GetFontData), GDI(CreateCompatibleDC),
    GDI(CreateDIBSection), GDI(DeleteDC),
    GDI(SelectObject), GDI(SetTextAlign), GDI(SetTextCharacterExtra), GDI(GdiFlush), GDI(GetPixel), GDI(GetROP2),
    GDI(GetObjectType),
    GDI(PolyPolyline), GDI(SaveDC), GDI(RestoreDC), GDI(BeginPath), GDI(EndPath), GDI(AbortPath), GDI(CloseFigure), GDI(GetPath),
    GDI(MoveToEx), GDI(LineTo),
    // The inspector's (TESMOR_INSPECT).
    GDI(GetStockObject), GDI(SetDCBrushColor), GDI(SetStretchBltMode), GDI(StretchBlt), USER(RegisterClassA),
    USER(UnregisterClassA), USER(CreateWindowExA), USER(DestroyWindow), USER(DefWindowProcA), USER(ShowWindow),
    USER(BeginPaint), USER(EndPaint), USER(IsWindow), USER(GetAncestor), USER(GetWindowThreadProcessId),
    USER(GetWindowRect), USER(AdjustWindowRectEx), USER(SetWindowLongA), USER(PostMessageA),
};
#undef GDI
#undef USER

std::string unhooked_imports(HMODULE module)
{
    auto hooked = [](const char *dll, const char *name) {
        for (const hook *list : {gdi_hooks, direct_hooks}) {
            size_t n = list == gdi_hooks ? sizeof gdi_hooks / sizeof *gdi_hooks : sizeof direct_hooks / sizeof *direct_hooks;
            for (size_t k = 0; k < n; k++)
                if (!_stricmp(list[k].dll, dll) && !strcmp(list[k].name, name)) return true;
        }
        return false;
    };
    auto *base = (uint8_t *)module;
    auto *nt = (IMAGE_NT_HEADERS32 *)(base + ((IMAGE_DOS_HEADER *)base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY &dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::string missing;
    for (auto *d = (IMAGE_IMPORT_DESCRIPTOR *)(base + dir.VirtualAddress); d->Name; d++) {
        const char *dll = (const char *)(base + d->Name);
        if (_stricmp(dll, "GDI32.dll") && _stricmp(dll, "USER32.dll")) continue;
        auto *names = (IMAGE_THUNK_DATA32 *)(base + d->OriginalFirstThunk);
        for (int i = 0; names[i].u1.AddressOfData; i++) {
            if (IMAGE_SNAP_BY_ORDINAL32(names[i].u1.Ordinal)) {
                missing += std::string(dll) + "#ordinal ";
                continue;
            }
            const char *name = (const char *)((IMAGE_IMPORT_BY_NAME *)(base + names[i].u1.AddressOfData))->Name;
            if (!hooked(dll, name)) missing += std::string(dll) + "!" + name + " ";
        }
    }
    return missing;
}

bool set_gdi_mode(HMODULE library, gdi_mode m)
{
    know_library(library);
    bool all = true;
    for (const hook &h : gdi_hooks) {
        void **slot = import_slot(library, h.dll, h.name);
        if (!slot) {
            all = false;
            continue;
        }
        if (!*h.real) *h.real = *slot;  // the first time: the real function
        write_slot(slot, m == gdi_mode::real ? *h.real : h.replacement);
    }
    for (const hook &h : direct_hooks) {
        void **slot = import_slot(library, h.dll, h.name);
        if (!slot) continue;
        if (!*h.real) *h.real = *slot;
        write_slot(slot, m == gdi_mode::real ? *h.real : h.replacement);
    }
    mode = m;
    return all;
}

// ---- the heap ---------------------------------------------------------------------------------

static void *(__cdecl *real_malloc)(size_t);
static void *(__cdecl *real_calloc)(size_t, size_t);
static void *(__cdecl *real_realloc)(void *, size_t);
static void *__cdecl hook_malloc(size_t n) { return allocations++, real_malloc(n); }
static void *__cdecl hook_calloc(size_t n, size_t k) { return allocations++, real_calloc(n, k); }
static void *__cdecl hook_realloc(void *p, size_t n) { return allocations++, real_realloc(p, n); }

bool count_heap(HMODULE library, bool on)
{
    struct {
        const char *name;
        void *replacement;
        void **real;
    } heap[] = {{"malloc", (void *)hook_malloc, (void **)&real_malloc},
                {"calloc", (void *)hook_calloc, (void **)&real_calloc},
                {"realloc", (void *)hook_realloc, (void **)&real_realloc}};
    bool all = true;
    for (auto &h : heap) {
        void **slot = import_slot(library, "msvcrt.dll", h.name);
        if (!slot) {
            all = false;
            continue;
        }
        if (!*h.real) *h.real = *slot;
        write_slot(slot, on ? h.replacement : *h.real);
    }
    return all;
}

// ---- the paint choice's counts -------------------------------------------------------------

// As the library lays its block out: a magic, the rows and their size, the
// bytes its fills wrote, then the rows, each a name of 28 bytes and two
// counts.
struct counted_row {
    char name[28];
    uint32_t fills, texts;
};
struct counted_head {
    char magic[8];
    uint32_t rows, row_bytes;
    uint32_t fill_bytes, unused;
};

static const counted_head *counted_block(HMODULE library)
{
    auto *base = (uint8_t *)library;
    auto *nt = (IMAGE_NT_HEADERS32 *)(base + ((IMAGE_DOS_HEADER *)base)->e_lfanew);
    IMAGE_SECTION_HEADER *section = IMAGE_FIRST_SECTION(nt);
    for (int k = 0; k < nt->FileHeader.NumberOfSections; k++, section++) {
        if (memcmp(section->Name, ".tmpaint", 8) != 0) continue;
        auto *head = (const counted_head *)(base + section->VirtualAddress);
        if (memcmp(head->magic, "tmpaint", 8) != 0 || head->row_bytes != sizeof(counted_row)) return nullptr;
        return head;
    }
    return nullptr;
}

uint32_t paint_fill_bytes(HMODULE library)
{
    const counted_head *head = counted_block(library);
    return head ? head->fill_bytes : 0;
}

std::vector<paint_count> paint_counts(HMODULE library)
{
    std::vector<paint_count> out;
    const counted_head *head = counted_block(library);
    if (!head) return out;
    auto *rows = (const counted_row *)(head + 1);
    for (uint32_t r = 0; r < head->rows; r++)
        out.push_back(
            {std::string(rows[r].name, strnlen(rows[r].name, sizeof rows[r].name)), rows[r].fills, rows[r].texts});
    return out;
}

std::vector<paint_count> paint_counts_since(HMODULE library, const std::vector<paint_count> &before)
{
    std::vector<paint_count> now = paint_counts(library);
    for (size_t k = 0; k < now.size() && k < before.size(); k++) {
        now[k].fills -= before[k].fills;
        now[k].texts -= before[k].texts;
    }
    return now;
}

}  // namespace hooks
