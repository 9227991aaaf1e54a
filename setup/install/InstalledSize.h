// The size of an installation as the uninstall entry's "EstimatedSize" gives
// it.
#pragma once
#include <windows.h>

// The total size of the files in folder and its sub-folders (links not
// followed), in KB rounded up; 0 when the folder cannot be listed, and at
// most the largest DWORD.
DWORD InstalledSizeKb(const char* folder);
