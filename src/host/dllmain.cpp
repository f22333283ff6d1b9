// The load hook. The library's state is a static block that is zero at load,
// so there is nothing to set up or tear down here.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
