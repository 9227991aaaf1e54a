/*
 * Gets the folder's item list from the shell, turns it into a path and frees the list with the
 * shell's allocator.
 */
#include "ShellFolders.h"

#include <shlobj.h>

#include "Handle.h"

bool SpecialFolderPath(int csidl, char (&path)[MAX_PATH])
{
    path[0] = '\0';
    ComPtr<IMalloc> allocator;
    if (FAILED(SHGetMalloc(reinterpret_cast<IMalloc**>(allocator.OutVoid()))))
        return false;
    LPITEMIDLIST items = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, csidl, &items)) && items) {
        // A folder outside the file system has no path.
        if (!SHGetPathFromIDListA(items, path))
            path[0] = '\0';
        allocator->Free(items);
    }
    return path[0] != '\0';
}
