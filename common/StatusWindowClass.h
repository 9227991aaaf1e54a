// The window class and the placement of both programs' status windows: the
// class windowClassName with the programs' icons, and a window titled
// windowTitle centred on the desktop.
#pragma once
#include <windows.h>

struct StatusClassOptions {
    WNDPROC procedure = nullptr;
    // The launcher names its class name's string id as the class menu, which
    // no menu resource carries; null: no menu.
    const char* menuName = nullptr;
};

// Registers windowClassName: redrawn on resizing, the icons 107 and 108, the
// arrow cursor, the window colour.
void RegisterStatusClass(HINSTANCE instance, const StatusClassOptions& options);

// Creates a window of that class, titled windowTitle, with style, of the
// status size centred on the desktop (StatusWindowRect); null when it cannot
// be made.
HWND CreateCentredWindow(HINSTANCE instance, DWORD style);
