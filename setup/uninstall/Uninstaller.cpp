// The two stages of the uninstall, kept in step (UninstallHandshake.h), the
// editions found, and the COM server's unregistration.
#include "Uninstaller.h"

#include <cstring>

#include "AlreadyExists.h"
#include "Bounded.h"
#include "ExitCodes.h"
#include "Handle.h"
#include "Log.h"
#include "ProcessStart.h"
#include "ProductRegistry.h"
#include "Registry.h"
#include "Report.h"
#include "SetupSizes.h"
#include "SystemFolder.h"
#include "UninstallFolders.h"
#include "UninstallHandshake.h"
#include "UninstallOwnership.h"
#include "UninstallPathRules.h"
#include "WorkFolderPath.h"

namespace {

constexpr char kTempError[] = "Uninstall Error  1";
constexpr char kCopyError[] = "Uninstall Error 2";
constexpr REGSAM kAccess = KEY_READ | KEY_WRITE;

bool RunningProgram(char (&program)[kPathSize])
{
    const DWORD length = GetModuleFileNameA(nullptr, program, kPathSize);
    if (length > 0 && length < kPathSize)
        return true;
    ShowSystemError(kCopyError, length ? ERROR_FILENAME_EXCED_RANGE : GetLastError());
    return false;
}

// The temporary folder, ending in a backslash. A failure is reported, except
// ERROR_FILE_NOT_FOUND, which only ends the stage.
bool TemporaryFolder(char (&temp)[kPathSize])
{
    const DWORD error = TemporaryPath(temp);
    if (error == ERROR_SUCCESS)
        return true;
    if (error != ERROR_FILE_NOT_FOUND)
        ShowSystemError(kTempError, error);
    return false;
}

// Copies the running program over any earlier copy. A failure is reported,
// except ERROR_FILE_NOT_FOUND; either way no copy is started. Returns
// ERROR_SUCCESS or the error.
DWORD CopyProgram(const char* program, const char* copy)
{
    if (CopyFileA(program, copy, FALSE))
        return ERROR_SUCCESS;
    const DWORD error = GetLastError();
    if (CountsAsSuccess(error))
        return ERROR_SUCCESS;
    if (error != ERROR_FILE_NOT_FOUND)
        ShowSystemError(kCopyError, error);
    return error;
}

// The second stage's command line for the program's folder (program cut at
// its last backslash), with this process's id when the stages keep in step.
bool SecondStageCommand(const char* program, const char* copy, const UninstallRun& run, bool inStep,
                        char (&command)[kPathSize])
{
    char installDir[kPathSize];
    CopyBounded(installDir, program);
    if (char* cut = std::strrchr(installDir, '\\'))
        *cut = '\0';
    StageArguments switches;
    switches.silent = run.silent;
    switches.quiet = run.quiet;
    switches.logFile = RunLogPath();
    switch (ComposeSecondStageCommand(command, sizeof(command), copy, installDir, inStep ? GetCurrentProcessId() : 0,
                                      switches)) {
    case StageLine::Composed:
        return true;
    case StageLine::LogDropped:
        LogFormat("the log is not handed on (its path holds \"[\" or the command line would be too long): %s",
                  command);
        return true;
    case StageLine::TooLong:
        ShowSystemError(kCopyError, ERROR_FILENAME_EXCED_RANGE);
        return false;
    default:
        ShowSystemError(kCopyError, ERROR_INVALID_NAME);
        return false;
    }
}

bool UninstallEntryExists()
{
    RegKey entry;
    return RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, entry.Out()) == ERROR_SUCCESS;
}

}  // namespace

int Uninstaller::RunUninstall(const UninstallRun& run)
{
    return run.secondStage ? RemoveInstallation(run) : RunFirstStage(run);
}

// A running program cannot delete its own folder: a copy in the temporary
// folder does the removal, and this stage waits until it is done.
int Uninstaller::RunFirstStage(const UninstallRun& run)
{
    handedOver = 0;
    char program[kPathSize];
    char temp[kPathSize];
    char copy[kPathSize];
    char command[kPathSize];
    if (!RunningProgram(program))
        return kExitFatal;
    // A copy of this program outside its installation removes nothing.
    if (!IsInstalledSetupProgram(program)) {
        LogFormat("refused: %s is not the setup program of the installation", program);
        return kExitUninstallRefused;
    }
    if (!TemporaryFolder(temp))
        return kExitFatal;
    SetCurrentDirectoryA(temp);
    if (!FormatBounded(copy, sizeof(copy), "%sSetup.exe", temp)) {
        ShowSystemError(kCopyError, ERROR_FILENAME_EXCED_RANGE);
        return kExitFatal;
    }
    const DWORD copyError = CopyProgram(program, copy);
    if (copyError != ERROR_SUCCESS)
        return ExitCodeFor(copyError, kExitFatal);
    // Made before the second stage starts, so that it finds them.
    FirstStageHandshake handshake;
    StartedProgram second;
    if (!SecondStageCommand(program, copy, run, handshake.Ready(), command) ||
        !StartStoredCommand(command, StartOptions(), &second))
        return kExitFatal;
    // The copy inherits the temporary folder as its current folder.
    handedOver = 1;
    return handshake.Ready() ? handshake.WaitForSecondStage(second.process.Get()) : kExitSuccess;
}

