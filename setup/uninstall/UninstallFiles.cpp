// The files of an installation removed: the two shortcuts with the menu's
// vendor folder (the user's and the all-users ones), and the installation
// folder's tree.
#include <shlobj.h>

#include "AlreadyExists.h"
#include "Bounded.h"
#include "FolderTree.h"
#include "Handle.h"
#include "LocalSystem.h"
#include "Log.h"
#include "Report.h"
#include "SetupSizes.h"
#include "ShellFolders.h"
#include "UninstallFolders.h"
#include "Uninstaller.h"

namespace {

constexpr char kShortcutName[] = "QuillMapper.LNK";
constexpr char kMenuFolder[] = "Corvane";
// The installation folder's deletion: 50 attempts 50 ms apart per file (a
// closing application may still hold one), read-only files included, the
// first 100 entries of each folder, and a sub-folder that stays ends the walk
// of its parent. The window is repainted after each file.
FolderTreeOptions InstallFolderDeletion(ProgressCallback progress)
{
    FolderTreeOptions options;
    options.fileAttempts = kInstallFolderAttempts;
    options.entriesPerFolder = kUninstallEntriesPerFolder;
    options.stopAtStuckFolder = true;
    options.clearReadOnly = true;
    options.afterFile = progress;
    return options;
}

// What became of the shortcut in one folder.
struct ShortcutDeletion {
    bool deleted;  // it was there and is gone
    DWORD error;   // why not; a missing shortcut (or folder) is not one that stayed
    bool Stayed() const
    {
        return !deleted && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
    }
};

// Deletes QuillMapper.LNK in the shell folder csidl, or in its sub-folder
// when one is named.
ShortcutDeletion DeleteShortcutIn(int csidl, const char* subFolder)
{
    char folder[kPathSize];
    char link[kPathSize];
    if (!SpecialFolderPath(csidl, folder))
        return {false, ERROR_PATH_NOT_FOUND};
    const bool composed = subFolder
                              ? FormatBounded(link, sizeof(link), "%s\\%s\\%s", folder, subFolder, kShortcutName)
                              : FormatBounded(link, sizeof(link), "%s\\%s", folder, kShortcutName);
    if (!composed)
        return {false, ERROR_FILENAME_EXCED_RANGE};
    if (DeleteFileA(link) || CountsAsSuccess(GetLastError())) {
        LogFormat("shortcut deleted: %s", link);
        return {true, ERROR_SUCCESS};
    }
    return {false, GetLastError()};
}

// One shortcut, deleted from the run's own folder and from the other
// account's (the all-users folders, or the user's as LocalSystem), as an
// installation run by a service or by a user may have made either. One that
// stayed, or that was in neither folder, shows the system's text under
// caption, then what. Returns 0 when it stayed.
int DeleteShortcut(int ownCsidl, int otherCsidl, const char* subFolder, const char* caption, const char* what)
{
    const ShortcutDeletion own = DeleteShortcutIn(ownCsidl, subFolder);
    const ShortcutDeletion other = DeleteShortcutIn(otherCsidl, subFolder);
    const bool stayed = own.Stayed() || other.Stayed();
    if (!stayed && (own.deleted || other.deleted))
        return 1;
    ShowSystemError(caption, own.Stayed() || !other.Stayed() ? own.error : other.error);
    ShowMessage("Uninstall Error", what);
    return stayed ? 0 : 1;
}

// Removes the vendor's folder of a Programs menu; fails, and is meant to,
// while other shortcuts of the vendor are there.
void RemoveMenuFolder(int csidl)
{
    char programs[kPathSize];
    char menu[kPathSize];
    if (SpecialFolderPath(csidl, programs) && FormatBounded(menu, sizeof(menu), "%s\\%s", programs, kMenuFolder))
        RemoveDirectoryA(menu);
}

}  // namespace

int Uninstaller::RemoveShortcuts()
{
    // COM for the shell's folders while the shortcuts go, as on the install
    // side.
    const ComInitialization com;
    const ShortcutFolders own = RunShortcutFolders();
    const ShortcutFolders other =
        own.desktop == kUserShortcutFolders.desktop ? kAllUsersShortcutFolders : kUserShortcutFolders;
    const int desktopGone = DeleteShortcut(own.desktop, other.desktop, nullptr, "Uninstall Error 3", "Link");
    const int menuGone = DeleteShortcut(own.programs, other.programs, kMenuFolder, "Uninstall Error 4", "Start Link");
    RemoveMenuFolder(own.programs);
    RemoveMenuFolder(other.programs);
    return desktopGone && menuGone ? 1 : 0;
}

int Uninstaller::DeleteInstallFolder(const char* folder, const char* keptFile)
{
    FolderTreeOptions options = InstallFolderDeletion(progress_);
    options.keptFile = keptFile;
    return DeleteFolderTree(folder, options);
}
