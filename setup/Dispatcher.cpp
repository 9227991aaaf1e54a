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

// The folder of the running program, without the trailing backslash.
void ProgramFolder(char (&folder)[kPathSize])
{
    folder[0] = '\0';
    GetModuleFileNameA(nullptr, folder, kPathSize);
    folder[kPathSize - 1] = '\0';
    if (char* cut = strrchr(folder, '\\'))
        *cut = '\0';
}

// Reads "New QMH Name" from the product's settings key into 600 bytes (one
// more keeps a value stored without its NUL terminated); 0 when absent or
// larger.
int ReadNewQmhName(char (&name)[kCommandSize + 1])
{
    ZeroMemory(name, sizeof(name));
    RegKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kGlobalsKey, 0, KEY_READ, key.Out()) != ERROR_SUCCESS)
        return 0;
    DWORD size = kCommandSize;
    return RegQueryValueExA(key.Get(), kNewQmhNameValue, nullptr, nullptr, reinterpret_cast<BYTE*>(name), &size) ==
           ERROR_SUCCESS;
}

// Starts the updated application, with the file it asked for when it left
// one; a program path or value that does not fit is not started.
void StartApplication(const char* installDir)
{
    char name[kCommandSize + 1];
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
    const InstallRun run = {setup.window, setup.installDir, setup.productVersion, setup.serverHost,
                            setup.noCab,  setup.silent,     RefreshProgress};
    RunInstall(run);
    setup.showExtracting = 0;
}

// After the second stage: the updated application, and the clean-up stage
// that deletes the working folder this stage runs from.
void RunUpdateStage2(const SetupContext& setup, Updater& updater)
{
    const char* installDir = setup.targetFile;
    if (updater.RunUpdate(installDir, 1, setup.productVersion, setup.serverHost))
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
        ReportUninstall(uninstaller.RunUninstall(setup.targetFile, 1, setup.silent), setup.silent, 1);
        break;
    case RunMode::Update: {
        char folder[kPathSize];
        ProgramFolder(folder);
        updater.RunUpdate(folder, 0, setup.productVersion, setup.serverHost);
        break;
    }
    case RunMode::UpdateStage2:
        RunUpdateStage2(setup, updater);
        break;
    }
    return 0;
}
