#include "Processes.h"

#include "Handle.h"
#include "Log.h"
#include "ProcessStart.h"
#include "SystemLibrary.h"

namespace {

constexpr DWORD kJobPollMs = 50;
constexpr DWORD kFolderGoneLimitMs = 60000;
constexpr DWORD kFolderPollMs = 100;

template <typename Entry>
Entry KernelFunction(const char* name)
{
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel ? LibraryEntry<Entry>(kernel, name) : nullptr;
}

JobCalls KernelJobCalls()
{
    JobCalls calls;
    calls.createJobObject = KernelFunction<decltype(calls.createJobObject)>("CreateJobObjectA");
    calls.assignProcessToJobObject = KernelFunction<decltype(calls.assignProcessToJobObject)>("AssignProcessToJobObject");
    calls.queryInformationJobObject =
        KernelFunction<decltype(calls.queryInformationJobObject)>("QueryInformationJobObject");
    calls.isProcessInJob = KernelFunction<decltype(calls.isProcessInJob)>("IsProcessInJob");
    return calls;
}

// Waits for the started program; its exit code is logged and, when asked
// for, handed back.
ProcessRun WaitForProcess(const StartedProgram& started, DWORD* exitCode = nullptr)
{
    if (WaitForSingleObject(started.process.Get(), INFINITE) == WAIT_FAILED) {
        LogSystemError("wait failed", GetLastError());
        return ProcessRun::WaitFailed;
    }
    const DWORD code = EndedProgramCode(started);
    if (exitCode)
        *exitCode = code;
    return ProcessRun::Ended;
}

// A launcher that itself runs in a job (a deployment tool's, a console's) has
// its uninstall leave that job where the job allows it, so that the uninstall
// can join a job of its own on systems without nested jobs.
DWORD BreakawayFlag()
{
    BOOL inJob = FALSE;
    if (!jobCalls.isProcessInJob || !jobCalls.queryInformationJobObject ||
        !jobCalls.isProcessInJob(GetCurrentProcess(), nullptr, &inJob) || !inJob)
        return 0;
    JOBOBJECT_BASIC_LIMIT_INFORMATION limits = {};
    if (!jobCalls.queryInformationJobObject(nullptr, JobObjectBasicLimitInformation, &limits, sizeof(limits),
                                            nullptr))
        return 0;
    return (limits.LimitFlags & JOB_OBJECT_LIMIT_BREAKAWAY_OK) ? CREATE_BREAKAWAY_FROM_JOB : 0;
}

// Waits for the first process, then until the job's accounting shows no
// active process. False when the job cannot be asked.
bool WaitForJob(HANDLE job, const StartedProgram& started, ProcessRun* run)
{
    *run = WaitForProcess(started);
    if (*run != ProcessRun::Ended)
        return true;
    for (;;) {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting = {};
        if (!jobCalls.queryInformationJobObject ||
            !jobCalls.queryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                                sizeof(accounting), nullptr))
            return false;
        if (accounting.ActiveProcesses == 0)
            return true;
        Sleep(kJobPollMs);
    }
}

// The uninstall starts from the installed folder; the launcher then leaves
// it, since a folder that is some process's current folder cannot be removed.
void LeaveFolder(const char* folder)
{
    if (folder && folder[0])
        SetCurrentDirectoryA("c:\\");
}

// Without a job: the started process, then (bounded) the installed folder,
// which the uninstall's last stage deletes.
void WaitUntilFolderGone(const char* folder)
{
    if (!folder || !folder[0])
        return;
    const DWORD start = GetTickCount();
    while (GetFileAttributesA(folder) != INVALID_FILE_ATTRIBUTES && GetTickCount() - start < kFolderGoneLimitMs)
        Sleep(kFolderPollMs);
}

// The wait where no job holds the process: the process, then the folder.
ProcessRun WaitForProcessAndFolder(const StartedProgram& started, const char* folderGone)
{
    const ProcessRun run = WaitForProcess(started);
    if (run == ProcessRun::Ended)
        WaitUntilFolderGone(folderGone);
    return run;
}

ProcessRun RunWithoutJob(const char* command, const char* folderGone)
{
    StartedProgram started;
    if (!StartStoredCommand(command, StartOptions(), &started))
        return ProcessRun::NotStarted;
    LeaveFolder(folderGone);
    return WaitForProcessAndFolder(started, folderGone);
}

}  // namespace

JobCalls jobCalls = KernelJobCalls();

ProcessRun RunProgramAndWait(const char* program, const char* arguments, DWORD* exitCode)
{
    StartedProgram started;
    if (!StartProgram(program, arguments, StartOptions(), &started))
        return ProcessRun::NotStarted;
    return WaitForProcess(started, exitCode);
}

ProcessRun RunCommandAndWait(const char* command)
{
    StartedProgram started;
    if (!StartStoredCommand(command, StartOptions(), &started))
        return ProcessRun::NotStarted;
    return WaitForProcess(started);
}

ProcessRun RunCommandAndWaitForAll(const char* command, const char* folderGone)
{
    KernelHandle job(jobCalls.createJobObject && jobCalls.assignProcessToJobObject
                         ? jobCalls.createJobObject(nullptr, nullptr)
                         : nullptr);
    if (!job)
        return RunWithoutJob(command, folderGone);
    // Suspended until it has joined the job, so that nothing it starts can
    // escape the wait.
    StartOptions options;
    options.creationFlags = CREATE_SUSPENDED | BreakawayFlag();
    StartedProgram started;
    if (!StartStoredCommand(command, options, &started))
        return ProcessRun::NotStarted;
    const bool joined = jobCalls.assignProcessToJobObject(job.Get(), started.process.Get()) != 0;
    ResumeThread(started.thread.Get());
    LeaveFolder(folderGone);
    ProcessRun run = ProcessRun::Ended;
    if (joined && WaitForJob(job.Get(), started, &run))
        return run;
    return WaitForProcessAndFolder(started, folderGone);
}
