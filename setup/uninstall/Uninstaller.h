// The worker object of the two uninstall stages: the first hands over to a
// copy of the setup program in the temporary folder, the second removes the
// registry entries, the shortcuts and the folder of an installation.
#pragma once
#include "Progress.h"

class SecondStageHandshake;

// How the run asks for the uninstall.
struct UninstallRun {
    const char* installDir = nullptr;  // second stage: the installation to remove
    int secondStage = 0;
    int silent = 0;
    int quiet = 0;  // handed on by the first stage with silent and the run log
    // Second stage: the first stage waiting for it; null: none waits.
    SecondStageHandshake* handshake = nullptr;
};

// The installation folder's deletion: entries of one folder taken on (later
// ones stay). A file in use gets the installation folder's attempts
// (common/Retry.h).
constexpr int kUninstallEntriesPerFolder = 100;

class Uninstaller {
public:
    // progress repaints the progress window between the steps and after each
    // deleted file; null: nothing is repainted.
    explicit Uninstaller(ProgressCallback progress = nullptr)
        : mainEntryFound(0), proEntryFound(0), handedOver(0), progress_(progress)
    {
    }
    Uninstaller(const Uninstaller&) = delete;
    Uninstaller& operator=(const Uninstaller&) = delete;

    // First stage: copies the running program into the temporary folder,
    // starts the copy as the second stage for the program's own folder with
    // this process's id, the run's switches and log, and waits until the
    // second stage is done (UninstallHandshake.h); handedOver is then 1.
    // Second stage: removes the installation in run.installDir, refusing a
    // folder that is not a plausible installation folder
    // (IsRemovableInstallFolder); with a first stage waiting, everything but
    // the installed Setup.exe, then, once "done" is signalled and the first
    // stage has ended, the rest. Returns the run's exit code: kExitSuccess,
    // kExitUninstallRefused (a copy of the program, a folder refused),
    // kExitUninstallIncomplete (something stayed), the first stage's own
    // failure, or there the second stage's result.
    int RunUninstall(const UninstallRun& run);

    // Sets mainEntryFound and proEntryFound from the uninstall entries present.
    void DetectEditions();
    // Deletes the installation's registry entries in a fixed order, keeping
    // the settings key (less BasicDir and BasicVer) while both editions are
    // installed. Failures are ignored; always 1.
    int RemoveRegistryEntries(const char* installDir);
    // Deletes the desktop and Programs-menu shortcuts and the menu's vendor
    // folder, the user's and the all-users ones, reporting a shortcut that
    // could not be deleted or was in neither place; 0 when one stayed.
    int RemoveShortcuts();
    // Deletes folder with its files and sub-folders through the one
    // folder-tree deletion: at most 100 entries per folder, 50 attempts per
    // file, a sub-folder that stays ends its parent's walk, links removed as
    // links and never followed; keptFile (a name in folder), when given, is
    // left with its folder. 1 when the folder is gone or never existed, or
    // only keptFile stays.
    int DeleteInstallFolder(const char* folder, const char* keptFile = nullptr);
    // Starts "regsvr32 /u /s" for the product's in-process COM server when one
    // is registered, without waiting; always 1.
    int UnregisterComServer();

    int mainEntryFound;
    int proEntryFound;
    // The first stage has started the second, which reports the outcome.
    int handedOver;

private:
    int RunFirstStage(const UninstallRun& run);
    int RemoveInstallation(const UninstallRun& run);
    int RemoveAllButSetup(const char* installDir, bool keepSetup);

    ProgressCallback progress_;
};
