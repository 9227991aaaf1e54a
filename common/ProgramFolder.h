// The folder of the running program.
#pragma once
#include <windows.h>

// The running program's folder, without a trailing backslash, into folder.
// False, folder empty, when the program's path cannot be read whole or has
// no folder.
bool ProgramFolder(char (&folder)[MAX_PATH]);
