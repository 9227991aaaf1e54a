#include "StopRun.h"

#include "AlreadyExists.h"
#include "Report.h"

void StopRun()
{
    // Ending here gives what unwinding to the main routine would (exit code
    // 1, nothing cleaned up; the system closes the handles and frees the
    // memory of the ending process) without the C++ exception runtime, which
    // would more than double the launcher's code.
    ExitProcess(kStoppedRunExitCode);
}

void StopWithMessage(const char* caption, const char* text)
{
    ShowMessage(caption, text);
    StopRun();
}

void StopWithSystemError(DWORD code)
{
    ShowSystemError("Extraction Error", code);
    StopRun();
}

void StopUnlessAlreadyExists()
{
    const DWORD code = GetLastError();
    if (!CountsAsSuccess(code))
        StopWithSystemError(code);
}
