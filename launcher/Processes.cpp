#include "Processes.h"

#include "Handle.h"

ProcessRun RunAndWait(const char* application, char* command)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);  // 68
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(application, command, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                        &startup, &started))
        return ProcessRun::NotStarted;
    KernelHandle process(started.hProcess);
    KernelHandle thread(started.hThread);
    if (WaitForSingleObject(process.Get(), INFINITE) == WAIT_FAILED)
        return ProcessRun::WaitFailed;
    return ProcessRun::Ended;
}
