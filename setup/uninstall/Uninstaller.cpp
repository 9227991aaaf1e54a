// The two stages of the uninstall, the editions found, and the COM server's
// unregistration.
#include "Uninstaller.h"

#include <cstring>

#include "Bounded.h"
#include "Handle.h"
#include "ProcessStart.h"
#include "ProductRegistry.h"
#include "Report.h"
#include "SetupSizes.h"
#include "UninstallFolders.h"
#include "UninstallOwnership.h"
#include "UninstallPathRules.h"

namespace {

constexpr char kTempError[] = "Uninstall Error  1";
constexpr char kCopyError[] = "Uninstall Error 2";
constexpr REGSAM kAccess = KEY_READ | KEY_WRITE;

// A program of the system folder, so that one of the same name in this
// program's folder (the temporary folder) is never started instead.
bool SystemProgram(const char* name, char (&path)[kPathSize])
{
    const UINT length = GetSystemDirectoryA(path, kPathSize);
    return length > 0 && length < kPathSize && FormatBounded(path + length, kPathSize - length, "\\%s", name);
}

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
    const DWORD length = GetTempPathA(kPathSize, temp);
    if (length > 0 && length < kPathSize)
        return true;
    const DWORD error = length ? ERROR_FILENAME_EXCED_RANGE : GetLastError();
    if (error != ERROR_FILE_NOT_FOUND)
        ShowSystemError(kTempError, error);
    return false;
}

// Copies the running program over any earlier copy. A failure is reported,
// except ERROR_FILE_NOT_FOUND; either way no copy is started.
bool CopyProgram(const char* program, const char* copy)
{
    if (CopyFileA(program, copy, FALSE))
        return true;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS)
        return true;
    if (error != ERROR_FILE_NOT_FOUND)
        ShowSystemError(kCopyError, error);
    return false;
}

// The second stage's command line for the program's folder (program cut at
// its last backslash).
bool SecondStageCommand(const char* program, const char* copy, int silent, char (&command)[kPathSize])
{
    char installDir[kPathSize];
    CopyBounded(installDir, program);
    if (char* cut = std::strrchr(installDir, '\\'))
        *cut = '\0';
    switch (ComposeSecondStageCommand(command, sizeof(command), copy, installDir, silent)) {
    case StageCommand::Composed:
        return true;
    case StageCommand::TooLong:
        ShowSystemError(kCopyError, ERROR_FILENAME_EXCED_RANGE);
        return false;
    default:
        ShowSystemError(kCopyError, ERROR_INVALID_NAME);
        return false;
    }
}

}  // namespace

int Uninstaller::RunUninstall(const char* installDir, int secondStage, int silent)
{
    return secondStage ? RemoveInstallation(installDir) : StartSecondStage(silent);
}

// A running program cannot delete its own folder: a copy in the temporary
// folder does the removal.
int Uninstaller::StartSecondStage(int silent)
{
    char program[kPathSize];
    char temp[kPathSize];
    char copy[kPathSize];
    char command[kPathSize];
    // A copy of this program outside its installation removes nothing.
    if (!RunningProgram(program) || !IsInstalledSetupProgram(program) || !TemporaryFolder(temp))
        return 0;
    SetCurrentDirectoryA(temp);
    if (!FormatBounded(copy, sizeof(copy), "%sSetup.exe", temp)) {
        ShowSystemError(kCopyError, ERROR_FILENAME_EXCED_RANGE);
        return 0;
    }
    if (!CopyProgram(program, copy) || !SecondStageCommand(program, copy, silent, command))
        return 0;
    // The copy inherits the temporary folder as its current folder.
    return StartStoredCommand(command) ? 1 : 0;
}

int Uninstaller::RemoveInstallation(const char* installDir)
{
    if (!installDir || !IsRemovableInstallFolder(installDir))
        return 0;
    DetectEditions();
    ReportProgress(progress_);
    const int registryRemoved = RemoveRegistryEntries(installDir);
    ReportProgress(progress_);
    const int shortcutsRemoved = RemoveShortcuts();
    ReportProgress(progress_);
    const int folderRemoved = DeleteInstallFolder(installDir);
    ReportProgress(progress_);
    // Last, once the installation folder is gone.
    UnregisterComServer();
    return registryRemoved && shortcutsRemoved && folderRemoved ? 1 : 0;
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
    // One byte more keeps a value stored without its NUL terminated.
    char server[kPathSize + 1] = {};
    DWORD size = kPathSize;
    if (RegQueryValueExA(key.Get(), nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(server), &size) !=
        ERROR_SUCCESS)
        return 1;
    // A quotation mark in the path would end the quoted argument early and
    // hand regsvr32 the rest as options.
    char regsvr32[kPathSize];
    char arguments[kCommandSize];
    if (!server[0] || std::strchr(server, '"') || !SystemProgram("regsvr32.exe", regsvr32) ||
        !FormatBounded(arguments, sizeof(arguments), " /u /s \"%s\"", server))
        return 1;
    StartProgram(regsvr32, arguments);
    return 1;
}
