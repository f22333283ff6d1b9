// The utility exports: small arithmetic into a script int, a fixed test
// loop, a message box, a window's title text, and two no-ops. None of them
// touches ui_state or paints.
#include <cstring>

#include "host/host.h"

// The arithmetic wraps at 32 bits. A missing result variable gets nothing.
static int32_t put(int32_t *p, int32_t value)
{
    if (p) *p = value;
    return 0;
}

TESMOR_API func1(int32_t *p, int32_t a, int32_t, int32_t) { return put(p, 2 * a - 160); }
TESMOR_API func4x(int32_t *p, int32_t a, int32_t b, int32_t c) { return put(p, a - b - 12 + c); }
TESMOR_API func4y(int32_t *p, int32_t a, int32_t b, int32_t c) { return put(p, a - b - 27 + c); }

// The sum of a * i for i = 0 .. 999,999, wrapped: 499,999,500,000 * a, which
// is a * 1,783,293,664 modulo 2^32. A negative sum reports 0.
TESMOR_API functest(int32_t a, int32_t, int32_t, int32_t)
{
    constexpr int32_t SUM_OF_I = (int32_t)(uint32_t)(499999500000ull & 0xFFFFFFFFull);
    static_assert(SUM_OF_I == 1783293664);
    int32_t sum = a * SUM_OF_I;
    return sum < 0 ? 0 : -sum;
}

// The box type goes to MessageBoxA as it is; a failed box reports 0.
TESMOR_API func2(const char *text, const char *caption, int32_t type, int32_t)
{
    return -MessageBoxA(GetActiveWindow(), text, caption, (UINT)type);
}

constexpr int TITLE_BYTES = 260;  // up to 259 characters and the NUL

// The title of the screen's window, into the script's text buffer of at
// least 260 bytes. The local text starts empty, so a missing screen or window
// delivers the empty text.
TESMOR_API func3(screen_ctx *screen, int32_t, int32_t, char *out)
{
    char title[TITLE_BYTES] = "";
    LRESULT n = 0;
    if (screen && screen->window) n = SendMessageA(screen->window, WM_GETTEXT, TITLE_BYTES, (LPARAM)title);
    title[TITLE_BYTES - 1] = 0;
    if (out) memcpy(out, title, strlen(title) + 1);
    return -(int32_t)n;
}

TESMOR_API stt0(int32_t, int32_t, int32_t, int32_t) { return 0; }
TESMOR_API z_sttk(int32_t, int32_t, int32_t, int32_t) { return 0; }
