#include "SystemLibrary.h"

#include "SystemFolder.h"

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

namespace {

using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);

SetDefaultDllDirectoriesCall SearchRestriction()
{
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel ? LibraryEntry<SetDefaultDllDirectoriesCall>(kernel, "SetDefaultDllDirectories") : nullptr;
}

}  // namespace

bool RestrictLibrarySearch()
{
    const SetDefaultDllDirectoriesCall restrict = SearchRestriction();
    return restrict && restrict(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HMODULE LoadSystemLibrary(const char* name)
{
    // The search flags exist where kernel32 exports SetDefaultDllDirectories;
    // elsewhere LoadLibraryExA would reject them.
    if (SearchRestriction())
        return LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // A bare name would be looked for in the program's folder first.
    char path[MAX_PATH];
    const DWORD error = SystemFilePath(name, path);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return nullptr;
    }
    return LoadLibraryA(path);
}
