// Starting the programs the launcher hands over to (the setup program, the
// uninstallers of installed versions) and waiting for them without limit.
#pragma once
#include <windows.h>

enum class ProcessRun { NotStarted, WaitFailed, Ended };

// Starts command with the launcher's environment and current folder and waits
// until that process (not the ones it starts in turn) has ended. application
// names the program file when it is known, so that a path with blanks cannot
// start some other program; null lets the command's first word name it.
ProcessRun RunAndWait(const char* application, char* command);
