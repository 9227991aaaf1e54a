// The worker object of the update and clean-up stages, with the process-wide
// binding of the platform's HTTP client.
#pragma once
#include <windows.h>

constexpr int kUrlSize = 2084;

// "Wininet.dll", bound by name; null while not loaded.
struct WinInetBinding {
    HMODULE module;
};
extern WinInetBinding winInet;

class Updater {
public:
    Updater();
    // Releases the HTTP client library and the download buffer.
    virtual ~Updater();
    Updater(const Updater&) = delete;
    Updater& operator=(const Updater&) = delete;

    // Runs one update stage; 1 on success.
    int RunUpdate(const char* installDir, int secondStage, const char* productVersion, const char* serverHost);
    // Deletes the update's working folder.
    void CleanUpWorkFolder();

    char* downloadBuffer;
    char hostName[kUrlSize];
    char urlPath[kUrlSize];
    char cabinetUrl[kUrlSize];
    char dx3Url[kUrlSize];
    char dx5Url[kUrlSize];
};
