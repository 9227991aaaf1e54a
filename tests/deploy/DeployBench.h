// Helpers of the unattended-run tests: the real package, the folder the tests
// keep their logs in (a blank in its name, as administrators' often have),
// and reading a run log back.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace deploy {

// The real package of dist/, quoted.
std::string Package();

// The folder of the tests' logs, made on first use.
std::string LogFolder();

// Installs the real package with "[SW]{QUIET}" (and log, when given); its
// exit code.
DWORD InstallQuietly(const std::string& log = "");

// Waits (bounded) until no setup program runs any more.
bool SetupProcessesEnded();

// One line of a run log.
struct LogEntry {
    std::string program;  // "QMv30", "Setup"
    unsigned long processId = 0;
    std::string text;
};

// The entries of the log at path. A line that is not of the log's form (time
// with offset, program, process id, text, CR LF) fails the calling test.
std::vector<LogEntry> ReadLog(const std::string& path);

// Whether entries hold, in this order (other lines between them allowed), a
// line of each program whose text starts with each expected text.
struct Expected {
    std::string program;
    std::string textStart;
};
::testing::AssertionResult HoldsInOrder(const std::vector<LogEntry>& entries, const std::vector<Expected>& expected);

// Whether some entry's text contains part.
bool LogHolds(const std::vector<LogEntry>& entries, const std::string& part);

// Whether the log says a box ("caption | text", or its start) was not shown.
bool BoxLoggedNotShown(const std::vector<LogEntry>& entries, const std::string& box);

// The log's lines, for failure messages.
std::string Describe(const std::vector<LogEntry>& entries);

}  // namespace deploy
