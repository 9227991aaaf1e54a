/*
 * Stops a running copy of the application. It finds the main window through the registry, asks it
 * and every window of its process to close, waits, and terminates the process when the wait runs
 * out.
 */
#include "StopApplication.h"

#include "ApplicationSignals.h"
#include "Handle.h"
#include "Log.h"
#include "ProductRegistry.h"
#include "Report.h"

namespace {

BOOL CALLBACK CloseWindowsOfProcess(HWND window, LPARAM processId)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == static_cast<DWORD>(processId))
        PostMessageA(window, WM_CLOSE, 0, 0);
    // Returning TRUE keeps the enumeration going over every top-level window.
    return TRUE;
}

}  // namespace

void StopRunningApplication()
{
    // Nothing is done or shown when the application is not running, or when its window or process
    // cannot be found.
    if (!IsApplicationRunning())
        return;
    RegKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kGlobalsKey, 0, KEY_ALL_ACCESS, key.Out()) != ERROR_SUCCESS)
        return;
    HWND mainWindow = ReadMainFrameWindow(key.Get());
    if (!mainWindow)
        return;
    PostMessageA(mainWindow, WM_QUIT, 0, 0);
    DWORD processId = 0;
    GetWindowThreadProcessId(mainWindow, &processId);
    if (processId == 0)
        return;
    LogFormat("stopping the running QuillMapper (process %lu)", processId);

    switch (CloseProcessAndWait(processId, kCloseTimeoutMs)) {
    case CloseResult::Failed:
        ShowMessage("Installation Error", "A problem occurred while trying to terminate QuillMapper.");
        break;
    case CloseResult::Terminated: {
        LogText("QuillMapper did not close in time and was ended");
        // A killed application cannot clear its own event.
        KernelHandle event(OpenRunningEvent());
        if (event)
            ResetEvent(event.Get());
        break;
    }
    case CloseResult::Exited:
        LogText("QuillMapper has closed");
        break;
    }
}

CloseResult CloseProcessAndWait(DWORD processId, DWORD timeout)
{
    // SYNCHRONIZE allows the wait and PROCESS_TERMINATE allows the forced end; the open fails
    // unless both are granted.
    KernelHandle process(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId));
    if (!process)
        return CloseResult::Failed;
    EnumWindows(CloseWindowsOfProcess, static_cast<LPARAM>(processId));
    // A timeout and a failed wait both lead to termination.
    if (WaitForSingleObject(process.Get(), timeout) == WAIT_OBJECT_0)
        return CloseResult::Exited;
    return TerminateProcess(process.Get(), 0) ? CloseResult::Terminated : CloseResult::Failed;
}
