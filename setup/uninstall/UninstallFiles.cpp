// The files of an installation removed: the two shortcuts with the menu's
// vendor folder, and the installation folder's tree.
#include <shlobj.h>

#include "Bounded.h"
#include "FolderTree.h"
#include "Handle.h"
#include "Report.h"
#include "SetupSizes.h"
#include "ShellFolders.h"
#include "UninstallFolders.h"
#include "Uninstaller.h"

namespace {

constexpr char kShortcutName[] = "QuillMapper.LNK";
// The installation folder's deletion: 50 attempts 50 ms apart per file (a
// closing application may still hold one), read-only files included, the
// first 100 entries of each folder, and a sub-folder that stays ends the walk
// of its parent. The window is repainted after each file.
FolderTreeOptions InstallFolderDeletion(ProgressCallback progress)
{
    return {kUninstallDeleteAttempts, 1, kUninstallRetryPauseMs, kUninstallEntriesPerFolder, true, true, progress};
}

// Deletes folder\QuillMapper.LNK; folder is null when the shell could not
// name it. Returns the error, ERROR_SUCCESS once the shortcut is deleted.
DWORD DeleteShortcutFile(const char* folder)
{
    if (!folder)
        return ERROR_PATH_NOT_FOUND;
    char link[kPathSize];
    if (!FormatBounded(link, sizeof(link), "%s\\%s", folder, kShortcutName))
        return ERROR_FILENAME_EXCED_RANGE;
    return DeleteFileA(link) ? ERROR_SUCCESS : GetLastError();
}

// A shortcut that could not be deleted shows the system's text under
// caption, then what.
void DeleteShortcut(const char* folder, const char* caption, const char* what)
{
    const DWORD error = DeleteShortcutFile(folder);
    if (error == ERROR_SUCCESS || error == ERROR_ALREADY_EXISTS)
        return;
    ShowSystemError(caption, error);
    ShowMessage("Uninstall Error", what);
}

}  // namespace

int Uninstaller::RemoveShortcuts()
{
    // COM stays initialised for the rest of the run, as on the install side.
    CoInitialize(nullptr);
    char desktop[kPathSize];
    DeleteShortcut(SpecialFolderPath(CSIDL_DESKTOP, desktop) ? desktop : nullptr, "Uninstall Error 3", "Link");
    char programs[kPathSize];
    char menu[kPathSize];
    const bool menuKnown = SpecialFolderPath(CSIDL_PROGRAMS, programs) &&
                           FormatBounded(menu, sizeof(menu), "%s\\Corvane", programs);
    DeleteShortcut(menuKnown ? menu : nullptr, "Uninstall Error 4", "Start Link");
    // Fails, and is meant to, while other shortcuts of the vendor are there.
    if (menuKnown)
        RemoveDirectoryA(menu);
    return 1;
}

int Uninstaller::DeleteInstallFolder(const char* folder)
{
    return DeleteFolderTree(folder, InstallFolderDeletion(progress_));
}
