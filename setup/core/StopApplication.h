// Asking a running QuillMapper to quit, waiting for it, and terminating it
// when it does not.
#pragma once
#include <windows.h>

enum class CloseResult : int { Failed = 0, Exited = 1, Terminated = 2 };

// Time the application gets to end by itself.
constexpr DWORD kCloseTimeoutMs = 10000;

// Posts WM_QUIT to the application's main window, WM_CLOSE to every top-level
// window of its process, waits and terminates; reports only a failure.
void StopRunningApplication();

// Asks every top-level window of the process to close, waits up to timeout
// and terminates the process if it is still there.
CloseResult CloseProcessAndWait(DWORD processId, DWORD timeout);
