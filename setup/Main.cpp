// Entry point of the setup program: one context, one window, one dispatch,
// then the message loop until the quit message.
#include <new>

#include "SetupContext.h"
#include "SystemLibrary.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    // Before anything loads a library: a DLL planted beside the program must
    // never be run.
    RestrictLibrarySearch();
    SetupContext* setup = new (std::nothrow) SetupContext(instance);
    currentSetup = setup;
    if (!setup)
        return 0;

    setup->LoadResources();
    setup->ParseCommandLine(commandLine);
    setup->LoadTitle(windowTitle);
    LoadStringA(instance, kIdClassName, windowClassName, kStringSize);

    RegisterProgressClass(instance);
    if (!setup->CreateProgressWindow(instance)) {
        delete setup;
        currentSetup = nullptr;
        return 0;
    }

    if (setup->Run() == 0)
        PostQuitMessage(0);

    MSG message = {};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }

    setup->DestroyProgressWindow();
    delete setup;
    currentSetup = nullptr;
    return static_cast<int>(message.wParam);
}
