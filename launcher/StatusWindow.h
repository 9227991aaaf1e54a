// The launcher's 200 x 100 status window, centred on the desktop, showing
// "Extracting Files..." while the package unpacks and the setup program runs.
// It is painted once when created and lives until the process ends.
#pragma once
#include <windows.h>

#include "ProgramResources.h"

// Registers the class windowClassName (string 109; the title, string 103,
// goes to windowTitle), both loaded by the main routine before.
void RegisterStatusClass(HINSTANCE instance);

// Creates, shows and paints the window; 1 when it exists.
int CreateStatusWindow(HINSTANCE instance, int showCommand);

LRESULT CALLBACK StatusWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
