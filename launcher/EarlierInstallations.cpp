#include "EarlierInstallations.h"

#include <windows.h>

#include "ApplicationSignals.h"
#include "Bounded.h"
#include "ExitCodes.h"
#include "Handle.h"
#include "LauncherContext.h"
#include "Log.h"
#include "OldReleases.h"
#include "ProductRegistry.h"
#include "Processes.h"
#include "Registry.h"
#include "StageHandOver.h"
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
    LogFormat("installed version %s, package version %s", installed,
              context.productVersion ? context.productVersion.Get() : "(none)");
    // A package without its version reads as 0: it never replaces anything.
    if (CompareVersions(installed, context.productVersion.Get()) > 0) {
        globals.Reset();
        StopWithMessage(kExitNewerInstalled, "QuillMapper Install", kNewerInstalled);
    }
    if (!ReadRegistryText(globals.Get(), kBasicdirValue, folder))
        return false;
    SetCurrentDirectoryA(folder);
    return true;
}

// The installed version's uninstall command as the package runs it: silent,
// with the package's {QUIET} and log. With the log, the whole command stays
// within the 256-byte buffer that older packages read it into.
bool SilentUninstallCommand(const LauncherContext& context, const char* uninstall, char (&command)[kCommandSize])
{
    StageArguments handed;
    handed.silent = 1;
    handed.quiet = context.quiet;
    const StageLine composed = CopyBounded(command, uninstall)
                                   ? HandOverArguments(command, sizeof(command), kUninstallSize - 1, handed)
                                   : StageLine::TooLong;
    if (composed == StageLine::TooLong)
        LogFormat("the installed version's uninstall command is too long to run: %s", uninstall);
    return composed == StageLine::Composed || composed == StageLine::LogDropped;
}

// The uninstall hands over to a second stage in the temporary folder, which
// deletes the installed folder: the new deployment must not start before
// that stage has ended.
void UninstallInstalledVersion(const LauncherContext& context, const char* installedFolder)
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
    char command[kCommandSize];
    if (!SilentUninstallCommand(context, uninstall, command))
        return;
    LogText("uninstalling the installed version");
    // Its exit code is logged, not looked at.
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
    if (HWND mainWindow = ReadMainFrameWindow(globals.Get())) {
        LogText("asking the running QuillMapper to close");
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    }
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
        LogFormat("uninstalling the older release of entry \"%s\"", name);
        if (RunCommandAndWait(command) != ProcessRun::Ended)
            return;
    }
}

void CheckInstalledVersion(LauncherContext& context)
{
    RemoveOldVersions();
    char installedFolder[kFolderSize];
    if (GateInstalledVersion(context, installedFolder))
        UninstallInstalledVersion(context, installedFolder);
}
