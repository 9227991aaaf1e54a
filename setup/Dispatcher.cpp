// The run-mode dispatcher: stops the application, does the work of the mode,
// shows the mode's final message and, after an update, starts the updated
// application and the clean-up stage. Each mode ends with its exit code.
#include "Dispatcher.h"

#include <cpuid.h>

#include "Bounded.h"
#include "ExitCodes.h"
#include "Handle.h"
#include "InstallFlow.h"
#include "Log.h"
#include "ProcessStart.h"
#include "ProductRegistry.h"
#include "ProgramFolder.h"
#include "Registry.h"
#include "Report.h"
#include "RunOutcome.h"
#include "StageHandOver.h"
#include "StopApplication.h"
#include "UninstallHandshake.h"
#include "Uninstaller.h"
#include "Updater.h"

namespace {

const char* ModeName(RunMode mode)
{
    static const char* const kNames[] = {"install", "clean-up", "uninstall, first stage", "uninstall, second stage",
                                         "update, first stage", "update, second stage"};
    const int index = static_cast<int>(mode);
    return index >= 0 && index < 6 ? kNames[index] : "none";
}

// The uninstall's final box; with {SILENT} it goes to the log only.
void ReportUninstall(int exitCode, int silent, bool reportSuccess)
{
    if (exitCode == kExitSuccess && !reportSuccess)
        return;
    const char* caption = exitCode == kExitSuccess ? "QuillMapper 3.0 Uninstall" : "Uninstall Error";
    const char* text = exitCode == kExitSuccess ? "Uninstall Complete" : "Unable To Uninstall";
    if (silent)
        SkipMessage(caption, text);
    else
        ShowMessage(caption, text);
}

// Reads "New QMH Name" from the product's settings key (a text of up to 599
// characters); false when absent or longer.
bool ReadNewQmhName(char (&name)[kCommandSize])
{
    RegKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kGlobalsKey, 0, KEY_READ, key.Out()) != ERROR_SUCCESS)
        return false;
    return ReadRegistryText(key.Get(), kNewQmhNameValue, name);
}

// Starts the updated application, with the file it asked for when it left
// one; a program path or value that does not fit is not started.
void StartApplication(const char* installDir)
{
    char name[kCommandSize];
    char program[kPathSize];
    char argument[kCommandSize];
    if (!FormatBounded(program, sizeof(program), "%s\\QuillMapper.exe", installDir))
        return;
    StartOptions shown;
    shown.useShow = true;
    shown.show = SW_SHOW;
    if (!ReadNewQmhName(name)) {
        StartProgram(program, "", shown);
        return;
    }
    // The whole command line, the quoted program path included, stays within
    // its 600 characters: a cut file name would name another file.
    const size_t room = sizeof(argument) - (lstrlenA(program) + 2);
    if (FormatBounded(argument, room, " \"%s\"", name))
        StartProgram(program, argument);
}

// The install mode, with the window showing "Extracting Files..." for as long
// as it runs.
int Install(SetupContext& setup)
{
    if (!HasMmx()) {
        ShowMessage("Installation Error", "No MMX");
        return kExitUnsupportedPlatform;
    }
    setup.showExtracting = 1;
    setup.Refresh();
    const InstallRun run = {setup.window,         setup.installDir, setup.productVersion.Get(),
                            setup.serverHost.Get(), setup.noCab,      setup.silent,
                            setup.quiet,          RefreshProgress};
    const int exitCode = RunInstall(run);
    setup.showExtracting = 0;
    return exitCode;
}

// Once the first stage has handed over, the second reports the outcome,
// after this stage has ended.
int UninstallFirstStage(const SetupContext& setup, Uninstaller& uninstaller)
{
    UninstallRun run;
    run.silent = setup.silent;
    run.quiet = setup.quiet;
    const int exitCode = uninstaller.RunUninstall(run);
    if (!uninstaller.handedOver)
        ReportUninstall(exitCode, setup.silent, false);
    return exitCode;
}

int UninstallSecondStage(const SetupContext& setup, Uninstaller& uninstaller, SecondStageHandshake& handshake)
{
    UninstallRun run;
    run.installDir = setup.targetFile.Get();
    run.secondStage = 1;
    run.silent = setup.silent;
    run.quiet = setup.quiet;
    run.handshake = &handshake;
    const int exitCode = uninstaller.RunUninstall(run);
    ReportUninstall(exitCode, setup.silent, true);
    return exitCode;
}

