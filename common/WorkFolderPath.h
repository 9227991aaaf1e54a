// The working folder that the package and the update unpack into: "QMInst"
// under the user's temporary folder. Its path is always absolute: a program
// that cannot name it never works in whatever folder happens to be current.
// What a caller does then is its own: the package stops the run and the
// update's download fails, both with the platform's text for the error; the
// update's clean-up has nothing to clean; the uninstall's first stage leaves
// ERROR_FILE_NOT_FOUND unreported.
#pragma once
#include <windows.h>

constexpr char kWorkFolderName[] = "QMInst";

// The temporary path, ending with a backslash, into path. ERROR_SUCCESS, else
// why there is none: the platform's error, ERROR_FILE_NOT_FOUND included, or
// ERROR_FILENAME_EXCED_RANGE when it does not fit; path is then empty.
DWORD TemporaryPath(char (&path)[MAX_PATH]);

// The working folder, the temporary path followed by "QMInst" (no trailing
// backslash), into folder; the same results.
DWORD WorkFolderPath(char (&folder)[MAX_PATH]);

// The platform call behind both: the real GetTempPathA unless a test that
// makes it fail has swapped it (and restores it).
struct TempPathCalls {
    DWORD(WINAPI* getTempPath)(DWORD, LPSTR);
};
extern TempPathCalls tempPathCalls;
