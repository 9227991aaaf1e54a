// One rule of both programs: after a failing platform call, a last error of
// ERROR_ALREADY_EXISTS counts as success (what the call was to make is
// there).
#pragma once
#include <windows.h>

// Whether the last error of a failed call counts as success.
inline bool CountsAsSuccess(DWORD error)
{
    return error == ERROR_ALREADY_EXISTS;
}
