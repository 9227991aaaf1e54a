#include "WorkFolder.h"

#include <windows.h>

#include "Bounded.h"
#include "ExitCodes.h"
#include "CabinetExtractor.h"
#include "FolderTree.h"
#include "FreshFolder.h"
#include "LauncherContext.h"
#include "Log.h"
#include "Processes.h"
#include "StageHandOver.h"
#include "StopRun.h"

namespace {

// The clean-up after the setup program: files still in use get 10 attempts
// 50 ms apart, and at most 100 entries of each folder are taken on.
constexpr int kLauncherDeleteAttempts = 10;
constexpr unsigned kLauncherRetryPauseMs = 50;
constexpr int kLauncherEntriesPerFolder = 100;
constexpr FolderTreeOptions kWorkFolderCleanUp = {
    kLauncherDeleteAttempts, 1, kLauncherRetryPauseMs, kLauncherEntriesPerFolder, false, false, nullptr,
};
// The extractor's destination (255 characters).
constexpr int kFolderTextSize = 256;

}  // namespace

void CreateWorkFolder(LauncherContext& context)
{
    char tempPath[kPathSize];
    const DWORD length = GetTempPathA(kPathSize, tempPath);
    // Without a temporary path the payload would go to whatever folder is
    // current, whatever the error code says.
    if (length == 0)
        StopWithSystemError(GetLastError());
    if (length >= kPathSize ||
        !FormatBounded(context.workFolder, sizeof(context.workFolder), "%sQMInst", tempPath))
        StopWithSystemError(ERROR_FILENAME_EXCED_RANGE);
    // Only a folder this run made itself: whatever another program left in
    // the temporary folder would otherwise be installed or loaded.
    const DWORD error = MakeFreshFolder(context.workFolder);
    if (error != ERROR_SUCCESS)
        StopWithSystemError(error);
    // The payload is written by bare file names: they must land here.
    if (!SetCurrentDirectoryA(context.workFolder))
        StopWithSystemError(GetLastError());
    LogFormat("working folder %s made", context.workFolder);
}

void ExtractPackage(LauncherContext& context, const char* cabinetName)
{
    SetCurrentDirectoryA(context.workFolder);
    char destination[kFolderTextSize];
    if (!FormatBounded(destination, sizeof(destination), "%s\\", context.workFolder))
        StopWithSystemError(ERROR_FILENAME_EXCED_RANGE);
    if (!ExtractCabinet(cabinetName, destination))
        StopWithMessage(kExitPayloadFailed, "Extraction Error", "Corrupted Cabinet");
    LogFormat("extracted %s", cabinetName);
}

int RunSetup(LauncherContext& context)
{
    char application[kPathSize];
    if (!FormatBounded(application, sizeof(application), "%s\\Setup.exe", context.workFolder))
        StopWithSystemError(ERROR_FILENAME_EXCED_RANGE);
    char arguments[kCommandSize] = {};
    StageArguments handed;
    handed.silent = context.silent;
    handed.quiet = context.quiet;
    HandOverArguments(arguments, sizeof(arguments), kSetupArgumentsLimit, handed);
    DWORD exitCode = kExitFatal;
    if (RunProgramAndWait(application, arguments, &exitCode) != ProcessRun::Ended)
        StopWithMessage(kExitFatal, "Installation Error", "Failed to install QuillMapper");
    LogText(RemoveWorkFolder(context) ? "working folder deleted" : "working folder not deleted");
    return static_cast<int>(exitCode);
}

int RemoveWorkFolder(const LauncherContext& context)
{
    return DeleteFolderTree(context.workFolder, kWorkFolderCleanUp);
}
