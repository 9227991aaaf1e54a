/*
 * Fills the one process-wide binding from a loaded library it takes over, and empties it on
 * release, so a failed bind leaves nothing half-set.
 */
#include "WinInetBinding.h"

#include "SystemLibrary.h"

WinInetBinding winInet = {};

int BindWinInet(HMODULE library)
{
    // Stored before the lookups so the failure path below frees the library too.
    winInet.module = library;
    if (BindEntry(library, "InternetOpenA", &winInet.internetOpen) &&
        BindEntry(library, "InternetCloseHandle", &winInet.internetCloseHandle) &&
        BindEntry(library, "InternetConnectA", &winInet.internetConnect) &&
        BindEntry(library, "HttpOpenRequestA", &winInet.httpOpenRequest) &&
        BindEntry(library, "HttpSendRequestA", &winInet.httpSendRequest) &&
        BindEntry(library, "HttpQueryInfoA", &winInet.httpQueryInfo) &&
        BindEntry(library, "InternetReadFile", &winInet.internetReadFile) &&
        BindEntry(library, "InternetCanonicalizeUrlA", &winInet.internetCanonicalizeUrl) &&
        BindEntry(library, "InternetCrackUrlA", &winInet.internetCrackUrl)) {
        // Its result is ignored: a missing optional entry leaves the field null without failing
        // the bind.
        BindEntry(library, "InternetSetOptionA", &winInet.internetSetOption);
        return 1;
    }
    ReleaseWinInet();
    return 0;
}

void ReleaseWinInet()
{
    if (winInet.module)
        FreeLibrary(winInet.module);
    winInet = {};
}
