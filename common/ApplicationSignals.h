// What both programs read of a running QuillMapper: its event "Quill is
// Running" and the handle of its main window.
#pragma once
#include <windows.h>

// Opens the application's event, or creates a new, non-signalled one when the
// application does not run (manual reset). The caller closes it.
HANDLE OpenRunningEvent();

// 1 when the application's event is signalled.
int IsApplicationRunning();

// The application's program file.
constexpr char kApplicationImage[] = "QuillMapper.exe";

// The main window named by "Main Frame hWnd" in the opened settings key; null
// when the value is missing or 0, or when the window belongs to a program
// whose file is not named "QuillMapper.exe" (MatchWindowImage).
HWND ReadMainFrameWindow(HKEY globals);
