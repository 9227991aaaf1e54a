#include "UninstallFolders.h"

#include <shlobj.h>

#include <cstring>

#include "Bounded.h"
#include "Handle.h"
#include "ProductRegistry.h"
#include "ProgramFolder.h"
#include "ProtectedFolders.h"
#include "Registry.h"
#include "ShellFolders.h"
#include "UninstallPathRules.h"
#include "WorkFolderPath.h"

namespace {

// Shell folders of the user and of all users, protected with everything
// inside them; those a platform does not know are skipped.
constexpr int kShellFolders[] = {
    CSIDL_PROFILE,
    CSIDL_DESKTOPDIRECTORY,
    CSIDL_PERSONAL,
    CSIDL_APPDATA,
    CSIDL_LOCAL_APPDATA,
    CSIDL_STARTMENU,
    CSIDL_PROGRAMS,
    CSIDL_COMMON_DESKTOPDIRECTORY,
    CSIDL_COMMON_DOCUMENTS,
    CSIDL_COMMON_APPDATA,
    CSIDL_COMMON_STARTMENU,
    CSIDL_COMMON_PROGRAMS,
};
// Values of "Software\Microsoft\Windows\CurrentVersion" naming shared folders.
// On 64-bit Windows this 32-bit program reads "ProgramFilesDir" as the x86
// folder; the W6432 values name the native Program Files and Common Files.
// Installation folders inside them are what they are for.
constexpr const char* kSharedFolderValues[] = {
    kProgramFilesDirValue, "CommonFilesDir", "ProgramW6432Dir", "CommonW6432Dir", "ProgramFilesDir (x86)",
    "CommonFilesDir (x86)",
};

bool Fits(UINT length)
{
    return length > 0 && length < MAX_PATH;
}

bool RegistryFolder(const char* key, const char* value, char (&path)[MAX_PATH])
{
    RegKey opened;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, opened.Out()) != ERROR_SUCCESS)
        return false;
    char stored[MAX_PATH - 1];
    if (!ReadRegistryText(opened.Get(), value, stored) || !stored[0])
        return false;
    // "ProfilesDirectory" is stored with "%SystemDrive%".
    return Fits(ExpandEnvironmentStringsA(stored, path, MAX_PATH));
}

// The folder that holds the user's profile, and so every other profile.
bool ProfilesFolder(char (&path)[MAX_PATH])
{
    if (RegistryFolder(kProfileListKey, kProfilesDirectoryValue, path))
        return true;
    if (!SpecialFolderPath(CSIDL_PROFILE, path))
        return false;
    char* cut = std::strrchr(path, '\\');
    if (!cut)
        return false;
    *cut = '\0';
    return true;
}

// The long and the short form of folder meet those of protectedFolder.
bool Meets(const char* folder, const char* shortFolder, const char* protectedFolder, Reach reach)
{
    if (MeetsProtectedFolder(folder, protectedFolder, reach))
        return true;
    char shortProtected[MAX_PATH];
    return shortFolder[0] && Fits(GetShortPathNameA(protectedFolder, shortProtected, MAX_PATH)) &&
           MeetsProtectedFolder(shortFolder, shortProtected, reach);
}

// Whether folder is, holds or (for the system's and the users' own folders)
// lies inside a folder that the uninstall must leave alone.
bool MeetsProtectedFolders(const char* folder, const char* shortFolder)
{
    char path[MAX_PATH];
    const auto meets = [&](Reach reach) { return Meets(folder, shortFolder, path, reach); };
    if ((Fits(GetWindowsDirectoryA(path, MAX_PATH)) && meets(Reach::WholeTree)) ||
        (Fits(GetSystemDirectoryA(path, MAX_PATH)) && meets(Reach::WholeTree)) ||
        (ProfilesFolder(path) && meets(Reach::WholeTree)) ||
        (TemporaryPath(path) == ERROR_SUCCESS && meets(Reach::FolderAndParents)) ||
        (ProgramFolder(path) && meets(Reach::FolderAndParents)))
        return true;
    for (int csidl : kShellFolders) {
        if (SpecialFolderPath(csidl, path) && meets(Reach::WholeTree))
            return true;
    }
    for (const char* value : kSharedFolderValues) {
        if (RegistryFolder(kCurrentVersionKey, value, path) &&
            meets(Reach::FolderAndParents))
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
    return MeetsProtectedFolders(folder, shortFolder) ? 0 : 1;
}
