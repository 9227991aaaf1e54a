// The update's download layer: binding the HTTP client, the working folder,
// and one HTTP GET of a URL into a file.
#include <new>

#include "ExitCodes.h"
#include "FreshFolder.h"
#include "Handle.h"
#include "Log.h"
#include "OwnedText.h"
#include "Report.h"
#include "RunOutcome.h"
#include "SetupSizes.h"
#include "SystemLibrary.h"
#include "UpdateList.h"
#include "Updater.h"
#include "WorkFolderPath.h"

DownloadFileCalls downloadFileCalls = {WriteFile};

namespace {

const char kAgent[] = "QuillMapper Installer";
const INTERNET_PORT kServerPort = 80;
// Connect, send and receive time-outs: a server that accepts and then says
// nothing would otherwise hold the update for as long as it likes. A body
// that keeps coming, however slowly, is not cut off.
const DWORD kTimeoutMs = 30000;
// The progress window is repainted between reads at most this often: a
// repaint before every read cost most of the time of a fast download.
const DWORD kRefreshIntervalMs = 50;

Updater::Transfer ConnectionError(const char* caption, int exitCode, int* failure)
{
    *failure = exitCode;
    ShowMessage(caption, "Internet Connection Error");
    return Updater::Transfer::NotSaved;
}

// Error pages and redirects that were not followed are not the file that was
// asked for.
bool HasSuccessStatus(HINTERNET request)
{
    DWORD status = 0;
    DWORD size = sizeof(status);
    if (!winInet.httpQueryInfo(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        return false;
    return status >= 200 && status < 300;
}

// The length the response announces; false when it announces none.
bool AnnouncedLength(HINTERNET request, DWORD* length)
{
    DWORD size = sizeof(*length);
    return winInet.httpQueryInfo(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, length, &size,
                                 nullptr) != 0;
}

// Where the library offers InternetSetOptionA; without it the library's own
// time-outs stay.
void SetTimeouts(HINTERNET handle)
{
    if (!winInet.internetSetOption)
        return;
    static const DWORD kOptions[] = {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                                     INTERNET_OPTION_RECEIVE_TIMEOUT};
    for (DWORD option : kOptions) {
        DWORD value = kTimeoutMs;
        winInet.internetSetOption(handle, option, &value, sizeof(value));
    }
}

// The file a download writes into: deleted when it closes unless the whole
// body was saved, so that no later step mistakes a part for the file.
class BodyFile {
public:
    explicit BodyFile(const char* fileName)
        : name(fileName),
          file(CreateFileA(fileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr)),
          complete(false)
    {
    }
    ~BodyFile()
    {
        if (!file)
            return;
        file.Reset();
        if (!complete)
            DeleteFileA(name);
    }
    BodyFile(const BodyFile&) = delete;
    BodyFile& operator=(const BodyFile&) = delete;

    bool Created() const { return file.Valid(); }
    bool Write(const char* bytes, DWORD size)
    {
        DWORD written = 0;
        return downloadFileCalls.writeFile(file.Get(), bytes, size, &written, nullptr) && written == size;
    }
    void Complete() { complete = true; }

private:
    const char* name;
    FileHandle file;
    bool complete;
};

// Streams the body into file chunk by chunk, so that memory stays the same
// whatever the size. When the response announced a length, a body that ends
// short of it (a read on a connection closed early answers 0 bytes, like the
// end of a body) or runs past it is a failed read.
Updater::Transfer ReceiveBody(HINTERNET request, BodyFile& file, ProgressCallback progress, int* failure)
{
    DWORD announced = 0;
    const bool hasLength = AnnouncedLength(request, &announced);
    char chunk[kReadChunk];
    DWORD received = 0;
    // So that the first read is preceded by a repaint.
    DWORD lastRefresh = GetTickCount() - kRefreshIntervalMs;
    for (;;) {
        const DWORD now = GetTickCount();
        if (now - lastRefresh >= kRefreshIntervalMs) {
            ReportProgress(progress);
            lastRefresh = now;
        }
        DWORD read = 0;
        if (!winInet.internetReadFile(request, chunk, sizeof(chunk), &read) || read > sizeof(chunk))
            return ConnectionError("Error (2)", kExitUpdateDownload, failure);
        if (read == 0)
            break;
        if (hasLength && read > announced - received)
            return ConnectionError("Error (2)", kExitUpdateDownload, failure);
        if (!file.Write(chunk, read)) {
            *failure = ExitCodeFor(GetLastError(), kExitUpdateDownload);
            LogSystemError("download not written", GetLastError());
            ShowMessage("Error", "File Write Error");
            return Updater::Transfer::WriteFailed;
        }
        received += read;
    }
    if (hasLength && received != announced)
        return ConnectionError("Error (2)", kExitUpdateDownload, failure);
    file.Complete();
    return Updater::Transfer::Saved;
}

}  // namespace

int Updater::PrepareDownload()
{
    if (!winInet.module) {
        const HMODULE library = LoadSystemLibrary("Wininet.dll");
        if (!library) {
            NoteFailure(kExitFatal);
            ShowMessage("Quill Mapper Update Error", "No Wininet");
            return 0;
        }
        if (!BindWinInet(library)) {
            NoteFailure(kExitFatal);
            return 0;
        }
    }
    // Without the temporary folder there is no working folder: never one
    // relative to whatever folder is current.
    char folder[kPathSize];
    const DWORD pathError = WorkFolderPath(folder);
    if (pathError != ERROR_SUCCESS) {
        NoteFailure(kExitFatal);
        ShowSystemError("Download Error", pathError);
        return 0;
    }
    // Only a folder this run made itself: the update's setup program is
    // started from it, and a library or file another program left there
    // would go with it.
    const DWORD error = MakeFreshFolder(folder);
    if (error == ERROR_SUCCESS && SetCurrentDirectoryA(folder)) {
        LogFormat("working folder %s made", folder);
        return 1;
    }
    const DWORD failure = error != ERROR_SUCCESS ? error : GetLastError();
    NoteFailure(ExitCodeFor(failure, kExitFatal));
    ShowSystemError("Extraction Error", failure);
    return 0;
}

int Updater::SplitUrl(const char* url)
{
    if (!winInet.internetCanonicalizeUrl || !winInet.internetCrackUrl)
        return 0;
    // Addresses come from the update list over plain HTTP: anything but a
    // plain HTTP address stops here, before the client sees it.
    if (!IsHttpUrl(url))
        return 0;
    char canonical[kUrlSize];
    DWORD size = sizeof(canonical);
    if (winInet.internetCanonicalizeUrl(url, canonical, &size, ICU_BROWSER_MODE))
        return CrackHttpUrl(canonical);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return 0;
    // One more byte in case the size reported leaves out the NUL.
    const DWORD needed = size + 1;
    const OwnedText larger(new (std::nothrow) char[needed]);
    if (!larger)
        return 0;
    size = needed;
    return winInet.internetCanonicalizeUrl(url, larger.Get(), &size, ICU_BROWSER_MODE) ? CrackHttpUrl(larger.Get())
                                                                                        : 0;
}

// Host and path (with the query) into their buffers; a part that does not
// fit fails the split rather than being cut. The port is never used.
int Updater::CrackHttpUrl(const char* canonicalUrl)
{
    URL_COMPONENTSA parts;
    ZeroMemory(&parts, sizeof(parts));
    parts.dwStructSize = sizeof(parts);
    parts.lpszHostName = hostName;
    parts.dwHostNameLength = kUrlSize;
    parts.lpszUrlPath = urlPath;
    parts.dwUrlPathLength = kUrlSize;
    if (!winInet.internetCrackUrl(canonicalUrl, 0, 0, &parts))
        return 0;
    return parts.nScheme == INTERNET_SCHEME_HTTP;
}

int Updater::DownloadFile(const char* url, const char* fileName)
{
    LogFormat("downloading %s into %s", url, fileName);
    if (!SplitUrl(url)) {
        // No address at all: the list names no update for this installation.
        downloadFailure = url[0] ? kExitUpdateVerification : kExitUpdateRefused;
        ShowMessage("QuillMapper Update Error", "Invalid URL");
        return 0;
    }
    ReportProgress(progress_);
    const Transfer outcome = FetchInto(fileName);
    if (outcome == Transfer::NotSaved)
        return 0;
    // A failed write, like a saved body, repaints the window once the
    // handles are closed.
    ReportProgress(progress_);
    if (outcome == Transfer::WriteFailed)
        return 0;
    ReportProgress(progress_);
    LogFormat("downloaded %s", fileName);
    return 1;
}

// Opens, sends and reads one GET request and streams its body into the file
// while the request is open; the handles close in the order file, request,
// connection, Internet handle on every path, after any message box.
Updater::Transfer Updater::FetchInto(const char* fileName)
{
    InternetHandle internet(winInet.internetOpen(kAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!internet)
        return ConnectionError("Error (5)", kExitUpdateServer, &downloadFailure);
    SetTimeouts(internet.Get());
    ReportProgress(progress_);
    InternetHandle connection(winInet.internetConnect(internet.Get(), hostName, kServerPort, nullptr, nullptr,
                                                      INTERNET_SERVICE_HTTP, INTERNET_FLAG_DONT_CACHE, 0));
    if (!connection)
        return ConnectionError("Error (4)", kExitUpdateServer, &downloadFailure);
    ReportProgress(progress_);
    InternetHandle request(winInet.httpOpenRequest(connection.Get(), nullptr, urlPath, nullptr, nullptr, nullptr,
                                                   INTERNET_FLAG_DONT_CACHE, 0));
    if (!request)
        return ConnectionError("Error (3)", kExitUpdateServer, &downloadFailure);
    // Set on the request as well: some versions of the library give a new
    // request handle its own defaults.
    SetTimeouts(request.Get());
    if (!winInet.httpSendRequest(request.Get(), nullptr, 0, nullptr, 0))
        return ConnectionError("Error (1)", kExitUpdateServer, &downloadFailure);
    if (!HasSuccessStatus(request.Get()))
        return ConnectionError("Error (6)", kExitUpdateServer, &downloadFailure);
    ReportProgress(progress_);
    // Created before the first read, so that the body goes straight to disk.
    BodyFile file(fileName);
    if (!file.Created()) {
        downloadFailure = ExitCodeFor(GetLastError(), kExitUpdateDownload);
        LogSystemError(fileName, GetLastError());
        ShowMessage("Error", "File Creation Error");
        return Transfer::NotSaved;
    }
    return ReceiveBody(request.Get(), file, progress_, &downloadFailure);
}
