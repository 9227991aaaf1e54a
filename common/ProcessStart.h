// The one way both programs start another program. The program path is always
// the command line's first, quoted token: with no application name, the
// platform reads an unquoted "C:\Program Files\..." as "C:\Program.exe".
#pragma once
#include <windows.h>

#include "Handle.h"

// Command lines handed to a started program, composed or stored (the browser
// command is the longest: 2000 characters).
constexpr int kStartCommandSize = 2100;

struct StartOptions {
    // Added to NORMAL_PRIORITY_CLASS, e.g. CREATE_SUSPENDED.
    DWORD creationFlags = 0;
    // With useShow, the started program's first window is shown this way
    // (SW_SHOW, SW_HIDE); otherwise as the program chooses.
    bool useShow = false;
    WORD show = SW_SHOWDEFAULT;
};

struct StartedProgram {
    KernelHandle process;
    KernelHandle thread;
    DWORD processId = 0;
};

// Starts "program" + arguments (arguments as they are; a leading blank belongs
// to them) with this process's environment and current folder and no
// inherited handles. False when the program cannot be started or the command
// line would not fit; started, when given, receives the handles.
bool StartProgram(const char* program, const char* arguments, const StartOptions& options = StartOptions(),
                  StartedProgram* started = nullptr);

// Every start goes to the run log: the command line and the new process's
// id, or the reason it did not start.

// Starts a stored command line (an uninstall entry's command, a browser's open
// command), quoting its program path first when it is an unquoted path with a
// blank (QuoteStoredCommand).
bool StartStoredCommand(const char* command, const StartOptions& options = StartOptions(),
                        StartedProgram* started = nullptr);

// The exit code of an ended program, also logged with its process id;
// kExitFatal when the platform cannot tell it.
DWORD EndedProgramCode(const StartedProgram& started);
