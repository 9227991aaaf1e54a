// The worker object of the update and clean-up stages: the HTTP download into
// the working folder, the update list, the three update stages' work.
#pragma once
#include <windows.h>

#include "Progress.h"
#include "WinInetBinding.h"

constexpr int kUrlSize = 2084;
// The body is read in chunks of this size and written as it arrives.
constexpr DWORD kReadChunk = 4096;

// The download's file writes, the real WriteFile unless a test that makes
// the disk fail has swapped it (and restores it).
struct DownloadFileCalls {
    decltype(&WriteFile) writeFile;
};
extern DownloadFileCalls downloadFileCalls;

class Updater {
public:
    // progress repaints the progress window between the steps and during a
    // download; null: nothing is repainted.
    explicit Updater(ProgressCallback progress = nullptr);
    // Releases the HTTP client library.
    ~Updater();
    Updater(const Updater&) = delete;
    Updater& operator=(const Updater&) = delete;

    // Runs one update stage; 1 on success, else 0 with the failure noted for
    // the exit code (RunOutcome.h). First stage: folder is the installation
    // folder the new setup program is handed, with this run's switches and
    // log. Second stage: folder is the installation folder to deploy into.
    int RunUpdate(const char* folder, int secondStage, const char* productVersion, const char* serverHost);
    // Deletes the update's files and working folder; reports nothing.
    void CleanUpWorkFolder();

    // Binds the HTTP client when needed, creates the working folder and makes
    // it current. 1 on success; failures are reported.
    int PrepareDownload();
    // Fetches url with an HTTP GET into fileName (relative to the current
    // folder), writing the body as it arrives. 1 when a success status and
    // the whole body (all the announced length, where one is announced)
    // arrived and were written; failures are reported and delete the file,
    // and set downloadFailure.
    int DownloadFile(const char* url, const char* fileName);
    // Splits an HTTP url into hostName and urlPath (query kept on the path);
    // 1 for a valid HTTP url.
    int SplitUrl(const char* url);

    // Downloads the update list from serverHost, reads it and sets
    // cabinetUrl for the machine's DirectX level. 1 on success.
    int FetchUpdateList(const char* serverHost);
    // Sets dx3Url and dx5Url from "Updates.txt" in the current folder and
    // deletes that file.
    void ReadUpdateList();
    // Downloads cabinetUrl into "basic.cab". 1 on success.
    int FetchCabinet();
    // With the vendor's update key in this program: holds cabinetFile open
    // in held (write and delete sharing denied, until the caller closes it
    // after the extraction), downloads its signature from cabinetUrl with
    // ".sig" appended to the path and verifies it. 1 when verified, or at
    // once without a key; else reported, the working folder deleted, 0.
    int VerifyCabinet(const char* cabinetFile, FileHandle* held);
    // Refuses an unpacked setup program (read as data, not started) without a
    // version, older than the installation, of another language, or without
    // the update key that this program carries: reported, the working folder
    // deleted, 0. 1 when it may be started.
    int AcceptUnpackedUpdate(const char* setupProgram);

    char hostName[kUrlSize];
    char urlPath[kUrlSize];
    char cabinetUrl[kUrlSize];
    char dx3Url[kUrlSize];
    char dx5Url[kUrlSize];
    // Handed to the later stages with {SILENT} and the run log; under it the
    // installer lock is waited for at most kQuietLockWaitMs.
    int quiet;
    // Why the last download failed, as an exit code: the server
    // (kExitUpdateServer), the transfer (kExitUpdateDownload, kExitDiskFull),
    // an address that is not one (kExitUpdateVerification), or none at all
    // for this installation (kExitUpdateRefused).
    int downloadFailure;

    // How far one download got: a failed write still ends the download's
    // steps, a failure before it does not.
    enum class Transfer { NotSaved, WriteFailed, Saved };

private:
    int CrackHttpUrl(const char* canonicalUrl);
    Transfer FetchInto(const char* fileName);
    int RunFirstStage(const char* installDir, const char* serverHost);
    int RunSecondStage(const char* installDir, const char* productVersion);
    int DownloadSignature(const char* url, const char* fileName);

    ProgressCallback progress_;
};
