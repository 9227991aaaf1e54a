/*
 * Cuts the running program's module path at its last backslash, leaving its folder.
 */
#include "ProgramFolder.h"

#include <cstring>

bool ProgramFolder(char (&folder)[MAX_PATH])
{
    const DWORD length = GetModuleFileNameA(nullptr, folder, MAX_PATH);
    char* cut = length > 0 && length < MAX_PATH ? std::strrchr(folder, '\\') : nullptr;
    if (!cut) {
        folder[0] = '\0';
        return false;
    }
    *cut = '\0';
    return true;
}
