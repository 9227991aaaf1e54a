#include "ProcessStart.h"

#include <utility>

#include "CommandQuoting.h"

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
    if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS | options.creationFlags,
                        nullptr, nullptr, &startup, &process))
        return false;
    KernelHandle processHandle(process.hProcess);
    KernelHandle threadHandle(process.hThread);
    if (started) {
        started->process = std::move(processHandle);
        started->thread = std::move(threadHandle);
    }
    return true;
}

}  // namespace

bool StartProgram(const char* program, const char* arguments, const StartOptions& options, StartedProgram* started)
{
    char commandLine[kStartCommandSize];
    if (!ComposeCommandLine(commandLine, sizeof(commandLine), program, arguments)) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    return StartCommandLine(commandLine, options, started);
}

bool StartStoredCommand(const char* command, const StartOptions& options, StartedProgram* started)
{
    char commandLine[kStartCommandSize];
    if (!QuoteStoredCommand(command, commandLine, sizeof(commandLine))) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    return StartCommandLine(commandLine, options, started);
}
