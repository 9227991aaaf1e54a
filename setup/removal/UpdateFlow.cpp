// The three update stages: download and unpack the update (first stage),
// deploy it over the installation (second stage, run by the new setup
// program), and delete the working folder (clean-up).
#include <cstdio>
#include <cstring>

#include "Bounded.h"
#include "CabinetExtractor.h"
#include "DirectXProbe.h"
#include "Handle.h"
#include "ProductInstaller.h"
#include "ProductRegistry.h"
#include "Report.h"
#include "SetupContext.h"
#include "UpdateList.h"
#include "Updater.h"

namespace {

const char kListFile[] = "Updates.txt";
const char kCabinetFile[] = "basic.cab";

// The first stage's pause between unpacking and starting the new setup
// program.
constexpr DWORD kHandOverMs = 5000;
// Clean-up attempts per file and the pause after each failed one.
constexpr int kDeleteAttempts = 100;
constexpr DWORD kDeleteRetryMs = 50;

int RefuseLongPath()
{
    ShowSystemError("Update Error", ERROR_FILENAME_EXCED_RANGE);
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

void StartDetached(char* commandLine)
{
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof(startup));
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                       &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

int DeleteUninstallEntry(const char* name)
{
    char path[kCommandSize];
    if (!FormatBounded(path, sizeof(path), "%s\\%s", kUninstallRoot, name))
        return RefuseLongPath();
    const LONG status = RegDeleteKeyA(HKEY_LOCAL_MACHINE, path);
    if (status == ERROR_SUCCESS)
        return 1;
    ShowSystemError("Update Error", status);
    return 0;
}

// Deletes the first uninstall entry of an earlier QuillMapper (not the Pro
// product), so that the deployment's entry is the only one. 1 when done or
// when the uninstall key does not open.
int RemoveOldUninstallEntry()
{
    RegKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallRoot, 0, KEY_READ | KEY_WRITE, key.Out()) != ERROR_SUCCESS)
        return 1;
    char name[256];
    for (DWORD index = 0;; ++index) {
        RefreshProgress();
        DWORD size = sizeof(name);
        const LONG status = RegEnumKeyExA(key.Get(), index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            return 1;
        if (status != ERROR_SUCCESS) {
            ShowSystemError("Update Error", status);
            return 0;
        }
        if (std::strstr(name, kProductName) && !std::strstr(name, "Pro")) {
            key.Reset();
            return DeleteUninstallEntry(name);
        }
    }
}

// Repeats attempt until it succeeds, the file is gone, or the attempts run
// out: the second update stage may still be running from these files.
template <typename Attempt>
void Retry(Attempt attempt)
{
    for (int i = 0; i < kDeleteAttempts; ++i) {
        if (attempt())
            return;
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return;
        Sleep(kDeleteRetryMs);
    }
}

void DeleteWithRetries(const char* file)
{
    Retry([file] { return DeleteFileA(file) != 0; });
}

}  // namespace

int Updater::RunUpdate(const char* folder, int secondStage, const char* productVersion, const char* serverHost)
{
    RefreshProgress();
    return secondStage ? RunSecondStage(folder, productVersion) : RunFirstStage(folder, serverHost);
}

int Updater::RunFirstStage(const char* installDir, const char* serverHost)
{
    if (!PrepareDownload() || !FetchUpdateList(serverHost) || !FetchCabinet())
        return 0;
    FileHandle verifiedCabinet;
    if (!VerifyCabinet(kCabinetFile, &verifiedCabinet))
        return 0;
    char work[kPathSize];
    char cabinet[kPathSize];
    char setupProgram[kPathSize];
    if (!CurrentFolder(work) || !FormatBounded(cabinet, sizeof(cabinet), "%s%s", work, kCabinetFile) ||
        !FormatBounded(setupProgram, sizeof(setupProgram), "%sSetup.exe", work))
        return RefuseLongPath();
    if (!ExtractCabinet(cabinet, work))
        return 0;
    verifiedCabinet.Reset();
    if (!AcceptUnpackedUpdate(setupProgram))
        return 0;
    Sleep(kHandOverMs);
    // The program path is quoted: a temporary folder with blanks must not
    // start a program named by its first words.
    char command[kCommandSize];
    if (!FormatBounded(command, sizeof(command), "\"%sSetup.exe\" [OP]/V[FN]%s", work, installDir))
        return RefuseLongPath();
    StartDetached(command);
    return 1;
}

int Updater::RunSecondStage(const char* installDir, const char* productVersion)
{
    // Without the installation folder nothing is touched.
    if (!installDir || !RemoveOldUninstallEntry())
        return 0;
    ProductInstaller installer;
    return installer.Deploy(installDir, productVersion, 1) == 1;
}

int Updater::FetchUpdateList(const char* serverHost)
{
    char url[kUrlSize];
    if (!ComposeListUrl(serverHost, url, sizeof(url))) {
        ShowMessage("QuillMapper Update Error", "Invalid URL");
        return 0;
    }
    if (!DownloadFile(url, kListFile))
        return 0;
    ReadUpdateList();
    const int level = ProbeDirectX();
    if (level == kDirectX3) {
        CopyBounded(cabinetUrl, dx3Url);
    } else if (level == kDirectX5) {
        CopyBounded(cabinetUrl, dx5Url);
    } else {
        ShowMessage("QuillMapper Update Error", "NoDirectX");
        return 0;
    }
    ComplementText(cabinetUrl);
    RefreshProgress();
    return 1;
}

void Updater::ReadUpdateList()
{
    ZeroMemory(dx3Url, sizeof(dx3Url));
    ZeroMemory(dx5Url, sizeof(dx5Url));
    char* language = nullptr;
    if (currentSetup)
        LoadResourceText("LANGUAGE", kIdLanguage, &language);
    std::FILE* list = std::fopen(kListFile, "r");
    const UpdateKeys keys = ChooseUpdateKeys(language);
    delete[] language;
    // A list that cannot be opened counts as an empty one; it is deleted all
    // the same, as no later step reads it.
    if (list) {
        ReadUpdateRecords(list, keys, dx3Url, dx5Url);
        std::fclose(list);
    }
    DeleteFileA(kListFile);
}

int Updater::FetchCabinet()
{
    RefreshProgress();
    return DownloadFile(cabinetUrl, kCabinetFile);
}

void Updater::CleanUpWorkFolder()
{
    char temp[kPathSize];
    const DWORD length = GetTempPathA(kPathSize, temp);
    // The names below are relative: without the temporary folder as the
    // current one they could name another folder's files.
    if (length == 0 || length >= static_cast<DWORD>(kPathSize) || !SetCurrentDirectoryA(temp))
        return;
    DeleteWithRetries("QMInst\\basic.cab");
    DeleteFileA("QMInst\\quillmapper.exe");
    DeleteFileA("QMInst\\qmap_default.htm");
    DeleteWithRetries("QMInst\\setup.exe");
    char folder[kPathSize];
    if (FormatBounded(folder, sizeof(folder), "%sQMInst", temp))
        Retry([&folder] { return RemoveDirectoryA(folder) != 0; });
}
