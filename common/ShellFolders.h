// The paths of the shell's special folders (desktop, Programs menu, ...).
#pragma once
#include <windows.h>

// Path of the special folder csidl; false (path empty) when the shell cannot
// name it, so that callers never fall back to the root of a drive.
bool SpecialFolderPath(int csidl, char (&path)[MAX_PATH]);
