/*
 * Builds system-folder paths from GetSystemDirectoryA and copies files there. Any failure leaves
 * the path empty, so no caller gets a relative name.
 */
#include "SystemFolder.h"

#include "AlreadyExists.h"
#include "Bounded.h"

DWORD SystemFilePath(const char* name, char (&path)[MAX_PATH])
{
    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0) {
        const DWORD error = GetLastError();
        path[0] = '\0';
        // A zero length with no error set still counts as a failure.
        return error ? error : ERROR_PATH_NOT_FOUND;
    }
    if (length >= MAX_PATH || !FormatBounded(path + length, MAX_PATH - length, "\\%s", name)) {
        path[0] = '\0';
        return ERROR_FILENAME_EXCED_RANGE;
    }
    return ERROR_SUCCESS;
}

DWORD CopyToSystemFolder(const char* fileName, ExistingFile existing)
{
    char target[MAX_PATH];
    const DWORD error = SystemFilePath(fileName, target);
    if (error != ERROR_SUCCESS)
        return error;
    // The third argument is fail-if-exists: Keep turns an existing target into an error.
    if (CopyFileA(fileName, target, existing == ExistingFile::Keep))
        return ERROR_SUCCESS;
    const DWORD copyError = GetLastError();
    return CountsAsSuccess(copyError) ? ERROR_SUCCESS : copyError;
}
