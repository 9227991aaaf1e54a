// The desktop shortcut to the product program, and its byte copy in the
// vendor folder of the Programs menu.
#include <shlobj.h>

#include "Bounded.h"
#include "Handle.h"
#include "ProductInstaller.h"
#include "Report.h"
#include "SetupSizes.h"
#include "ShellFolders.h"

namespace {

constexpr char kError[] = "Installation Error";
constexpr char kDescription[] = "Shortcut to QuillMapper";
constexpr char kLinkName[] = "QuillMapper.LNK";

// folder + "\" + name into path; a path that would not fit is reported.
bool ComposeReported(char (&path)[kPathSize], const char* folder, const char* name)
{
    if (FormatBounded(path, sizeof(path), "%s\\%s", folder, name))
        return true;
    ShowSystemError(kError, ERROR_FILENAME_EXCED_RANGE);
    return false;
}

// Saves a shell link to target at linkFile. An unavailable link object is
// passed over silently; failing settings are reported and the link is saved
// all the same.
void SaveLink(const char* linkFile, const char* target)
{
    ComPtr<IShellLinkA> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.OutVoid())))
        return;
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.OutVoid())))
        return;
    if (FAILED(link->SetPath(target)))
        ShowMessage(kError, "SetPath failed!");
    if (FAILED(link->SetDescription(kDescription)))
        ShowMessage(kError, "SetDescription failed!");
    WCHAR widePath[kPathSize];
    if (!MultiByteToWideChar(CP_ACP, 0, linkFile, -1, widePath, kPathSize) || FAILED(file->Save(widePath, TRUE)))
        ShowMessage(kError, "Save failed!");
}

// Creates the "Corvane" folder of the Programs menu and copies the desktop
// link (if one was made) into it.
void CopyToProgramsMenu(const char* desktopLink)
{
    char programs[kPathSize];
    char vendor[kPathSize];
    char copy[kPathSize];
    if (!SpecialFolderPath(CSIDL_PROGRAMS, programs) || !ComposeReported(vendor, programs, "Corvane"))
        return;
    if (!CreateDirectoryA(vendor, nullptr)) {
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS)
            ShowSystemError(kError, error);
    }
    if (desktopLink[0] && ComposeReported(copy, vendor, kLinkName))
        CopyFileA(desktopLink, copy, FALSE);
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
    // COM stays initialised for the rest of the run on this thread.
    CoInitialize(nullptr);
    if (targetFits && SpecialFolderPath(CSIDL_DESKTOP, desktop) && ComposeReported(desktopLink, desktop, kLinkName))
        SaveLink(desktopLink, target);
    CopyToProgramsMenu(desktopLink);
    return 1;
}
