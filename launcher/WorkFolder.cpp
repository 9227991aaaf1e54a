#include "WorkFolder.h"

#include <windows.h>

#include <memory>
#include <new>

#include "Bounded.h"
#include "CabinetExtractor.h"
#include "Handle.h"
#include "LauncherContext.h"
#include "Processes.h"
#include "StopRun.h"

namespace {

constexpr int kDeleteAttempts = 10;
constexpr DWORD kRetryPauseMs = 50;
constexpr int kMaxFolderEntries = 100;
// Sub-folder paths and the extractor's destination (255 characters).
constexpr int kFolderTextSize = 256;

struct FolderEntry {
    char name[MAX_PATH];
    bool isFolder;
};

// Reads at most kMaxFolderEntries entries of folder (without "." and "..").
int ListFolder(const char* folder, FolderEntry* entries)
{
    char pattern[kPathSize];
    if (!FormatBounded(pattern, sizeof(pattern), "%s\\*.*", folder))
        return 0;
    WIN32_FIND_DATAA found;
    FindHandle search(FindFirstFileA(pattern, &found));
    if (!search)
        return 0;
    int count = 0;
    do {
        if (lstrcmpA(found.cFileName, ".") == 0 || lstrcmpA(found.cFileName, "..") == 0)
            continue;
        CopyBounded(entries[count].name, found.cFileName);
        entries[count].isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        ++count;
    } while (count < kMaxFolderEntries && FindNextFileA(search.Get(), &found));
    return count;
}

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
    if (!CreateDirectoryA(context.workFolder, nullptr))
        StopUnlessAlreadyExists();
    // The payload is written by bare file names: they must land here.
    if (!SetCurrentDirectoryA(context.workFolder))
        StopWithSystemError(GetLastError());
}

void ExtractPackage(LauncherContext& context, const char* cabinetName)
{
    SetCurrentDirectoryA(context.workFolder);
    char destination[kFolderTextSize];
    if (!FormatBounded(destination, sizeof(destination), "%s\\", context.workFolder))
        StopWithSystemError(ERROR_FILENAME_EXCED_RANGE);
    if (!ExtractCabinet(cabinetName, destination))
        StopWithMessage("Extraction Error", "Corrupted Cabinet");
}

void RunSetup(LauncherContext& context)
{
    char application[kPathSize];
    if (!FormatBounded(application, sizeof(application), "%s\\Setup.exe", context.workFolder))
        StopWithSystemError(ERROR_FILENAME_EXCED_RANGE);
    if (RunProgramAndWait(application, context.silent ? " [SW]{SILENT}" : "") != ProcessRun::Ended)
        StopWithMessage("Installation Error", "Failed to install QuillMapper");
    RemoveFolderTree(context.workFolder);
}

int RemoveFolderTree(const char* folder)
{
    std::unique_ptr<FolderEntry[]> entries(new (std::nothrow) FolderEntry[kMaxFolderEntries]);
    const int count = entries ? ListFolder(folder, entries.get()) : 0;
    for (int index = 0; index < count; ++index) {
        const FolderEntry& entry = entries[index];
        if (entry.isFolder) {
            char subFolder[kFolderTextSize];
            if (FormatBounded(subFolder, sizeof(subFolder), "%s\\%s", folder, entry.name))
                RemoveFolderTree(subFolder);
        } else if (SetCurrentDirectoryA(folder)) {
            // Bare names are deleted only where they belong.
            DeleteFileRetrying(entry.name);
        }
    }
    // A folder cannot be removed while it is current.
    SetCurrentDirectoryA("c:\\");
    return RemoveDirectoryA(folder);
}

int DeleteFileRetrying(const char* fileName)
{
    BOOL deleted = FALSE;
    for (int attempt = 0; attempt < kDeleteAttempts && !deleted; ++attempt) {
        deleted = DeleteFileA(fileName);
        if (!deleted)
            Sleep(kRetryPauseMs);
    }
    return deleted;
}
