// The setup code in this process with one allocation failed at a chosen call:
// the code that checks the result must see null and take its error path, not
// write through the pointer.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "FailingNew.h"
#include "Updater.h"

namespace {

// Stand-ins for the HTTP client's URL calls: the first canonicalisation asks
// for a larger buffer, every later one records the buffer it was given.
int canonicalizeCalls = 0;
char* bufferGiven = reinterpret_cast<char*>(1);

BOOL WINAPI CanonicalizeNeedingMore(LPCSTR, LPSTR buffer, LPDWORD size, DWORD)
{
    if (++canonicalizeCalls == 1) {
        *size = 3000;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    bufferGiven = buffer;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

BOOL WINAPI CrackNothing(LPCSTR, DWORD, DWORD, LPURL_COMPONENTSA)
{
    return FALSE;
}

TEST(AllocationFailure, UrlSplitWithoutTheLargerBufferFailsWithoutUsingIt)
{
    const WinInetBinding saved = winInet;
    winInet.internetCanonicalizeUrl = CanonicalizeNeedingMore;
    winInet.internetCrackUrl = CrackNothing;
    Updater updater;
    const std::string url = "http://127.0.0.1/" + std::string(1500, 'a') + "update.cab";

    FailAllocation(1);
    const int split = updater.SplitUrl(url.c_str());
    const bool failed = AllocationFailed();
    FailAllocation(0);
    winInet = saved;

    EXPECT_TRUE(failed) << "the larger buffer was never asked for";
    EXPECT_EQ(0, split);
    EXPECT_EQ(1, canonicalizeCalls) << "the address was canonicalised again into a buffer that was never allocated";
    EXPECT_EQ(reinterpret_cast<char*>(1), bufferGiven);
}

}  // namespace
