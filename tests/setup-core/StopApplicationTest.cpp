// Every run mode but clean-up first stops a running QuillMapper: asked to quit,
// given 10 seconds, then terminated with its event reset.
#include <gtest/gtest.h>

#include "Harness.h"
#include "ProductRegistry.h"

namespace {

const char kEventName[] = "Quill is Running";

class StopApplication : public ::testing::Test {
protected:
    // Starts a copy of program (from dist/ or fixtures/), as a file named
    // name, and waits until it has published its window and signalled its
    // event.
    HANDLE StartApplication(const std::string& program, const std::string& name = "QuillMapper.exe")
    {
        const std::string folder = harness::TempFolder() + "\\app";
        harness::MakeFolders(folder);
        const std::string copy = folder + "\\" + name;
        EXPECT_TRUE(harness::CopyFileTo(program, copy));
        HANDLE process = harness::StartProcess(copy, folder);
        EXPECT_NE(nullptr, process);
        const bool up = harness::WaitUntil([] { return EventSignalled(); }, 20000);
        EXPECT_TRUE(up) << "the application never signalled its event";
        return process;
    }

    static bool EventSignalled()
    {
        HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, kEventName);
        const bool signalled = event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
        if (event)
            CloseHandle(event);
        return signalled;
    }

    static bool Ended(HANDLE process, DWORD* exitCode)
    {
        if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0)
            return false;
        GetExitCodeProcess(process, exitCode);
        return true;
    }

    // The second uninstall stage without a folder: it stops the application
    // first, then fails at once (silently) without touching anything.
    harness::ProcessResult RunSetup(const std::string& arguments)
    {
        return harness::RunProcess(harness::DistPath("Setup.exe") + arguments, "", 60000);
    }

    harness::BoxRecorder boxes;
};

TEST_F(StopApplication, ApplicationThatListensEndsByItself)
{
    HANDLE app = StartApplication(harness::DistPath("QuillMapper.exe"));
    const auto run = RunSetup(" [OP]/B[SW]{SILENT}");
    ASSERT_TRUE(run.finished);
    DWORD exitCode = 99;
    EXPECT_TRUE(Ended(app, &exitCode));
    EXPECT_EQ(0u, exitCode) << "it quit by itself rather than being terminated";
    EXPECT_TRUE(boxes.Summary().empty());
    CloseHandle(app);
}

TEST_F(StopApplication, DeafApplicationIsTerminatedAndItsEventReset)
{
    HANDLE app = StartApplication(harness::FixturePath("QuillMapperStubborn.exe"));
    // Hold the event so that its state outlives the application.
    HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, kEventName);
    ASSERT_NE(nullptr, event);
    const DWORD start = GetTickCount();
    const auto run = RunSetup(" [OP]/B[SW]{SILENT}");
    const DWORD elapsed = GetTickCount() - start;
    ASSERT_TRUE(run.finished);
    DWORD exitCode = 99;
    EXPECT_TRUE(Ended(app, &exitCode));
    EXPECT_GE(elapsed, 9500u) << "the application gets its 10 seconds before termination";
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(event, 0)) << "the event is reset after termination";
    EXPECT_TRUE(boxes.Summary().empty());
    CloseHandle(event);
    CloseHandle(app);
}

TEST_F(StopApplication, EveryTopLevelWindowIsAskedToClose)
{
    HANDLE app = StartApplication(harness::FixturePath("TwoWindowApp.exe"));
    const auto run = RunSetup(" [OP]/B[SW]{SILENT}");
    ASSERT_TRUE(run.finished);
    DWORD exitCode = 99;
    EXPECT_TRUE(Ended(app, &exitCode));
    EXPECT_EQ(3u, exitCode) << "the second window's close request ended it";
    CloseHandle(app);
}

// A program of another name that signals the event and stores its own
// window (or whose window a stale value names by chance) is no QuillMapper:
// nothing is posted to it, nothing waits, it is not terminated.
TEST_F(StopApplication, WindowOfAnotherProgramIsLeftAlone)
{
    HANDLE other = StartApplication(harness::FixturePath("QuillMapperStubborn.exe"), "Notes.exe");
    const DWORD start = GetTickCount();
    const auto run = RunSetup(" [OP]/B[SW]{SILENT}");
    const DWORD elapsed = GetTickCount() - start;
    ASSERT_TRUE(run.finished);
    DWORD exitCode = 0;
    EXPECT_FALSE(Ended(other, &exitCode)) << "exit code " << exitCode;
    EXPECT_LT(elapsed, 9000u) << "no 10-second wait";
    EXPECT_TRUE(EventSignalled());
    EXPECT_TRUE(boxes.Summary().empty());
    TerminateProcess(other, 0);
    WaitForSingleObject(other, 5000);
    CloseHandle(other);
}

TEST_F(StopApplication, CleanUpLeavesTheApplicationRunning)
{
    HANDLE app = StartApplication(harness::DistPath("QuillMapper.exe"));
    const auto run = RunSetup(" [OP]/C");
    ASSERT_TRUE(run.finished);
    DWORD exitCode = 0;
    EXPECT_FALSE(Ended(app, &exitCode));
    TerminateProcess(app, 0);
    WaitForSingleObject(app, 5000);
    CloseHandle(app);
}

// The event alone (no window value, or a value of 0) leads nowhere: nothing
// is posted, nothing waits, the event stays as it was.
TEST_F(StopApplication, SignalledEventWithoutWindowValueIsLeftAlone)
{
    HANDLE event = CreateEventA(nullptr, TRUE, TRUE, kEventName);
    ASSERT_NE(nullptr, event);
    for (const bool zeroValue : {false, true}) {
        SCOPED_TRACE(zeroValue ? "value 0" : "no value");
        if (zeroValue) {
            const DWORD zero = 0;
            ASSERT_TRUE(harness::RegWriteBinary(HKEY_LOCAL_MACHINE, kGlobalsKey, "Main Frame hWnd", &zero, 4));
        }
        const DWORD start = GetTickCount();
        const auto run = RunSetup(" [OP]/B[SW]{SILENT}");
        ASSERT_TRUE(run.finished);
        EXPECT_LT(GetTickCount() - start, 9000u) << "no 10-second wait";
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(event, 0));
    }
    EXPECT_TRUE(boxes.Summary().empty());
    CloseHandle(event);
}

}  // namespace
