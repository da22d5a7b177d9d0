// The DLL's entry point. The module has no set-up or tear-down of its own:
// every attach and detach, of the process or of a thread, succeeds and does
// nothing.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