int Uninstaller::RemoveInstallation(const UninstallRun& run)
{
    SecondStageHandshake* inStep = run.handshake && run.handshake->Active() ? run.handshake : nullptr;
    if (!run.installDir || !IsRemovableInstallFolder(run.installDir)) {
        LogFormat("refused to remove %s: not an installation folder", run.installDir ? run.installDir : "(none)");
        if (inStep)
            inStep->SignalDone(kExitUninstallRefused);
        return kExitUninstallRefused;
    }
    LogFormat("removing the installation in %s", run.installDir);
    int result = RemoveAllButSetup(run.installDir, inStep != nullptr);
    if (!inStep)
        return result;
    // The installed Setup.exe is the first stage's program: it goes once
    // that stage has ended with the result.
    inStep->SignalDone(result);
    inStep->WaitForFirstStageEnd();
    if (!DeleteInstallFolder(run.installDir)) {
        LogFormat("the installation folder stays: %s", run.installDir);
        result = kExitUninstallIncomplete;
    } else {
        LogText("installation folder removed");
    }
    return result;
}

// The registry entries, the shortcuts, the installation folder (but its
// Setup.exe with keepSetup) and the COM server; kExitSuccess, or
// kExitUninstallIncomplete when the uninstall entry, a shortcut or a file
// stayed.
int Uninstaller::RemoveAllButSetup(const char* installDir, bool keepSetup)
{
    DetectEditions();
    ReportProgress(progress_);
    RemoveRegistryEntries(installDir);
    const bool entryGone = !UninstallEntryExists();
    LogText(entryGone ? "registry entries removed" : "the uninstall entry stays");
    ReportProgress(progress_);
    const int shortcutsRemoved = RemoveShortcuts();
    LogText(shortcutsRemoved ? "shortcuts removed" : "a shortcut stays");
    ReportProgress(progress_);
    const int folderRemoved = DeleteInstallFolder(installDir, keepSetup ? "Setup.exe" : nullptr);
    LogText(folderRemoved ? (keepSetup ? "installation files removed but Setup.exe" : "installation folder removed")
                          : "installation files stay");
    ReportProgress(progress_);
    // Last, once the installation's files are gone.
    UnregisterComServer();
    return entryGone && shortcutsRemoved && folderRemoved ? kExitSuccess : kExitUninstallIncomplete;
}

void Uninstaller::DetectEditions()
{
    mainEntryFound = 0;
    proEntryFound = 0;
    RegKey machine;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, nullptr, 0, kAccess, machine.Out()) != ERROR_SUCCESS)
        return;
    RegKey pro;
    if (RegOpenKeyExA(machine.Get(), kProUninstallKey, 0, kAccess, pro.Out()) == ERROR_SUCCESS)
        proEntryFound = 1;
    RegKey mainEdition;
    if (RegOpenKeyExA(machine.Get(), kUninstallKey, 0, kAccess, mainEdition.Out()) == ERROR_SUCCESS)
        mainEntryFound = 1;
}

int Uninstaller::UnregisterComServer()
{
    RegKey key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, kComServerKey, 0, KEY_READ, key.Out()) != ERROR_SUCCESS)
        return 1;
    char server[kPathSize];
    if (!ReadRegistryText(key.Get(), nullptr, server))
        return 1;
    // A quotation mark in the path would end the quoted argument early and
    // hand regsvr32 the rest as options.
    char regsvr32[kPathSize];
    char arguments[kCommandSize];
    // The system folder's: one of that name in this program's folder (the
    // temporary folder) is never started instead.
    if (!server[0] || std::strchr(server, '"') || SystemFilePath("regsvr32.exe", regsvr32) != ERROR_SUCCESS ||
        !FormatBounded(arguments, sizeof(arguments), " /u /s \"%s\"", server))
        return 1;
    StartProgram(regsvr32, arguments);
    return 1;
}
