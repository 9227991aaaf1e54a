// The three update stages: download and unpack the update (first stage),
// deploy it over the installation (second stage, run by the new setup
// program), and delete the working folder (clean-up).
#include <cstdio>
#include <cstring>

#include "Bounded.h"
#include "CabinetExtractor.h"
#include "DirectXProbe.h"
#include "ExitCodes.h"
#include "FolderTree.h"
#include "Handle.h"
#include "InstallerLock.h"
#include "Log.h"
#include "ProcessStart.h"
#include "ProductInstaller.h"
#include "ProductRegistry.h"
#include "OwnedText.h"
#include "Report.h"
#include "RunOutcome.h"
#include "SetupSizes.h"
#include "StageHandOver.h"
#include "UpdateList.h"
#include "Updater.h"
#include "WorkFolderPath.h"

namespace {

const char kListFile[] = "Updates.txt";
const char kCabinetFile[] = "basic.cab";

// The first stage's pause between unpacking and starting the new setup
// program.
constexpr DWORD kHandOverMs = 5000;
// The clean-up removes the whole working folder, read-only files included:
// 100 attempts 50 ms apart for every file and folder wait out the second
// stage, which runs from there and is ending as the clean-up starts.
FolderTreeOptions WorkFolderDeletion()
{
    FolderTreeOptions options;
    options.fileAttempts = kUpdateCleanUpAttempts;
    options.folderAttempts = kUpdateCleanUpAttempts;
    options.clearReadOnly = true;
    return options;
}

int RefuseLongPath()
{
    NoteFailure(kExitFatal);
    ShowSystemError("Update Error", ERROR_FILENAME_EXCED_RANGE);
    return 0;
}

// A failed step of the first stage, with its exit code; always 0.
int Failed(int exitCode)
{
    NoteFailure(exitCode);
    return 0;
}

// The current folder with a trailing backslash; 0 when it does not fit.
int CurrentFolder(char (&folder)[kPathSize])
{
    char current[kPathSize];
    const DWORD length = GetCurrentDirectoryA(kPathSize, current);
    return length > 0 && length < static_cast<DWORD>(kPathSize) &&
           FormatBounded(folder, sizeof(folder), "%s\\", current);
}

// The extractor shows most of its failures itself; one it refused silently
// (no cabinet at all) still gets a box.
int ExtractUpdate(const char* cabinet, const char* work)
{
    const unsigned shownBefore = ReportsShown();
    if (ExtractCabinet(cabinet, work))
        return 1;
    if (ReportsShown() == shownBefore)
        ShowSystemError("Update Error", ERROR_INVALID_DATA);
    return 0;
}

int DeleteUninstallEntry(const char* name)
{
    char path[kCommandSize];
    if (!FormatBounded(path, sizeof(path), "%s\\%s", kUninstallRoot, name))
        return RefuseLongPath();
    const LONG status = RegDeleteKeyA(HKEY_LOCAL_MACHINE, path);
    if (status == ERROR_SUCCESS)
        return 1;
    NoteFailure(kExitRegistrationFailed);
    ShowSystemError("Update Error", status);
    return 0;
}

// Finds the first uninstall entry of a QuillMapper (not the Pro product) into
// name, left empty when there is none or the uninstall key does not open.
// 0 after a report when the entries cannot be read.
int FindOldUninstallEntry(char (&name)[256], ProgressCallback progress)
{
    name[0] = '\0';
    RegKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallRoot, 0, KEY_READ | KEY_WRITE, key.Out()) != ERROR_SUCCESS)
        return 1;
    for (DWORD index = 0;; ++index) {
        ReportProgress(progress);
        DWORD size = sizeof(name);
        const LONG status = RegEnumKeyExA(key.Get(), index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) {
            name[0] = '\0';
            return 1;
        }
        if (status != ERROR_SUCCESS) {
            ShowSystemError("Update Error", status);
            return 0;
        }
        if (std::strstr(name, kProductName) && !std::strstr(name, "Pro"))
            return 1;
    }
}

}  // namespace

int Updater::RunUpdate(const char* folder, int secondStage, const char* productVersion, const char* serverHost)
{
    ReportProgress(progress_);
    return secondStage ? RunSecondStage(folder, productVersion) : RunFirstStage(folder, serverHost);
}

