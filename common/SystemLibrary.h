// Loads a platform library by bare name from the system folder only, so that a
// DLL planted in the program's folder or the current folder is never run.
#pragma once
#include <windows.h>

// Like LoadLibraryA(name), but searching only the system folder where the
// platform supports that; older platforms without the search flags fall back
// to their ordinary search.
HMODULE LoadSystemLibrary(const char* name);
