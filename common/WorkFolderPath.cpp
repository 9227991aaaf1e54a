/*
 * Both paths come from GetTempPathA through tempPathCalls, so a test can swap the call. The
 * working folder is composed only from a temporary path that passed the checks.
 */
#include "WorkFolderPath.h"

#include "Bounded.h"

TempPathCalls tempPathCalls = {GetTempPathA};

DWORD TemporaryPath(char (&path)[MAX_PATH])
{
    const DWORD length = tempPathCalls.getTempPath(MAX_PATH, path);
    DWORD error = ERROR_SUCCESS;
    if (length == 0) {
        // A failure that names no error still leaves no path.
        error = GetLastError();
        if (error == ERROR_SUCCESS)
            error = ERROR_PATH_NOT_FOUND;
    } else if (length >= MAX_PATH) {
        // A length of MAX_PATH or more is the size needed, so nothing usable was written.
        error = ERROR_FILENAME_EXCED_RANGE;
    }
    if (error != ERROR_SUCCESS)
        path[0] = '\0';
    return error;
}

DWORD WorkFolderPath(char (&folder)[MAX_PATH])
{
    char temp[MAX_PATH];
    const DWORD error = TemporaryPath(temp);
    if (error != ERROR_SUCCESS) {
        folder[0] = '\0';
        return error;
    }
    // The temporary path already ends in a backslash, so none is added.
    return FormatBounded(folder, sizeof(folder), "%s%s", temp, kWorkFolderName) ? ERROR_SUCCESS
                                                                               : ERROR_FILENAME_EXCED_RANGE;
}
