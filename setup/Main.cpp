// Entry point of the setup program: one context, one window, one dispatch,
// then the message loop until the quit message.
#include <new>

#include "Dispatcher.h"
#include "Handle.h"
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
        return 0;
    SetupContext& setup = *held.Get();

    setup.LoadResources();
    setup.ParseCommandLine(commandLine);
    setup.LoadTitle(windowTitle);
    LoadStringA(instance, kIdClassName, windowClassName, kStringSize);

    RegisterProgressClass(instance);
    if (!setup.CreateProgressWindow(instance))
        return 0;

    if (Run(setup) == 0)
        PostQuitMessage(0);

    MSG message = {};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }

    setup.DestroyProgressWindow();
    return static_cast<int>(message.wParam);
}
