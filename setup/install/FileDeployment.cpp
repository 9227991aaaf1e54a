// Copying the product's files from the current folder into the installation
// folder, and the fixed order of a deployment.
#include <cstring>

#include "AlreadyExists.h"
#include "Bounded.h"
#include "ExitCodes.h"
#include "Handle.h"
#include "Log.h"
#include "ProductInstaller.h"
#include "Report.h"
#include "Retry.h"
#include "RunOutcome.h"
#include "SetupSizes.h"
#include "SystemFolder.h"
#include "SystemLibrary.h"

namespace {

constexpr char kDirectoryError[] = "Directory Creation Error";
// The design's fixed pause between the copied files and the shortcuts.
constexpr DWORD kAfterCopyPauseMs = 1000;
// Files of the package and of an update that share the working folder with
// the product: never copied, and deleted where an earlier deployment left them.
constexpr const char* kLeftovers[] = {"Cab.zqm",   "QuillMapper.cab", "QMv30.exe",
                                      "QMv30s.exe", "basic.cab",       "Updates.txt"};

bool IsLeftover(const char* name)
{
    for (const char* leftover : kLeftovers)
        if (lstrcmpiA(name, leftover) == 0)
            return true;
    return false;
}

// A deployment step that failed with error: reported, and the run's failure
// (a full disk, or the deployment's own).
void ReportDeploymentError(const char* caption, DWORD error)
{
    NoteFailure(ExitCodeFor(error, kExitDeploymentFailed));
    ShowSystemError(caption, error);
}

// Creates folder; on a real failure shows the system's text and returns 0.
int CreateFolderReported(const char* folder)
{
    if (CreateDirectoryA(folder, nullptr))
        return 1;
    const DWORD error = GetLastError();
    if (CountsAsSuccess(error))
        return 1;
    ReportDeploymentError(kDirectoryError, error);
    return 0;
}

int FolderFound(const char* path)
{
    WIN32_FIND_DATAA found;
    return FindHandle(FindFirstFileA(path, &found)).Valid() ? 1 : 0;
}

// Creates the parent of installDir when missing (one level only), then
// installDir itself.
int CreateInstallFolders(const char* installDir)
{
    // The parent is derived from the last backslash; a bare name has none.
    const char* lastSlash = std::strrchr(installDir, '\\');
    if (!lastSlash) {
        ReportDeploymentError(kDirectoryError, ERROR_INVALID_NAME);
        return 0;
    }
    char parent[kPathSize];
    if (std::strlen(installDir) >= kPathSize ||
        !FormatBounded(parent, sizeof(parent), "%.*s", static_cast<int>(lastSlash - installDir), installDir)) {
        ReportDeploymentError(kDirectoryError, ERROR_FILENAME_EXCED_RANGE);
        return 0;
    }
    if (!FolderFound(parent) && !CreateFolderReported(parent))
        return 0;
    return CreateFolderReported(installDir);
}

// Makes sure the platform finds its cabinet library, copying the package's
// "Cabinet.dll" into the system folder, over one that does not load, when it
// does not.
int EnsureCabinetLibrary()
{
    if (Library(LoadSystemLibrary("CABINET")).Valid())
        return 1;
    const DWORD error = CopyToSystemFolder(kCabinetLibraryFile, ExistingFile::Replace);
    if (error == ERROR_SUCCESS) {
        LogText("the cabinet library was copied into the system folder");
        return 1;
    }
    ReportDeploymentError("File \"Cabinet.dll\" Copy Error", error);
    return 0;
}

// Deletes name in folder when the composed path fits; the result is ignored.
void DeleteInFolder(const char* folder, const char* name)
{
    char path[kPathSize];
    if (FormatBounded(path, sizeof(path), "%s\\%s", folder, name))
        DeleteFileA(path);
}

void ReportCopyError(const char* name, DWORD error)
{
    char caption[kPathSize];
    // Only a name of more than 240 characters leaves no room for the caption
    // around it.
    if (!FormatBounded(caption, sizeof(caption), "File \"%s\" Copy Error", name))
        CopyBounded(caption, "File Copy Error");
    ReportDeploymentError(caption, error);
}

// Copies name (relative to the current folder) into target, retrying while
// it is in use. Reports a failure; 1 on success.
int CopyEntryFile(const char* target, const char* name)
{
    char targetPath[kPathSize];
    if (!FormatBounded(targetPath, sizeof(targetPath), "%s\\%s", target, name)) {
        ReportCopyError(name, ERROR_FILENAME_EXCED_RANGE);
        return 0;
    }
    // The design pauses after the last failed attempt too.
    RetryOptions retry;
    retry.attempts = kInstallFolderAttempts;
    retry.pauseAfterLast = true;
    DWORD error = ERROR_SUCCESS;
    const bool copied = Retry(retry, [&] {
        // As for every copy of a deployment, only exactly 1 is success.
        if (CopyFileA(name, targetPath, FALSE) == 1)
            return Attempt::Done;
        error = GetLastError();
        return Attempt::Again;
    });
    if (copied || CountsAsSuccess(error))
        return 1;
    ReportCopyError(name, error);
    return 0;
}

// Creates the sub-folder name under target and copies its tree; 1 on success.
int CopySubFolder(ProductInstaller& installer, const char* source, const char* target, const char* name)
{
    char subSource[kPathSize];
    char subTarget[kPathSize];
    if (!FormatBounded(subSource, sizeof(subSource), "%s\\%s", source, name) ||
        !FormatBounded(subTarget, sizeof(subTarget), "%s\\%s", target, name)) {
        ReportCopyError(name, ERROR_FILENAME_EXCED_RANGE);
        return 0;
    }
    // A folder that cannot be created shows up as its files' copy errors.
    CreateDirectoryA(subTarget, nullptr);
    return installer.CopyFolderTree(subSource, subTarget);
}

bool IsDotEntry(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

}  // namespace

int ProductInstaller::Deploy(const char* installDir, const char* productVersion, int skipCabinetLibrary)
{
    LogFormat("deploying version %s into %s", productVersion ? productVersion : "(none)",
              installDir ? installDir : "(no folder)");
    ReportProgress(progress_);
    if (!DeployFiles(skipCabinetLibrary, installDir))
        return 0;
    LogText("files copied");
    Sleep(kAfterCopyPauseMs);
    ReportProgress(progress_);
    if (!CreateShortcuts(installDir))
        return 0;
    ReportProgress(progress_);
    if (!RegisterProduct(installDir, productVersion)) {
        NoteFailure(kExitRegistrationFailed);
        return 0;
    }
    LogText("registry entries written");
    ReportProgress(progress_);
    return 1;
}

int ProductInstaller::DeployFiles(int skipCabinetLibrary, const char* installDir)
{
    if (!installDir || !CreateInstallFolders(installDir))
        return 0;
    if (!skipCabinetLibrary && !EnsureCabinetLibrary())
        return 0;
    ReportProgress(progress_);
    DeleteInFolder(installDir, "QuillMapper.exe");
    char source[kPathSize];
    const DWORD length = GetCurrentDirectoryA(sizeof(source), source);
    if (!length || length >= sizeof(source) || !CopyFolderTree(source, installDir)) {
        // Every failure the copy reports is noted on the way.
        NoteFailure(kExitDeploymentFailed);
        return 0;
    }
    SetCurrentDirectoryA(installDir);
    // By full path, so a folder that could not be made current never loses
    // files of the same names.
    for (const char* leftover : kLeftovers)
        DeleteInFolder(installDir, leftover);
    ReportProgress(progress_);
    return 1;
}

int ProductInstaller::CopyFolderTree(const char* source, const char* target)
{
    char pattern[kPathSize];
    WIN32_FIND_DATAA entry;
    if (!FormatBounded(pattern, sizeof(pattern), "%s\\*.*", source))
        return 0;
    FindHandle search(FindFirstFileA(pattern, &entry));
    if (!search)
        return 0;
    int result = 1;
    int handled = 0;
    do {
        // A link in the working folder leads outside it: neither the link
        // nor what it points to belongs to the product.
        if (IsDotEntry(entry.cFileName) || IsLeftover(entry.cFileName) ||
            (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        // A sub-folder's walk has moved the current folder.
        SetCurrentDirectoryA(source);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The walk goes on, but a failed sub-folder fails the whole tree.
            if (!CopySubFolder(*this, source, target, entry.cFileName))
                result = 0;
        } else if (!CopyEntryFile(target, entry.cFileName)) {
            return 0;
        }
        if (++handled == kMaxEntriesPerFolder)
            break;
        ReportProgress(progress_);
    } while (FindNextFileA(search.Get(), &entry));
    return result;
}