int Updater::RunFirstStage(const char* installDir, const char* serverHost)
{
    // The package works in the same working folder: one of them at a time.
    const InstallerLock lock(quiet ? kQuietLockWaitMs : INFINITE);
    if (lock.TimedOut())
        return Failed(kExitInstallerBusy);
    if (!PrepareDownload() || !FetchUpdateList(serverHost))
        return 0;
    if (!FetchCabinet())
        return Failed(downloadFailure);
    FileHandle verifiedCabinet;
    if (!VerifyCabinet(kCabinetFile, &verifiedCabinet))
        return Failed(kExitUpdateVerification);
    char work[kPathSize];
    char cabinet[kPathSize];
    char setupProgram[kPathSize];
    if (!CurrentFolder(work) || !FormatBounded(cabinet, sizeof(cabinet), "%s%s", work, kCabinetFile) ||
        !FormatBounded(setupProgram, sizeof(setupProgram), "%sSetup.exe", work))
        return RefuseLongPath();
    if (!ExtractUpdate(cabinet, work))
        return Failed(kExitUpdateVerification);
    verifiedCabinet.Reset();
    if (!AcceptUnpackedUpdate(setupProgram))
        return Failed(kExitUpdateRefused);
    LogText("the update is verified and accepted");
    Sleep(kHandOverMs);
    // StartProgram quotes the program path: a temporary folder with blanks
    // must not start a program named by its first words.
    char arguments[kCommandSize] = "";
    StageArguments handed;
    handed.option = "/V";
    handed.silent = quiet;
    handed.quiet = quiet;
    handed.folder = installDir;
    const StageLine composed = HandOverArguments(arguments, sizeof(arguments), kSetupArgumentsLimit, handed);
    if (composed == StageLine::TooLong || composed == StageLine::BreaksSections)
        return RefuseLongPath();
    if (StartProgram(setupProgram, arguments)) {
        LogText("handed over to the update's second stage");
        return 1;
    }
    NoteFailure(kExitFatal);
    ShowSystemError("Update Error", GetLastError());
    return 0;
}

int Updater::RunSecondStage(const char* installDir, const char* productVersion)
{
    // Without the installation folder nothing is touched.
    char oldEntry[256];
    if (!installDir || !FindOldUninstallEntry(oldEntry, progress_))
        return Failed(kExitFatal);
    // The old entry goes only once the deployment has succeeded: a failed
    // update keeps the entry that removes what is there.
    ProductInstaller installer(progress_);
    if (installer.Deploy(installDir, productVersion, 1) != 1)
        return 0;
    // The deployment has written the current entry under the product's own
    // name: an old entry of that name is the current one now.
    if (!oldEntry[0] || std::strcmp(oldEntry, kProductName) == 0)
        return 1;
    return DeleteUninstallEntry(oldEntry);
}

int Updater::FetchUpdateList(const char* serverHost)
{
    char url[kUrlSize];
    if (!ComposeListUrl(serverHost, url, sizeof(url))) {
        NoteFailure(kExitFatal);
        ShowMessage("QuillMapper Update Error", "Invalid URL");
        return 0;
    }
    if (!DownloadFile(url, kListFile))
        return Failed(downloadFailure);
    ReadUpdateList();
    const int level = ProbeDirectX();
    if (level == kDirectX3) {
        CopyBounded(cabinetUrl, dx3Url);
    } else if (level == kDirectX5) {
        CopyBounded(cabinetUrl, dx5Url);
    } else {
        // No update suits a machine without DirectX.
        NoteFailure(kExitUpdateRefused);
        ShowMessage("QuillMapper Update Error", "NoDirectX");
        return 0;
    }
    ComplementText(cabinetUrl);
    ReportProgress(progress_);
    return 1;
}

void Updater::ReadUpdateList()
{
    ZeroMemory(dx3Url, sizeof(dx3Url));
    ZeroMemory(dx5Url, sizeof(dx5Url));
    // A program without the resource (a test that runs the update in its own
    // process) reads the list for no particular language.
    const OwnedText language = LoadResourceText("LANGUAGE", kIdLanguage);
    const UpdateKeys keys = ChooseUpdateKeys(language.Get());
    {
        // A list that cannot be opened counts as an empty one; it is deleted
        // all the same, once closed, as no later step reads it.
        const FileStream list(std::fopen(kListFile, "r"));
        if (list)
            ReadUpdateRecords(list.Get(), keys, dx3Url, dx5Url);
    }
    DeleteFileA(kListFile);
}

int Updater::FetchCabinet()
{
    ReportProgress(progress_);
    return DownloadFile(cabinetUrl, kCabinetFile);
}

void Updater::CleanUpWorkFolder()
{
    // Without the temporary folder there is no working folder to name, and
    // nothing is deleted.
    char temp[kPathSize];
    char folder[kPathSize];
    if (TemporaryPath(temp) != ERROR_SUCCESS || WorkFolderPath(folder) != ERROR_SUCCESS)
        return;
    SetCurrentDirectoryA(temp);
    LogText(DeleteFolderTree(folder, WorkFolderDeletion()) ? "working folder deleted" : "working folder stays");
}
