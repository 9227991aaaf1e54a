// Entry point of the setup program: one context, one window (none under
// {QUIET}), one dispatch, then the message loop until the quit message. The
// process ends with the dispatch's exit code.
#include <new>

#include "Dispatcher.h"
#include "ExitCodes.h"
#include "Handle.h"
#include "Log.h"
#include "Report.h"
#include "SystemLibrary.h"

namespace {

// currentSetup names the context exactly while the holder below it lives.
class CurrentSetup {
public:
    explicit CurrentSetup(SetupContext* setup) { currentSetup = setup; }
    ~CurrentSetup() { currentSetup = nullptr; }
    CurrentSetup(const CurrentSetup&) = delete;
    CurrentSetup& operator=(const CurrentSetup&) = delete;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    // Before anything loads a library: a DLL planted beside the program must
    // never be run.
    RestrictLibrarySearch();
    const Owned<SetupContext> held(new (std::nothrow) SetupContext(instance));
    const CurrentSetup current(held.Get());
    if (!held)
        return kExitFatal;
    SetupContext& setup = *held.Get();

    setup.LoadResources();
    setup.ParseCommandLine(commandLine);
    StartRunLog(setup.logFile, "Setup");
    SetQuietRun(setup.quiet != 0);
    LogFormat("command line: %s", GetCommandLineA());
    setup.LoadTitle(windowTitle);
    LoadStringA(instance, kIdClassName, windowClassName, kStringSize);

    if (!setup.quiet) {
        RegisterProgressClass(instance);
        if (!setup.CreateProgressWindow(instance)) {
            LogSystemError("the progress window could not be created", GetLastError());
            return LogExitCode(kExitFatal);
        }
    }

    const int exitCode = Run(setup);
    PostQuitMessage(exitCode);

    MSG message = {};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }

    setup.DestroyProgressWindow();
    return LogExitCode(exitCode);
}
