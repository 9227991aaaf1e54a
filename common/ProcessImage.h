// Which program a process runs, told by the file name of its image: so that a
// window handle read from the registry, which any program may have written,
// leads only to the program it claims to be.
#pragma once
#include <windows.h>

enum class ImageMatch {
    Matches,  // the process runs a file of that name
    Differs,  // it runs another program, or no such process exists
    Unknown,  // the platform cannot tell (neither Toolhelp32 nor psapi)
};

// Compares the file name of process processId's image (its folder ignored,
// letters in any case) with imageName. Uses Toolhelp32 from kernel32 where it
// exists, else psapi, both bound at run time.
ImageMatch MatchProcessImage(DWORD processId, const char* imageName);

// The same for the process that owns window; Differs when the window is gone.
ImageMatch MatchWindowImage(HWND window, const char* imageName);
