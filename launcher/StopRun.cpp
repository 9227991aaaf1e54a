#include "StopRun.h"

#include "Report.h"

void StopRun()
{
    throw 1;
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
    if (code != ERROR_ALREADY_EXISTS)
        StopWithSystemError(code);
}
