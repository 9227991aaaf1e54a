// The run-mode dispatcher: stops the application, does the work of the mode,
// shows the mode's final message and, after an update, starts the updated
// application and the clean-up stage.
#include "Dispatcher.h"

#include <cpuid.h>

#include "Bounded.h"
#include "Handle.h"
#include "InstallFlow.h"
#include "ProcessStart.h"
#include "ProductRegistry.h"
#include "ProgramFolder.h"
#include "Registry.h"
#include "Report.h"
#include "StopApplication.h"
#include "Uninstaller.h"
#include "Updater.h"

namespace {

void ReportUninstall(int succeeded, int silent, int reportSuccess)
{
    if (silent)
        return;
    if (!succeeded)
        ShowMessage("Uninstall Error", "Unable To Uninstall");
    else if (reportSuccess)
        ShowMessage("QuillMapper 3.0 Uninstall", "Uninstall Complete");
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
void Install(SetupContext& setup)
{
    setup.showExtracting = 1;
    setup.Refresh();
    const InstallRun run = {setup.window, setup.installDir, setup.productVersion.Get(), setup.serverHost.Get(),
                            setup.noCab,  setup.silent,     RefreshProgress};
    RunInstall(run);
    setup.showExtracting = 0;
}

// After the second stage: the updated application, and the clean-up stage
// that deletes the working folder this stage runs from.
void RunUpdateStage2(const SetupContext& setup, Updater& updater)
{
    const char* installDir = setup.targetFile.Get();
    if (updater.RunUpdate(installDir, 1, setup.productVersion.Get(), setup.serverHost.Get()))
        ShowMessage("QuillMapper 3.0 Update", "Update Complete");
    // Without the installation folder there is nothing safe to start.
    if (!installDir)
        return;
    StartApplication(installDir);
    char program[kPathSize];
    StartOptions hidden;
    hidden.useShow = true;
    hidden.show = SW_HIDE;
    if (FormatBounded(program, sizeof(program), "%s\\Setup.exe", installDir))
        StartProgram(program, " [OP]/C", hidden);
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
    if (setup.mode != RunMode::CleanUp)
        StopRunningApplication();
    Uninstaller uninstaller(RefreshProgress);
    Updater updater(RefreshProgress);

    switch (setup.mode) {
    case RunMode::Install:
        if (!HasMmx()) {
            ShowMessage("Installation Error", "No MMX");
            break;
        }
        Install(setup);
        break;
    case RunMode::CleanUp:
        updater.CleanUpWorkFolder();
        break;
    case RunMode::Uninstall:
        ReportUninstall(uninstaller.RunUninstall(nullptr, 0, setup.silent), setup.silent, 0);
        break;
    case RunMode::UninstallStage2:
        ReportUninstall(uninstaller.RunUninstall(setup.targetFile.Get(), 1, setup.silent), setup.silent, 1);
        break;
    case RunMode::Update: {
        // A folder that cannot be named hands the second stage none, and it
        // then touches nothing.
        char folder[kPathSize];
        ProgramFolder(folder);
        updater.RunUpdate(folder, 0, setup.productVersion.Get(), setup.serverHost.Get());
        break;
    }
    case RunMode::UpdateStage2:
        RunUpdateStage2(setup, updater);
        break;
    }
    return 0;
}
