// Files of the system folder: their full paths, never a bare name that the
// platform would look for elsewhere first, and the copy of a file into it.
#pragma once
#include <windows.h>

// The platform's cabinet library, as the package carries it.
constexpr char kCabinetLibraryFile[] = "Cabinet.dll";

// Composes the system folder + "\" + name into path. ERROR_SUCCESS, else the
// platform's error or ERROR_FILENAME_EXCED_RANGE, with path empty: never a
// path below the root of the current drive.
DWORD SystemFilePath(const char* name, char (&path)[MAX_PATH]);

// What a copy does with a file of the same name already there.
enum class ExistingFile { Keep, Replace };

// Copies fileName from the current folder into the system folder under the
// same name. ERROR_SUCCESS when copied, or when the copy's error counts as
// success (CountsAsSuccess: a kept file); else the error.
DWORD CopyToSystemFolder(const char* fileName, ExistingFile existing);
