/*
 * Looks up the HTTP client's entry points by name into the process-wide winInet table, and
 * releases them. PrepareDownload binds only while no module is held, and a failed binding leaves
 * the table empty.
 */
#include "WinInetBinding.h"

WinInetBinding winInet = {};

namespace {

template <typename Entry>
bool Bind(HMODULE library, const char* name, Entry* entry)
{
    // Through the generic function type, which the compiler accepts as a
    // cast between unrelated function types.
    *entry = reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
    return *entry != nullptr;
}

}  // namespace

int BindWinInet(HMODULE library)
{
    // Set first so that a failed lookup below still frees the library through ReleaseWinInet.
    winInet.module = library;
    if (Bind(library, "InternetOpenA", &winInet.internetOpen) &&
        Bind(library, "InternetCloseHandle", &winInet.internetCloseHandle) &&
        Bind(library, "InternetConnectA", &winInet.internetConnect) &&
        Bind(library, "HttpOpenRequestA", &winInet.httpOpenRequest) &&
        Bind(library, "HttpSendRequestA", &winInet.httpSendRequest) &&
        Bind(library, "HttpQueryInfoA", &winInet.httpQueryInfo) &&
        Bind(library, "InternetReadFile", &winInet.internetReadFile) &&
        Bind(library, "InternetCanonicalizeUrlA", &winInet.internetCanonicalizeUrl) &&
        Bind(library, "InternetCrackUrlA", &winInet.internetCrackUrl)) {
        // Optional: a missing InternetSetOptionA leaves its pointer null without failing the
        // binding.
        Bind(library, "InternetSetOptionA", &winInet.internetSetOption);
        return 1;
    }
    ReleaseWinInet();
    return 0;
}

void ReleaseWinInet()
{
    if (winInet.module)
        FreeLibrary(winInet.module);
    // Every pointer is cleared, so a null module makes PrepareDownload load the library again.
    winInet = {};
}