int UpdateFirstStage(const SetupContext& setup, Updater& updater)
{
    // A folder that cannot be named hands the second stage none, and it then
    // touches nothing.
    char folder[kPathSize];
    ProgramFolder(folder);
    return updater.RunUpdate(folder, 0, setup.productVersion.Get(), setup.serverHost.Get())
               ? kExitSuccess
               : NotedFailure(kExitFatal);
}

// The clean-up stage, hidden, with this run's switches and log.
void StartCleanUp(const SetupContext& setup, const char* installDir)
{
    char program[kPathSize];
    char arguments[kCommandSize] = "";
    StageArguments handed;
    handed.option = "/C";
    handed.silent = setup.silent;
    handed.quiet = setup.quiet;
    StartOptions hidden;
    hidden.useShow = true;
    hidden.show = SW_HIDE;
    if (FormatBounded(program, sizeof(program), "%s\\Setup.exe", installDir) &&
        HandOverArguments(arguments, sizeof(arguments), kSetupArgumentsLimit, handed) != StageLine::TooLong)
        StartProgram(program, arguments, hidden);
}

// After the second stage: the updated application, and the clean-up stage
// that deletes the working folder this stage runs from.
int UpdateSecondStage(const SetupContext& setup, Updater& updater)
{
    const char* installDir = setup.targetFile.Get();
    const bool updated = updater.RunUpdate(installDir, 1, setup.productVersion.Get(), setup.serverHost.Get()) != 0;
    if (updated)
        ShowMessage("QuillMapper 3.0 Update", "Update Complete");
    const int exitCode = updated ? NotedFailure(kExitSuccess) : NotedFailure(kExitFatal);
    // Without the installation folder there is nothing safe to start.
    if (!installDir)
        return exitCode;
    StartApplication(installDir);
    StartCleanUp(setup, installDir);
    return exitCode;
}

}  // namespace

int HasMmx()
{
    // The processor has CPUID when the ID flag (bit 21) of EFLAGS can be
    // flipped.
    unsigned flipped, original;
    __asm__("pushfl\n\t"
            "pushfl\n\t"
            "popl %0\n\t"
            "movl %0, %1\n\t"
            "xorl %2, %0\n\t"
            "pushl %0\n\t"
            "popfl\n\t"
            "pushfl\n\t"
            "popl %0\n\t"
            "popfl"
            : "=&r"(flipped), "=&r"(original)
            : "i"(0x00200000));
    if (((flipped ^ original) & 0x00200000) == 0)
        return 0;
    // Function 1 is asked directly, whatever the highest function the
    // processor reports: its EDX bit 23 is the MMX feature flag.
    unsigned eax, ebx, ecx, edx;
    __cpuid(1, eax, ebx, ecx, edx);
    return (edx & bit_MMX) ? 1 : 0;
}

int Run(SetupContext& setup)
{
    LogFormat("Setup %s: %s", setup.productVersion ? setup.productVersion.Get() : "(no version)",
              ModeName(setup.mode));
    // The uninstall's first stage waits for this one to say, at once, that it
    // started (and holds its boxes until it is done).
    SecondStageHandshake handshake(setup.mode == RunMode::UninstallStage2 ? setup.firstStageId : 0);
    if (setup.mode != RunMode::CleanUp)
        StopRunningApplication();
    Uninstaller uninstaller(RefreshProgress);
    Updater updater(RefreshProgress);
    updater.quiet = setup.quiet;

    switch (setup.mode) {
    case RunMode::Install:
        return Install(setup);
    case RunMode::CleanUp:
        updater.CleanUpWorkFolder();
        return kExitSuccess;
    case RunMode::Uninstall:
        return UninstallFirstStage(setup, uninstaller);
    case RunMode::UninstallStage2:
        return UninstallSecondStage(setup, uninstaller, handshake);
    case RunMode::Update:
        return UpdateFirstStage(setup, updater);
    case RunMode::UpdateStage2:
        return UpdateSecondStage(setup, updater);
    }
    return kExitSuccess;
}
