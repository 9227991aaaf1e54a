// Paints the one line or block of text of the programs' small status windows
// on the button face colour, in the default GUI font.
#pragma once
#include <windows.h>

// Handles WM_PAINT for window: text over the whole client area with the
// DrawTextA flags given.
void PaintStatusText(HWND window, const char* text, UINT flags);
