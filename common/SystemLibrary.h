// Loads a platform library by bare name from the system folder only, so that a
// DLL planted in the program's folder or the current folder is never run.
#pragma once
#include <windows.h>

// Like LoadLibraryA(name), but searching only the system folder where the
// platform supports that; older platforms without the search flags fall back
// to their ordinary search.
HMODULE LoadSystemLibrary(const char* name);

// Entry point name of library as a pointer of the type Entry; null when the
// library lacks it. (Through a plain function pointer: FARPROC's own type
// does not convert to another function type without a warning.)
template <typename Entry>
Entry LibraryEntry(HMODULE library, const char* name)
{
    return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}
