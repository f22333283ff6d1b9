// The load hook. The library's state is a static block that is zero at load;
// what the environment switches is read here, once.
#include <windows.h>

#include "check/check.h"
#include "draw/paint.h"
#include "inspect/inspect.h"
#include "host/host.h"

uint32_t call_serial;
const void *call_export;

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        paint_load();
        inspect_load();  // before the checks: the relay runs for either
        check_load();
    }
    // Unloaded by FreeLibrary (not at process exit): give back what the
    // paint layer keeps between calls, and close the checks' findings file,
    // which nothing else would close before the process ends.
    if (reason == DLL_PROCESS_DETACH && !reserved) {
        inspect_unload();
        paint_unload();
        check_unload();
    }
    return TRUE;
}
