// Entry point of the package QMv30: platform check, status window, then the
// eight steps in a fixed order. A step that meets a fatal condition shows its
// box and ends the run there (StopRun) with its exit code; the working folder
// stays. A complete run ends with the setup program's exit code.
#include <windows.h>

#include "EarlierInstallations.h"
#include "ExitCodes.h"
#include "InstallerLock.h"
#include "LauncherContext.h"
#include "Log.h"
#include "Payload.h"
#include "Report.h"
#include "StatusWindow.h"
#include "SystemLibrary.h"
#include "WorkFolder.h"

namespace {

int RunSteps(LauncherContext& context)
{
    CloseRunningApplication();
    CheckInstalledVersion(context);
    CreateWorkFolder(context);
    WriteResourceFile(context, "ZQMFILE", kIdPackedLibrary, "Cab.zqm");
    InstallCabinetLibrary(context, "Cab.zqm");
    WriteResourceFile(context, "CABFILE", kIdCabinet, "QuillMapper.cab");
    ExtractPackage(context, "QuillMapper.cab", "Cab.zqm");
    return RunSetup(context);
}

// The status window; under {QUIET} there is none.
bool ShowStatusWindow(const LauncherContext& context, HINSTANCE instance, int showCommand)
{
    if (context.quiet)
        return true;
    LoadStringA(instance, kIdTitle, windowTitle, kStringSize);
    LoadStringA(instance, kIdClassName, windowClassName, kStringSize);
    RegisterStatusClass(instance);
    if (CreateStatusWindow(instance, showCommand))
        return true;
    LogSystemError("the status window could not be created", GetLastError());
    return false;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    // Before anything loads a library: a DLL planted beside the package (a
    // downloads folder) must never be run.
    RestrictLibrarySearch();
    LauncherContext context;
    ReadSwitches(context, commandLine);
    StartRunLog(context.logFile, "QMv30");
    SetQuietRun(context.quiet != 0);
    LogFormat("command line: %s", GetCommandLineA());
    if (!CheckPlatform(context))
        return LogExitCode(kExitUnsupportedPlatform);
    // A second package waits here until the first has ended; a {QUIET} one
    // gives up after a while, so that its caller may try again later.
    const InstallerLock lock(context.quiet ? kQuietLockWaitMs : INFINITE);
    if (lock.TimedOut())
        return LogExitCode(kExitInstallerBusy);
    if (!ShowStatusWindow(context, instance, showCommand))
        return LogExitCode(kExitFatal);
    return LogExitCode(RunSteps(context));
}
