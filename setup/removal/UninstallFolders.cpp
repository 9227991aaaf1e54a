#include "UninstallFolders.h"

#include <shlobj.h>

#include <cstring>

#include "Bounded.h"
#include "Handle.h"
#include "ShellFolders.h"
#include "UninstallPathRules.h"

namespace {

// Shell folders of the user and of all users; those a platform does not
// know are skipped.
constexpr int kShellFolders[] = {
    CSIDL_DESKTOPDIRECTORY, CSIDL_PROGRAMS, CSIDL_STARTMENU, CSIDL_PERSONAL, CSIDL_APPDATA,
    CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_COMMON_PROGRAMS, CSIDL_COMMON_STARTMENU,
};
// Values of "Software\Microsoft\Windows\CurrentVersion" naming shared folders.
// On 64-bit Windows this 32-bit program reads "ProgramFilesDir" as the x86
// folder; the W6432 values name the native Program Files and Common Files.
constexpr const char* kSharedFolderValues[] = {
    "ProgramFilesDir", "CommonFilesDir", "ProgramW6432Dir", "CommonW6432Dir", "ProgramFilesDir (x86)",
    "CommonFilesDir (x86)",
};

bool Fits(UINT length)
{
    return length > 0 && length < MAX_PATH;
}

bool SharedFolderPath(const char* value, char (&path)[MAX_PATH])
{
    RegKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", 0, KEY_READ, key.Out()) !=
        ERROR_SUCCESS)
        return false;
    ZeroMemory(path, sizeof(path));
    DWORD size = sizeof(path) - 1;
    return RegQueryValueExA(key.Get(), value, nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size) ==
               ERROR_SUCCESS &&
           path[0];
}

bool ProgramFolder(char (&path)[MAX_PATH])
{
    if (!Fits(GetModuleFileNameA(nullptr, path, MAX_PATH)))
        return false;
    if (char* cut = std::strrchr(path, '\\'))
        *cut = '\0';
    return true;
}

// The long and the short form of folder meet those of protectedFolder.
bool Holds(const char* folder, const char* shortFolder, const char* protectedFolder)
{
    if (FolderHolds(folder, protectedFolder))
        return true;
    char shortProtected[MAX_PATH];
    return shortFolder[0] && Fits(GetShortPathNameA(protectedFolder, shortProtected, MAX_PATH)) &&
           FolderHolds(shortFolder, shortProtected);
}

// Whether folder is or holds one of the system's or the user's folders.
bool HoldsProtectedFolder(const char* folder, const char* shortFolder)
{
    char path[MAX_PATH];
    if ((Fits(GetWindowsDirectoryA(path, MAX_PATH)) && Holds(folder, shortFolder, path)) ||
        (Fits(GetSystemDirectoryA(path, MAX_PATH)) && Holds(folder, shortFolder, path)) ||
        (Fits(GetTempPathA(MAX_PATH, path)) && Holds(folder, shortFolder, path)) ||
        (ProgramFolder(path) && Holds(folder, shortFolder, path)))
        return true;
    for (const char* value : kSharedFolderValues) {
        if (SharedFolderPath(value, path) && Holds(folder, shortFolder, path))
            return true;
    }
    for (int csidl : kShellFolders) {
        if (SpecialFolderPath(csidl, path) && Holds(folder, shortFolder, path))
            return true;
    }
    return false;
}

}  // namespace

int IsRemovableInstallFolder(const char* folder)
{
    if (!IsPlausibleInstallFolder(folder))
        return 0;
    // A link would lead the deletion into the folder it points to.
    const DWORD attributes = GetFileAttributesA(folder);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return 0;
    // "C:\PROGRA~1" names the Program Files folder as well as its long form.
    char shortFolder[MAX_PATH];
    if (!Fits(GetShortPathNameA(folder, shortFolder, MAX_PATH)))
        shortFolder[0] = '\0';
    return HoldsProtectedFolder(folder, shortFolder) ? 0 : 1;
}
