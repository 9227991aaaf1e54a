// The desktop shortcut to the product program, and its byte copy in the
// vendor folder of the Programs menu: the current user's, or as LocalSystem
// the all-users folders. A shortcut that could not be made fails the run
// (kExitRegistrationFailed) but not the steps after it.
#include <shlobj.h>

#include "AlreadyExists.h"
#include "Bounded.h"
#include "ExitCodes.h"
#include "Handle.h"
#include "LocalSystem.h"
#include "Log.h"
#include "ProductInstaller.h"
#include "Report.h"
#include "RunOutcome.h"
#include "SetupSizes.h"
#include "ShellFolders.h"

namespace {

constexpr char kError[] = "Installation Error";
constexpr char kDescription[] = "Shortcut to QuillMapper";
constexpr char kLinkName[] = "QuillMapper.LNK";

void ReportShortcutError(DWORD error)
{
    NoteFailure(kExitRegistrationFailed);
    ShowSystemError(kError, error);
}

void ReportShortcutFailure(const char* text)
{
    NoteFailure(kExitRegistrationFailed);
    ShowMessage(kError, text);
}

// folder + "\" + name into path; a path that would not fit is reported.
bool ComposeReported(char (&path)[kPathSize], const char* folder, const char* name)
{
    if (FormatBounded(path, sizeof(path), "%s\\%s", folder, name))
        return true;
    ReportShortcutError(ERROR_FILENAME_EXCED_RANGE);
    return false;
}

// Saves a shell link to target at linkFile. An unavailable link object is
// passed over silently; failing settings are reported and the link is saved
// all the same.
void SaveLink(const char* linkFile, const char* target)
{
    ComPtr<IShellLinkA> link;
    ComPtr<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.OutVoid())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, file.OutVoid()))) {
        NoteFailure(kExitRegistrationFailed);
        LogText("no shortcut: the shell's link object is not available");
        return;
    }
    if (FAILED(link->SetPath(target)))
        ReportShortcutFailure("SetPath failed!");
    if (FAILED(link->SetDescription(kDescription)))
        ReportShortcutFailure("SetDescription failed!");
    WCHAR widePath[kPathSize];
    if (!MultiByteToWideChar(CP_ACP, 0, linkFile, -1, widePath, kPathSize) || FAILED(file->Save(widePath, TRUE))) {
        ReportShortcutFailure("Save failed!");
        return;
    }
    LogFormat("shortcut saved: %s", linkFile);
}

// Creates the "Corvane" folder of the Programs menu and copies the desktop
// link (if one was made) into it.
void CopyToProgramsMenu(int programsFolder, const char* desktopLink)
{
    char programs[kPathSize];
    char vendor[kPathSize];
    char copy[kPathSize];
    if (!SpecialFolderPath(programsFolder, programs)) {
        NoteFailure(kExitRegistrationFailed);
        LogText("no Programs menu shortcut: the shell names no Programs folder");
        return;
    }
    if (!ComposeReported(vendor, programs, "Corvane"))
        return;
    if (!CreateDirectoryA(vendor, nullptr)) {
        const DWORD error = GetLastError();
        if (!CountsAsSuccess(error))
            ReportShortcutError(error);
    }
    if (!desktopLink[0] || !ComposeReported(copy, vendor, kLinkName))
        return;
    if (CopyFileA(desktopLink, copy, FALSE)) {
        LogFormat("shortcut copied: %s", copy);
        return;
    }
    NoteFailure(kExitRegistrationFailed);
    LogSystemError("Programs menu shortcut not copied", GetLastError());
}

}  // namespace

int ProductInstaller::CreateShortcuts(const char* installDir)
{
    if (!installDir)
        return 0;
    char target[kPathSize];
    char desktop[kPathSize];
    char desktopLink[kPathSize] = "";
    const bool targetFits = ComposeReported(target, installDir, "QuillMapper.exe");
    const ShortcutFolders folders = RunShortcutFolders();
    if (folders.desktop != kUserShortcutFolders.desktop)
        LogText("running as LocalSystem: the shortcuts go to the all-users folders");
    // For the shell link object; the link is released before COM is.
    const ComInitialization com;
    if (targetFits && !SpecialFolderPath(folders.desktop, desktop)) {
        NoteFailure(kExitRegistrationFailed);
        LogText("no desktop shortcut: the shell names no desktop folder");
    } else if (targetFits && ComposeReported(desktopLink, desktop, kLinkName)) {
        SaveLink(desktopLink, target);
    }
    CopyToProgramsMenu(folders.programs, desktopLink);
    return 1;
}
