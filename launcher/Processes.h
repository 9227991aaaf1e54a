// Starting the programs the launcher hands over to (the setup program, the
// uninstallers of installed versions) and waiting for them without limit.
#pragma once
#include <windows.h>

enum class ProcessRun { NotStarted, WaitFailed, Ended };

// Starts program (quoted) followed by arguments with the launcher's
// environment and current folder, and waits until that process (not the ones
// it starts in turn) has ended; exitCode, when given, receives its exit code.
// Every start and exit code goes to the run log.
ProcessRun RunProgramAndWait(const char* program, const char* arguments, DWORD* exitCode = nullptr);

// The same for a stored command line, its program path quoted first where it
// is an unquoted path with blanks.
ProcessRun RunCommandAndWait(const char* command);

// Starts a stored command in a job object and waits, without limit, until no
// process of the job is left: the command and every process it starts in
// turn (an uninstall's second stage). Where the platform has no job objects
// or the process cannot join one, waits for the started process and then, at
// most 60 s, until folderGone no longer exists (null: no such wait).
ProcessRun RunCommandAndWaitForAll(const char* command, const char* folderGone);

// The job-object calls, bound from kernel32 at run time, since Windows 95, 98,
// Me and NT 4.0 lack them: an entry is null where the platform has no such
// function. A test may point an entry at a fake and must restore it.
struct JobCalls {
    HANDLE(WINAPI* createJobObject)(LPSECURITY_ATTRIBUTES, LPCSTR);
    BOOL(WINAPI* assignProcessToJobObject)(HANDLE, HANDLE);
    BOOL(WINAPI* queryInformationJobObject)(HANDLE, JOBOBJECTINFOCLASS, LPVOID, DWORD, LPDWORD);
    BOOL(WINAPI* isProcessInJob)(HANDLE, HANDLE, PBOOL);
};

extern JobCalls jobCalls;
