// Entry point of the package QMv30: platform check, status window, then the
// eight steps in a fixed order. A step that meets a fatal condition shows its
// box and ends the run there (StopRun): exit code 1, the working folder stays.
#include <windows.h>

#include "EarlierInstallations.h"
#include "InstallerLock.h"
#include "LauncherContext.h"
#include "Payload.h"
#include "StatusWindow.h"
#include "SystemLibrary.h"
#include "WorkFolder.h"

namespace {

void RunSteps(LauncherContext& context)
{
    CloseRunningApplication();
    CheckInstalledVersion(context);
    CreateWorkFolder(context);
    WriteResourceFile(context, "ZQMFILE", kIdPackedLibrary, "Cab.zqm");
    InstallCabinetLibrary(context, "Cab.zqm");
    WriteResourceFile(context, "CABFILE", kIdCabinet, "QuillMapper.cab");
    ExtractPackage(context, "QuillMapper.cab", "Cab.zqm");
    RunSetup(context);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    // Before anything loads a library: a DLL planted beside the package (a
    // downloads folder) must never be run.
    RestrictLibrarySearch();
    LauncherContext context;
    ReadSwitches(context, commandLine);
    if (!CheckPlatform(context))
        return 0;
    // A second package waits here until the first has ended.
    const InstallerLock lock;
    LoadStringA(instance, kIdTitle, windowTitle, kStringSize);
    LoadStringA(instance, kIdClassName, windowClassName, kStringSize);
    RegisterStatusClass(instance);
    if (!CreateStatusWindow(instance, showCommand))
        return 0;
    RunSteps(context);
    return 0;
}
