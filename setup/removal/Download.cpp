// The update's download layer: binding the HTTP client, the working folder,
// and one HTTP GET of a URL into a file.
#include <cstring>
#include <new>

#include "Bounded.h"
#include "Handle.h"
#include "Report.h"
#include "SetupContext.h"
#include "SystemLibrary.h"
#include "UpdateList.h"
#include "Updater.h"

namespace {

const char kAgent[] = "QuillMapper Installer";
const INTERNET_PORT kServerPort = 80;

Updater::Transfer ConnectionError(const char* caption)
{
    ShowMessage(caption, "Internet Connection Error");
    return Updater::Transfer::NotSaved;
}

int TooLarge()
{
    ShowMessage("QuillMapper Update Error", "Insufficient memory");
    return 0;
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

}  // namespace

int Updater::PrepareDownload()
{
    if (!winInet.module) {
        const HMODULE library = LoadSystemLibrary("Wininet.dll");
        if (!library) {
            ShowMessage("Quill Mapper Update Error", "No Wininet");
            return 0;
        }
        if (!BindWinInet(library))
            return 0;
    }
    char temp[kPathSize];
    const DWORD length = GetTempPathA(kPathSize, temp);
    if (length == 0) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            ShowSystemError("Download Error", error);
            return 0;
        }
        temp[0] = '\0';
    } else if (length >= static_cast<DWORD>(kPathSize)) {
        ShowSystemError("Download Error", ERROR_FILENAME_EXCED_RANGE);
        return 0;
    }
    char folder[kPathSize];
    if (!FormatBounded(folder, sizeof(folder), "%sQMInst", temp)) {
        ShowSystemError("Extraction Error", ERROR_FILENAME_EXCED_RANGE);
        return 0;
    }
    if ((CreateDirectoryA(folder, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) && SetCurrentDirectoryA(folder))
        return 1;
    ShowSystemError("Extraction Error", GetLastError());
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
    char* larger = new char[needed];
    if (!larger)
        return 0;
    size = needed;
    const int split =
        winInet.internetCanonicalizeUrl(url, larger, &size, ICU_BROWSER_MODE) ? CrackHttpUrl(larger) : 0;
    delete[] larger;
    return split;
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
    if (!SplitUrl(url)) {
        ShowMessage("QuillMapper Update Error", "Invalid URL");
        return 0;
    }
    RefreshProgress();
    // One buffer serves every download of the run.
    if (!downloadBuffer)
        downloadBuffer = new (std::nothrow) char[kDownloadLimit];
    if (!downloadBuffer)
        return TooLarge();
    const Transfer outcome = FetchInto(fileName);
    if (outcome == Transfer::NotSaved)
        return 0;
    // A failed write, like a saved body, repaints the window once the
    // handles are closed.
    RefreshProgress();
    if (outcome == Transfer::WriteFailed)
        return 0;
    RefreshProgress();
    return 1;
}

// Opens, sends and reads one GET request and saves its body while the request
// is still open; the handles close in the order request, connection, Internet
// handle on every path, after any message box.
Updater::Transfer Updater::FetchInto(const char* fileName)
{
    InternetHandle internet(winInet.internetOpen(kAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!internet)
        return ConnectionError("Error (5)");
    RefreshProgress();
    InternetHandle connection(winInet.internetConnect(internet.Get(), hostName, kServerPort, nullptr, nullptr,
                                                      INTERNET_SERVICE_HTTP, INTERNET_FLAG_DONT_CACHE, 0));
    if (!connection)
        return ConnectionError("Error (4)");
    RefreshProgress();
    InternetHandle request(winInet.httpOpenRequest(connection.Get(), nullptr, urlPath, nullptr, nullptr, nullptr,
                                                   INTERNET_FLAG_DONT_CACHE, 0));
    if (!request)
        return ConnectionError("Error (3)");
    if (!winInet.httpSendRequest(request.Get(), nullptr, 0, nullptr, 0))
        return ConnectionError("Error (1)");
    if (!HasSuccessStatus(request.Get()))
        return ConnectionError("Error (6)");
    DWORD received = 0;
    if (!ReadBody(request.Get(), &received))
        return Transfer::NotSaved;
    RefreshProgress();
    return SaveBody(fileName, received);
}

// Appends the body to downloadBuffer in chunks; a body larger than the
// buffer fails the download.
int Updater::ReadBody(HINTERNET request, DWORD* received)
{
    char chunk[kReadChunk];
    *received = 0;
    for (;;) {
        RefreshProgress();
        DWORD read = 0;
        if (!winInet.internetReadFile(request, chunk, sizeof(chunk), &read)) {
            ConnectionError("Error (2)");
            return 0;
        }
        if (read == 0)
            return 1;
        if (read > sizeof(chunk) || read > kDownloadLimit - *received)
            return TooLarge();
        std::memcpy(downloadBuffer + *received, chunk, read);
        *received += read;
    }
}

// The file is closed before the caller closes the request.
Updater::Transfer Updater::SaveBody(const char* fileName, DWORD size)
{
    FileHandle file(CreateFileA(fileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        ShowMessage("Error", "File Creation Error");
        return Transfer::NotSaved;
    }
    DWORD written = 0;
    if (!WriteFile(file.Get(), downloadBuffer, size, &written, nullptr) || written != size) {
        ShowMessage("Error", "File Write Error");
        return Transfer::WriteFailed;
    }
    return Transfer::Saved;
}
