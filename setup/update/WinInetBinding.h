// The platform's HTTP client "Wininet.dll", bound by name at run time: one
// binding per process, and a holder that closes its handles.
#pragma once
#include <windows.h>
#include <wininet.h>

#include "Handle.h"

struct WinInetBinding {
    HMODULE module;  // null while not loaded
    decltype(&InternetOpenA) internetOpen;
    decltype(&InternetCloseHandle) internetCloseHandle;
    decltype(&InternetConnectA) internetConnect;
    decltype(&HttpOpenRequestA) httpOpenRequest;
    decltype(&HttpSendRequestA) httpSendRequest;
    decltype(&HttpQueryInfoA) httpQueryInfo;
    decltype(&InternetReadFile) internetReadFile;
    decltype(&InternetCanonicalizeUrlA) internetCanonicalizeUrl;
    decltype(&InternetCrackUrlA) internetCrackUrl;
    // Optional: null where the library lacks it.
    decltype(&InternetSetOptionA) internetSetOption;
};
extern WinInetBinding winInet;

// Takes over library (the loaded "Wininet.dll") and looks up its nine entry
// points, and "InternetSetOptionA" where present. 1 when the nine are bound;
// 0 with the library released and the binding cleared.
int BindWinInet(HMODULE library);

// Releases the library, if loaded, and clears the binding.
void ReleaseWinInet();

struct InternetHandleTraits {
    static HINTERNET Invalid() { return nullptr; }
    static void Close(HINTERNET handle) { winInet.internetCloseHandle(handle); }
};
using InternetHandle = Holder<HINTERNET, InternetHandleTraits>;  // Internet, connection, request
