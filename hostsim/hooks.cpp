// See hooks.h.
#include "hooks.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace hooks {

gdi_counts counts;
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

// Each hook counts its call; stubbed, it answers as the real function would
// when all goes well, without doing anything.
#define GDI_HOOK(ret, name, params, args, stub, counter)                         \
    static ret(WINAPI *real_##name) params = nullptr;                            \
    static ret WINAPI hook_##name params                                          \
    {                                                                             \
        counts.counter++;                                                         \
        return mode == gdi_mode::stubbed ? (ret)(stub) : real_##name args;        \
    }

GDI_HOOK(BOOL, BitBlt, (HDC a, int b, int c, int d, int e, HDC f, int g, int h, DWORD i), (a, b, c, d, e, f, g, h, i),
         TRUE, blits)
GDI_HOOK(HPEN, CreatePen, (int a, int b, COLORREF c), (a, b, c), 0x1000, other)
GDI_HOOK(HBRUSH, CreateSolidBrush, (COLORREF a), (a), 0x2000, colours)
GDI_HOOK(BOOL, DeleteObject, (HGDIOBJ a), (a), TRUE, other)
GDI_HOOK(UINT, RealizePalette, (HDC a), (a), 0, other)
GDI_HOOK(HPALETTE, SelectPalette, (HDC a, HPALETTE b, BOOL c), (a, b, c), 0, other)
GDI_HOOK(int, SetBkMode, (HDC a, int b), (a, b), TRANSPARENT, other)
GDI_HOOK(COLORREF, SetTextColor, (HDC a, COLORREF b), (a, b), 0, other)
GDI_HOOK(BOOL, TextOutA, (HDC a, int b, int c, LPCSTR d, int e), (a, b, c, d, e), TRUE, texts)
GDI_HOOK(int, FillRect, (HDC a, const RECT *b, HBRUSH c), (a, b, c), 1, fills)
GDI_HOOK(HDC, GetDC, (HWND a), (a), 0x3000, other)
GDI_HOOK(int, ReleaseDC, (HWND a, HDC b), (a, b), 1, other)
GDI_HOOK(HWND, GetActiveWindow, (), (), 0, other)
GDI_HOOK(int, MessageBoxA, (HWND a, LPCSTR b, LPCSTR c, UINT d), (a, b, c, d), IDOK, other)
GDI_HOOK(LRESULT, SendMessageA, (HWND a, UINT b, WPARAM c, LPARAM d), (a, b, c, d), 0, other)
#undef GDI_HOOK

struct hook {
    const char *dll, *name;
    void *replacement;
    void **real;
};
#define HOOK_ENTRY(dll, name) {dll, #name, (void *)hook_##name, (void **)&real_##name}
static const hook gdi_hooks[] = {
    HOOK_ENTRY("GDI32.dll", BitBlt),       HOOK_ENTRY("GDI32.dll", CreatePen),
    HOOK_ENTRY("GDI32.dll", CreateSolidBrush), HOOK_ENTRY("GDI32.dll", DeleteObject),
    HOOK_ENTRY("GDI32.dll", RealizePalette), HOOK_ENTRY("GDI32.dll", SelectPalette),
    HOOK_ENTRY("GDI32.dll", SetBkMode),    HOOK_ENTRY("GDI32.dll", SetTextColor),
    HOOK_ENTRY("GDI32.dll", TextOutA),     HOOK_ENTRY("USER32.dll", FillRect),
    HOOK_ENTRY("USER32.dll", GetDC),       HOOK_ENTRY("USER32.dll", ReleaseDC),
    HOOK_ENTRY("USER32.dll", GetActiveWindow), HOOK_ENTRY("USER32.dll", MessageBoxA),
    HOOK_ENTRY("USER32.dll", SendMessageA),
};
#undef HOOK_ENTRY

bool set_gdi_mode(HMODULE library, gdi_mode m)
{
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

}  // namespace hooks
