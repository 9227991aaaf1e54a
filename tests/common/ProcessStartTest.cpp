// The one process start under Wine: every start, handing the handles back or
// not, and every refused start leave this process's handle count as it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "Harness.h"
#include "ProcessStart.h"

namespace {

// The handles this process holds, from the system's handle list: Wine 8's
// GetProcessHandleCount reports 0 whatever the process holds.
int OwnHandleCount()
{
    struct Entry {
        ULONG processId;
        BYTE objectType;
        BYTE flags;
        USHORT handle;
        PVOID object;
        ACCESS_MASK access;
    };
    using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    const ULONG kSystemHandleInformation = 16;
    std::vector<unsigned char> list(1 << 22);
    ULONG size = 0;
    if (!query || query(kSystemHandleInformation, list.data(), static_cast<ULONG>(list.size()), &size) != 0)
        return -1;
    ULONG count = 0;
    std::memcpy(&count, list.data(), sizeof(count));
    const auto* entries = reinterpret_cast<const Entry*>(list.data() + sizeof(ULONG_PTR));
    int own = 0;
    for (ULONG i = 0; i < count; ++i)
        own += entries[i].processId == GetCurrentProcessId() ? 1 : 0;
    return own;
}

// Each way to start: a composed and a stored command line, with the handles
// handed back (and the process waited for) or closed at once, and a program
// that does not exist.
void StartEachWay(const std::string& program)
{
    StartOptions hidden;
    hidden.useShow = true;
    hidden.show = SW_HIDE;
    const std::string stored = "\"" + program + "\" /c exit";
    {
        StartedProgram started;
        ASSERT_TRUE(StartProgram(program.c_str(), " /c exit", hidden, &started));
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(started.process.Get(), 30000));
    }
    {
        StartedProgram started;
        ASSERT_TRUE(StartStoredCommand(stored.c_str(), hidden, &started));
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(started.process.Get(), 30000));
    }
    ASSERT_TRUE(StartProgram(program.c_str(), " /c exit", hidden));
    ASSERT_TRUE(StartStoredCommand(stored.c_str(), hidden));
    EXPECT_FALSE(StartProgram((harness::TempFolder() + "\\missing.exe").c_str(), "", hidden));
}

TEST(ProcessStart, LeavesNoHandleOpen)
{
    const std::string program = harness::SystemFolder() + "\\cmd.exe";
    // The first starts load what later ones reuse.
    ASSERT_NO_FATAL_FAILURE(StartEachWay(program));
    const int before = OwnHandleCount();
    ASSERT_GT(before, 0);
    for (int round = 0; round < 3; ++round)
        ASSERT_NO_FATAL_FAILURE(StartEachWay(program));
    EXPECT_EQ(before, OwnHandleCount());
    EXPECT_TRUE(harness::WaitUntil([] { return !harness::ProcessRunning("cmd.exe"); }, 30000));
}

}  // namespace
