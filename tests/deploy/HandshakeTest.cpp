// The uninstall's two stages kept in step (the HandshakeStage fixture runs the
// real handshake): each first stage waits for its own second stage's "done"
// and ends with its result, also when two uninstalls run at once; a second
// stage that ends without a result fails the first.
#include <gtest/gtest.h>

#include "Harness.h"

namespace {

HANDLE StartFirstStage(const std::string& result, DWORD delayMs)
{
    return harness::StartProcess("\"" + harness::FixturePath("HandshakeStage.exe") + "\" first " + result + " " +
                               std::to_string(delayMs));
}

// Waits (bounded) for process; its exit code, or 0xFFFFFFFF when it still
// runs.
DWORD EndOf(HANDLE process, DWORD timeoutMs)
{
    DWORD code = 0xFFFFFFFF;
    if (WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(process, &code);
    return code;
}

}  // namespace

TEST(UninstallHandshake, TwoUninstallsAtOnceEachEndWithTheirOwnResult)
{
    // The slow one's second stage takes 4 s and reports 24; the quick one's
    // reports 0 at once.
    HANDLE slow = StartFirstStage("24", 4000);
    HANDLE quick = StartFirstStage("0", 0);
    ASSERT_NE(nullptr, slow);
    ASSERT_NE(nullptr, quick);
    const DWORD start = GetTickCount();
    EXPECT_EQ(0u, EndOf(quick, 30000));
    EXPECT_EQ(0xFFFFFFFFu, EndOf(slow, 0)) << "the slow one still waits for its own second stage";
    EXPECT_EQ(24u, EndOf(slow, 30000));
    EXPECT_GE(GetTickCount() - start, 4000u);
    for (HANDLE process : {slow, quick}) {
        TerminateProcess(process, 1);
        CloseHandle(process);
    }
    EXPECT_TRUE(harness::WaitUntil([] { return !harness::ProcessRunning("HandshakeStage.exe"); }, 30000))
        << "each second stage saw its first stage end";
}

TEST(UninstallHandshake, ASecondStageThatEndsWithoutAResultFailsTheFirst)
{
    HANDLE first = StartFirstStage("-", 0);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1603u, EndOf(first, 30000));
    TerminateProcess(first, 1);
    CloseHandle(first);
}
