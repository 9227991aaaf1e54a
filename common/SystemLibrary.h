// Loads a platform library by bare name from the system folder only, so that a
// DLL planted in the program's folder or the current folder is never run.
#pragma once
#include <windows.h>

// Makes the system folder the only place the process looks for the libraries
// it or the platform loads later (the shell, COM, the platform's own
// dependencies), where kernel32 offers SetDefaultDllDirectories. Both
// programs call it as their first action. False where the platform lacks it:
// there the program's folder is searched first, and only a fresh working
// folder keeps planted libraries out.
bool RestrictLibrarySearch();

// Like LoadLibraryA(name), but from the system folder only: with the search
// flags where the platform has them, else by the full path in the system
// folder (GetSystemDirectoryA), never by bare name.
HMODULE LoadSystemLibrary(const char* name);

// Entry point name of library as a pointer of the type Entry; null when the
// library lacks it. (Through a plain function pointer: FARPROC's own type
// does not convert to another function type without a warning.)
template <typename Entry>
Entry LibraryEntry(HMODULE library, const char* name)
{
    return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// The same into *entry; true when the library has it. For binding a table of
// entry points in one chain of calls.
template <typename Entry>
bool BindEntry(HMODULE library, const char* name, Entry* entry)
{
    *entry = LibraryEntry<Entry>(library, name);
    return *entry != nullptr;
}
