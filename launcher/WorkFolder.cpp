#include "WorkFolder.h"

#include <windows.h>

#include "Bounded.h"
#include "ExitCodes.h"
#include "CabinetExtractor.h"
#include "FolderTree.h"
#include "FreshFolder.h"
#include "LauncherContext.h"
#include "Log.h"
#include "Payload.h"
#include "Processes.h"
#include "StageHandOver.h"
#include "StopRun.h"
#include "WorkFolderPath.h"

namespace {

// The clean-up after the setup program: files still in use get the working
// folder's attempts, and at most 100 entries of each folder are taken on.
constexpr int kCleanUpEntriesPerFolder = 100;

FolderTreeOptions WorkFolderCleanUp()
{
    FolderTreeOptions options;
    options.fileAttempts = kWorkFolderAttempts;
    options.entriesPerFolder = kCleanUpEntriesPerFolder;
    return options;
}

// The extractor's destination (255 characters).
constexpr int kFolderTextSize = 256;

}  // namespace

void CreateWorkFolder(LauncherContext& context)
{
    // Without a temporary path the payload would go to whatever folder is
    // current, whatever the error code says.
    const DWORD pathError = WorkFolderPath(context.workFolder);
    if (pathError != ERROR_SUCCESS)
        StopWithSystemError(pathError);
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

void ExtractPackage(LauncherContext& context, const char* cabinetName, const char* packedLibraryName)
{
    SetCurrentDirectoryA(context.workFolder);
    char destination[kFolderTextSize];
    if (!FormatBounded(destination, sizeof(destination), "%s\\", context.workFolder))
        StopWithSystemError(ERROR_FILENAME_EXCED_RANGE);
    const ExtractionOptions platformLibrary = {nullptr, true};
    Extraction result = ExtractCabinetWith(cabinetName, destination, platformLibrary);
    if (result == Extraction::Unreadable)
        result = ExtractWithPackedLibrary(context, packedLibraryName, cabinetName, destination);
    if (result != Extraction::Done)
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
    return DeleteFolderTree(context.workFolder, WorkFolderCleanUp());
}
