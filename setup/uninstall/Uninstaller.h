// The worker object of the two uninstall stages: the first hands over to a
// copy of the setup program in the temporary folder, the second removes the
// registry entries, the shortcuts and the folder of an installation.
#pragma once
#include "Progress.h"

// The installation folder's deletion: attempts per file and the pause after
// each failed one; entries of one folder taken on (later ones stay).
constexpr int kUninstallDeleteAttempts = 50;
constexpr unsigned kUninstallRetryPauseMs = 50;
constexpr int kUninstallEntriesPerFolder = 100;

class Uninstaller {
public:
    // progress repaints the progress window between the steps and after each
    // deleted file; null: nothing is repainted.
    explicit Uninstaller(ProgressCallback progress = nullptr)
        : mainEntryFound(0), proEntryFound(0), progress_(progress)
    {
    }
    Uninstaller(const Uninstaller&) = delete;
    Uninstaller& operator=(const Uninstaller&) = delete;

    // First stage (installDir is not used): copies the running program into
    // the temporary folder and starts the copy as the second stage for the
    // program's own folder. Second stage: removes the installation in
    // installDir, refusing a folder that is not a plausible installation
    // folder (IsRemovableInstallFolder). 1 on success.
    int RunUninstall(const char* installDir, int secondStage, int silent);

    // Sets mainEntryFound and proEntryFound from the uninstall entries present.
    void DetectEditions();
    // Deletes the installation's registry entries in a fixed order, keeping
    // the settings key (less BasicDir and BasicVer) while both editions are
    // installed. Failures are ignored; always 1.
    int RemoveRegistryEntries(const char* installDir);
    // Deletes the desktop and Programs-menu shortcuts and the menu's vendor
    // folder, reporting a shortcut that could not be deleted; always 1.
    int RemoveShortcuts();
    // Deletes folder with its files and sub-folders through the one
    // folder-tree deletion: at most 100 entries per folder, 50 attempts per
    // file, a sub-folder that stays ends its parent's walk, links removed as
    // links and never followed. 1 when the folder is gone or never existed.
    int DeleteInstallFolder(const char* folder);
    // Starts "regsvr32 /u /s" for the product's in-process COM server when one
    // is registered, without waiting; always 1.
    int UnregisterComServer();

    int mainEntryFound;
    int proEntryFound;

private:
    int StartSecondStage(int silent);
    int RemoveInstallation(const char* installDir);

    ProgressCallback progress_;
};
