// The run log: what the package writes and hands to the setup program, a log
// that cannot go along, a log that cannot be written, and several processes
// writing one log at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Harness.h"
#include "DeployBench.h"
#include "LauncherBench.h"

namespace {

// Launch record deleted before each run; the tests then count that run's launches through
// RecordedRuns.
const char kRunLog[] = "C:\\launcher-runs.txt";

// The recorder package's path in quotes, ready to lead a command line.
std::string Package()
{
    return "\"" + launcher::RecorderPackage() + "\"";
}

TEST(RunLog, PackageLogsEachStepAndHandsItsSwitchesAndLogToSetup)
{
    const std::string log = deploy::LogFolder() + "\\package.log";
    DeleteFileA(kRunLog);
    // The log path is quoted in the switch; the setup command checked below expects it without the
    // quotes.
    const auto run = launcher::RunPackage(Package(), "[SW]{QUIET}[LOG]\"" + log + "\"");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);

    const auto runs = launcher::RecordedRuns();
    ASSERT_EQ(1u, runs.size());
    // The recorder package launches Setup.exe from its working folder.
    const std::string setup = "\"" + launcher::WorkFolder() + "\\Setup.exe\"";
    // The package puts {SILENT} ahead of the caller's {QUIET} and passes the log on.
    EXPECT_EQ(setup + " [SW]{SILENT}{QUIET}[LOG]" + log, runs[0].command);

    const auto entries = deploy::ReadLog(log);
    // The package's own steps, each logged under the program name QMv30, in the order they happen.
    EXPECT_TRUE(deploy::HoldsInOrder(entries, {
                                                  {"QMv30", "command line: "},
                                                  {"QMv30", "package version 3.00.005.02, Windows "},
                                                  {"QMv30", "installer lock taken"},
                                                  {"QMv30", "working folder " + launcher::WorkFolder() + " made"},
                                                  {"QMv30", "wrote Cab.zqm"},
                                                  {"QMv30", "the platform's cabinet library loads"},
                                                  {"QMv30", "wrote QuillMapper.cab"},
                                                  {"QMv30", "extracted QuillMapper.cab"},
                                                  {"QMv30", "started process "},
                                                  {"QMv30", "process "},
                                                  {"QMv30", "working folder deleted"},
                                                  {"QMv30", "exit code 0 (success)"},
                                              }));
    // The log also holds the exact command line given to setup.
    EXPECT_TRUE(deploy::LogHolds(entries, ": " + setup + " [SW]{SILENT}{QUIET}[LOG]" + log));
    EXPECT_TRUE(deploy::LogHolds(entries, "ended with exit code 0"));
    // Every entry carries the first entry's process id, so only one process wrote to this log.
    for (const auto& entry : entries)
        EXPECT_EQ(entries[0].processId, entry.processId);
}

TEST(RunLog, ALogThatCannotGoAlongOrBeWrittenNeverStopsTheRun)
{
    // Each case gives the log path, whether the file must exist afterwards and whether [LOG] must
    // still reach setup.
    const struct {
        const char* name;
        std::string log;
        bool written;
        bool handedOn;
    } cases[] = {
        // Older setup programs end a value at any "[".
        {"path with a bracket", deploy::LogFolder() + "\\run [1].log", true, false},
        {"folder missing", "C:\\no such folder\\run.log", false, true},
        {"a folder, not a file", deploy::LogFolder(), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(kRunLog);
        harness::BoxRecorder boxes;
        // Whatever happens to its log, each run must still end with 0 and show no box.
        const auto run = launcher::RunPackage(Package(), "[SW]{SILENT}[LOG]" + c.log);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_TRUE(boxes.Summary().empty());
        const auto runs = launcher::RecordedRuns();
        ASSERT_EQ(1u, runs.size());
        // handedOn is judged only by whether "[LOG]" appears in the recorded setup command.
        EXPECT_EQ(c.handedOn, runs[0].command.find("[LOG]") != std::string::npos) << runs[0].command;
        // FileExists is false for a folder, so the third case counts as not written.
        EXPECT_EQ(c.written, harness::FileExists(c.log));
        if (c.written) {
            const auto entries = deploy::ReadLog(c.log);
            // When the log is written but kept from setup, the log says so.
            EXPECT_TRUE(deploy::LogHolds(entries, "the log is not handed on"));
            // Removes the written log so the next case starts without it.
            DeleteFileA(c.log.c_str());
        }
    }
}

// Several writers at once (the LogWriter fixture: each writes its lines, then
// stays until it is ended): every line arrives whole, each writer's in its
// order, and all are in the file while the writers still run, so that a
// killed run keeps them.
TEST(RunLog, WritersShareTheFileLineByLine)
{
    const std::string log = deploy::LogFolder() + "\\shared.log";
    DeleteFileA(log.c_str());
    // 4 writers times 150 lines each means 600 lines are expected in the file.
    constexpr int kWriters = 4;
    constexpr int kLines = 150;
    std::vector<HANDLE> writers;
    for (int i = 0; i < kWriters; ++i) {
        // Each writer gets its line count and the shared log path as arguments.
        writers.push_back(harness::StartProcess("\"" + harness::FixturePath("LogWriter.exe") + "\" " +
                                              std::to_string(kLines) + " " + log));
        ASSERT_NE(nullptr, writers.back());
    }
    // Polls the file until it holds 600 newlines or 60 seconds pass; the writers are not awaited,
    // since they never end on their own.
    const bool complete = harness::WaitUntil(
        [&] {
            const std::string text = harness::ReadFileBytes(log);
            return static_cast<int>(std::count(text.begin(), text.end(), '\n')) >= kWriters * kLines;
        },
        60000);
    for (HANDLE writer : writers) {
        // Checked before the kill: each writer is still running, so the lines counted above
        // reached the file before any process ended.
        EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(writer, 0)) << "the writer still runs";
        // Writers are ended here, before the assertion below, so a failed wait still leaves no
        // process behind.
        TerminateProcess(writer, 9);
        WaitForSingleObject(writer, 5000);
        CloseHandle(writer);
    }
    ASSERT_TRUE(complete);
    const auto entries = deploy::ReadLog(log);
    // Exactly 600 entries: no line was lost, split or doubled.
    ASSERT_EQ(static_cast<size_t>(kWriters * kLines), entries.size());
    // Next expected line number per writer process id; a new id starts at 0 through the map's
    // default value.
    std::map<unsigned long, int> next;
    for (const auto& entry : entries) {
        EXPECT_EQ("LogWriter", entry.program);
        // Each line must carry its writer's next number and the same fixed tail, so a torn or
        // interleaved write or a line out of order shows up as a mismatch.
        EXPECT_EQ("line " + std::to_string(next[entry.processId]++) + " \xc3\xa9t\xc3\xa9\\n" + std::string(200, '.'),
                  entry.text);
    }
    // All four writers' process ids appear.
    EXPECT_EQ(static_cast<size_t>(kWriters), next.size());
}

}  // namespace
