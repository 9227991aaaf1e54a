#include "EarlierInstallations.h"

#include <windows.h>

#include "ApplicationSignals.h"
#include "Bounded.h"
#include "Handle.h"
#include "LauncherContext.h"
#include "OldReleases.h"
#include "ProductRegistry.h"
#include "Processes.h"
#include "Registry.h"
#include "StopRun.h"
#include "VersionCompare.h"

namespace {

const char kNewerInstalled[] =
    "The current version of QuillMappper is newer then the one you are trying to install.\n"
    "Use \"Add-Remove Program\" to manualy uninstall the current version and try again";

constexpr REGSAM kUninstallAccess = KEY_READ | KEY_WRITE;  // 0x2001F
constexpr DWORD kVersionSize = 20;
constexpr DWORD kFolderSize = 100;
constexpr DWORD kKeyPathSize = 256;
constexpr DWORD kUninstallSize = 256;

// The silent uninstall command of an older release's entry, when the entry
// is one of the listed releases.
bool ReadOldUninstallCommand(const char* entryName, char (&command)[kCommandSize])
{
    char path[kKeyPathSize];
    if (!FormatBounded(path, sizeof(path), "%s\\%s", kUninstallRoot, entryName))
        return false;
    RegKey entry;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, kUninstallAccess, entry.Out()) != ERROR_SUCCESS)
        return false;
    char displayName[kCommandSize];
    if (!ReadRegistryText(entry.Get(), kDisplayNameValue, displayName) || !IsOldRelease(displayName))
        return false;
    char uninstall[kCommandSize];
    if (!ReadRegistryText(entry.Get(), kUninstallStringValue, uninstall))
        return false;
    return MakeOldUninstallSilent(uninstall, command, sizeof(command));
}

// Stops the run when the installed version is newer, then makes the installed
// folder current and gives it in folder. False when a missing value ends the
// operation here.
bool GateInstalledVersion(const LauncherContext& context, char (&folder)[kFolderSize])
{
    folder[0] = '\0';
    RegKey globals;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kGlobalsKey, 0, KEY_READ, globals.Out()) != ERROR_SUCCESS)
        return true;
    char installed[kVersionSize];
    if (!ReadRegistryText(globals.Get(), kBasicVerValue, installed))
        return false;
    // A package without its version reads as 0: it never replaces anything.
    if (CompareVersions(installed, context.productVersion.Get()) > 0) {
        globals.Reset();
        StopWithMessage("QuillMapper Install", kNewerInstalled);
    }
    if (!ReadRegistryText(globals.Get(), kBasicdirValue, folder))
        return false;
    SetCurrentDirectoryA(folder);
    return true;
}

// The uninstall hands over to a second stage in the temporary folder, which
// deletes the installed folder: the new deployment must not start before
// that stage has ended.
void UninstallInstalledVersion(const char* installedFolder)
{
    char uninstall[kUninstallSize];
    {
        RegKey entry;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, kUninstallAccess, entry.Out()) !=
            ERROR_SUCCESS)
            return;
        if (!ReadRegistryText(entry.Get(), kUninstallStringValue, uninstall))
            return;
    }
    // The command buffer holds any stored command with the switch appended.
    char command[kCommandSize];
    if (FormatBounded(command, sizeof(command), "%s [SW]{SILENT}", uninstall))
        RunCommandAndWaitForAll(command, installedFolder);
}

}  // namespace

void CloseRunningApplication()
{
    if (!IsApplicationRunning())
        return;
    RegKey globals;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kGlobalsKey, 0, KEY_READ, globals.Out()) != ERROR_SUCCESS)
        return;
    if (HWND mainWindow = ReadMainFrameWindow(globals.Get()))
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
}

void RemoveOldVersions()
{
    RegKey uninstallRoot;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallRoot, 0, kUninstallAccess, uninstallRoot.Out()) !=
        ERROR_SUCCESS)
        return;
    // The index moves on after every entry, also when its uninstaller has
    // removed it.
    for (DWORD index = 0;; ++index) {
        char name[256] = {};
        DWORD nameLength = sizeof(name);
        FILETIME written;
        if (RegEnumKeyExA(uninstallRoot.Get(), index, name, &nameLength, nullptr, nullptr, nullptr, &written) !=
            ERROR_SUCCESS)
            return;
        char command[kCommandSize];
        if (!NamesProduct(name) || !ReadOldUninstallCommand(name, command))
            continue;
        if (RunCommandAndWait(command) != ProcessRun::Ended)
            return;
    }
}

void CheckInstalledVersion(LauncherContext& context)
{
    RemoveOldVersions();
    char installedFolder[kFolderSize];
    if (GateInstalledVersion(context, installedFolder))
        UninstallInstalledVersion(installedFolder);
}
