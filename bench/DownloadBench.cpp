// Bench driver: one HTTP download, timed by the process itself, followed by
// the process's memory figures. Links the setup program's own download code.
//   DownloadBench product HOST PATH   Updater::DownloadFile, progress window shown
//   DownloadBench bare HOST PATH      the same without a progress window
//   DownloadBench wininet HOST PATH   a minimal WinINet read loop, 4096 bytes a read
// Prints "seconds,bytes,peak_private,private,peak_working_set" and exits 0,
// or exits 1 when the download failed. Wine reports the current private bytes
// as their peak; its peak working set is the true high-water mark.
#include <windows.h>
#include <psapi.h>
#include <wininet.h>

#include <cstdio>
#include <cstring>

#include "Report.h"
#include "SetupContext.h"
#include "Updater.h"

namespace {

const char kFileName[] = "basic.cab";

double Now()
{
    LARGE_INTEGER frequency, count;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The update's own download, in the working folder it prepares.
bool ProductDownload(const char* host, const char* path, bool window, double* seconds)
{
    SetupContext setup(GetModuleHandleA(nullptr));
    currentSetup = &setup;
    setup.mode = RunMode::Update;
    lstrcpynA(windowClassName, "SETUP", sizeof(windowClassName));
    lstrcpynA(windowTitle, "QuillMapper Update", sizeof(windowTitle));
    if (window) {
        RegisterProgressClass(setup.instance);
        if (!setup.CreateProgressWindow(setup.instance))
            return false;
        setup.Refresh();
    }
    char url[kUrlSize];
    std::snprintf(url, sizeof(url), "http://%s%s", host, path);
    Updater updater(RefreshProgress);
    if (!updater.PrepareDownload())
        return false;
    const double start = Now();
    const int saved = updater.DownloadFile(url, kFileName);
    *seconds = Now() - start;
    setup.DestroyProgressWindow();
    currentSetup = nullptr;
    return saved == 1;
}

// What any program fetching a file with WinINet does, and nothing more.
bool WinInetDownload(const char* host, const char* path, double* seconds)
{
    const double start = Now();
    HINTERNET internet = InternetOpenA("bench", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    HINTERNET connection = internet ? InternetConnectA(internet, host, 80, nullptr, nullptr,
                                                       INTERNET_SERVICE_HTTP, INTERNET_FLAG_DONT_CACHE, 0)
                                    : nullptr;
    HINTERNET request = connection ? HttpOpenRequestA(connection, nullptr, path, nullptr, nullptr, nullptr,
                                                      INTERNET_FLAG_DONT_CACHE, 0)
                                   : nullptr;
    bool ok = request && HttpSendRequestA(request, nullptr, 0, nullptr, 0);
    HANDLE file = CreateFileA(kFileName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ok = ok && file != INVALID_HANDLE_VALUE;
    char chunk[4096];
    for (DWORD read = 0; ok && InternetReadFile(request, chunk, sizeof(chunk), &read) && read > 0;) {
        DWORD written = 0;
        ok = WriteFile(file, chunk, read, &written, nullptr) && written == read;
    }
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    const HINTERNET handles[] = {request, connection, internet};
    for (HINTERNET handle : handles)
        if (handle)
            InternetCloseHandle(handle);
    *seconds = Now() - start;
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: DownloadBench product|bare|wininet HOST PATH\n");
        return 2;
    }
    const QuietReports quiet;
    double seconds = 0;
    bool ok = false;
    if (std::strcmp(argv[1], "wininet") == 0)
        ok = WinInetDownload(argv[2], argv[3], &seconds);
    else
        ok = ProductDownload(argv[2], argv[3], std::strcmp(argv[1], "product") == 0, &seconds);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!ok || !GetFileAttributesExA(kFileName, GetFileExInfoStandard, &data)) {
        std::fprintf(stderr, "DownloadBench: the download failed\n");
        return 1;
    }
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof(memory);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                              sizeof(memory)))
        return 1;
    DeleteFileA(kFileName);
    std::printf("%.4f,%lu,%lu,%lu,%lu\n", seconds, static_cast<unsigned long>(data.nFileSizeLow),
                static_cast<unsigned long>(memory.PeakPagefileUsage), static_cast<unsigned long>(memory.PrivateUsage),
                static_cast<unsigned long>(memory.PeakWorkingSetSize));
    return 0;
}
