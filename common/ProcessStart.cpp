/*
 * Starts programs through one shared routine, StartCommandLine. StartProgram composes the command
 * line from a program and its arguments, and StartStoredCommand quotes a stored one. Each fills a
 * local buffer, then StartCommandLine calls CreateProcessA, logs the result and hands the handles
 * over. EndedProgramCode reads the exit code back once the process has ended.
 */
#include "ProcessStart.h"

#include <utility>

#include "CommandQuoting.h"
#include "ExitCodes.h"
#include "Log.h"

namespace {

bool StartCommandLine(char* commandLine, const StartOptions& options, StartedProgram* started)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    if (options.useShow) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = options.show;
    }
    PROCESS_INFORMATION process = {};
    // CreateProcessA needs a writable command line, hence the local buffers in the callers.
    if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS | options.creationFlags,
                        nullptr, nullptr, &startup, &process)) {
        LogFormat("could not start: %s", commandLine);
        // LogFormat restores the last error, so GetLastError here still gives CreateProcessA's
        // code.
        LogSystemError("start failed", GetLastError());
        return false;
    }
    LogFormat("started process %lu: %s", process.dwProcessId, commandLine);
    KernelHandle processHandle(process.hProcess);
    KernelHandle threadHandle(process.hThread);
    // With no started, the handles are left to the local holders.
    if (started) {
        started->process = std::move(processHandle);
        started->thread = std::move(threadHandle);
        started->processId = process.dwProcessId;
    }
    return true;
}

}  // namespace

bool StartProgram(const char* program, const char* arguments, const StartOptions& options, StartedProgram* started)
{
    char commandLine[kStartCommandSize];
    if (!ComposeCommandLine(commandLine, sizeof(commandLine), program, arguments)) {
        // Program and arguments are logged back to back, since arguments carry their own leading
        // blank.
        LogFormat("not started, the command line would not fit: %s%s", program, arguments);
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    return StartCommandLine(commandLine, options, started);
}

bool StartStoredCommand(const char* command, const StartOptions& options, StartedProgram* started)
{
    char commandLine[kStartCommandSize];
    if (!QuoteStoredCommand(command, commandLine, sizeof(commandLine))) {
        LogFormat("not started, the command line would not fit: %s", command);
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    return StartCommandLine(commandLine, options, started);
}

DWORD EndedProgramCode(const StartedProgram& started)
{
    DWORD code = kExitFatal;
    // Call this only after the process has ended: while it runs the code read is STILL_ACTIVE, not
    // an exit code.
    if (!GetExitCodeProcess(started.process.Get(), &code)) {
        LogSystemError("exit code not known", GetLastError());
        return kExitFatal;
    }
    LogFormat("process %lu ended with exit code %lu", started.processId, code);
    return code;
}
