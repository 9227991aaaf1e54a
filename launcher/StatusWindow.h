// The launcher's 200 x 100 status window, centred on the desktop, showing
// "Extracting Files..." while the package unpacks and the setup program runs.
// It is painted once when created and lives until the process ends.
#pragma once
#include <windows.h>

#include "LauncherContext.h"

// Window title (string 103) and class name (string 109), loaded by the main
// routine before the class is registered.
extern char windowTitle[kStringSize];
extern char windowClassName[kStringSize];

void RegisterStatusClass(HINSTANCE instance);

// Creates, shows and paints the window; 1 when it exists.
int CreateStatusWindow(HINSTANCE instance, int showCommand);

LRESULT CALLBACK StatusWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
