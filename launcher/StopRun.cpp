#include "StopRun.h"

#include "AlreadyExists.h"
#include "ExitCodes.h"
#include "Log.h"
#include "Report.h"

void StopRun(int exitCode)
{
    // Ending here gives what unwinding to the main routine would (nothing
    // cleaned up; the system closes the handles and frees the memory of the
    // ending process) without the C++ exception runtime, which would more
    // than double the launcher's code.
    ExitProcess(static_cast<UINT>(LogExitCode(exitCode)));
}

void StopWithMessage(int exitCode, const char* caption, const char* text)
{
    ShowMessage(caption, text);
    StopRun(exitCode);
}

void StopWithSystemError(DWORD code)
{
    ShowSystemError("Extraction Error", code);
    StopRun(ExitCodeFor(code, kExitPayloadFailed));
}

void StopUnlessAlreadyExists()
{
    const DWORD code = GetLastError();
    if (!CountsAsSuccess(code))
        StopWithSystemError(code);
}
