// The exports as the host sees them: tesmor.def names each checked_<name>,
// which runs the export itself, through the checks when they are on. When
// they are off, this one branch is all they cost.
#include "check/check.h"

#define TESMOR_WRAP_(name, form)                                                                  \
    extern "C" int32_t __stdcall name(int32_t, int32_t, int32_t, int32_t);                      \
    extern "C" int32_t __stdcall checked_##name(int32_t a, int32_t b, int32_t c, int32_t d)      \
    {                                                                                             \
        if (__builtin_expect(checks_on, 0)) return checked_call(EX_##name, name, a, b, c, d);   \
        return name(a, b, c, d);                                                                  \
    }
TESMOR_EXPORTS(TESMOR_WRAP_)
#undef TESMOR_WRAP_
