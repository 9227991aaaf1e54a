/*
 * Runs the real package unattended and reads back the log it writes. InstallQuietly builds its
 * command from Package(). ReadLog turns each line of a log into a LogEntry, and HoldsInOrder,
 * LogHolds and BoxLoggedNotShown search those entries. Describe lists the entries for failure
 * messages.
 */
#include "DeployBench.h"

#include <regex>
#include <sstream>

#include "Harness.h"

namespace deploy {

std::string Package()
{
    return "\"" + harness::DistPath("QMv30.exe") + "\"";
}

DWORD InstallQuietly(const std::string& log)
{
    const auto run = harness::RunProcess(Package() + " [SW]{QUIET}" + (log.empty() ? "" : "[LOG]" + log), "C:\\",
                                       120000);
    // A run that did not finish gives 0xFFFFFFFF, so it can never pass as the success code 0.
    return run.finished ? run.exitCode : 0xFFFFFFFF;
}

bool SetupProcessesEnded()
{
    return harness::WaitUntil([] { return !harness::ProcessRunning("Setup.exe"); }, 60000);
}

std::string LogFolder()
{
    const std::string folder = "C:\\qm logs";
    harness::MakeFolders(folder);
    return folder;
}

std::vector<LogEntry> ReadLog(const std::string& path)
{
    // A line must have a date and time with milliseconds and a UTC offset, then the program, a
    // decimal process id and the text. The trailing \r is required because getline splits only at
    // \n. Only groups 10 to 12 are kept; the time is checked only for its form.
    static const std::regex kLine(
        "(\\d{4})-(\\d\\d)-(\\d\\d)T(\\d\\d):(\\d\\d):(\\d\\d)\\.(\\d{3})[+-](\\d\\d):(\\d\\d) (\\S+) (\\d+) (.*)\r");
    std::vector<LogEntry> entries;
    std::istringstream text(harness::ReadFileBytes(path));
    std::string line;
    while (std::getline(text, line)) {
        std::smatch match;
        // A malformed line fails the test, but the lines after it are still read.
        if (!std::regex_match(line, match, kLine)) {
            ADD_FAILURE() << "not a log line: " << line;
            continue;
        }
        LogEntry entry;
        entry.program = match[10];
        entry.processId = std::stoul(match[11]);
        entry.text = match[12];
        entries.push_back(entry);
    }
    return entries;
}

::testing::AssertionResult HoldsInOrder(const std::vector<LogEntry>& entries, const std::vector<Expected>& expected)
{
    // The entries are matched greedily in one pass: next advances only when an entry matches
    // expected[next]. With expected {A, B} and entries B, A, B, A matches the second entry and B
    // the third.
    size_t next = 0;
    for (const LogEntry& entry : entries) {
        if (next < expected.size() && entry.program == expected[next].program &&
            entry.text.compare(0, expected[next].textStart.size(), expected[next].textStart) == 0)
            ++next;
    }
    if (next == expected.size())
        return ::testing::AssertionSuccess();
    // Here next is below expected.size(), so expected[next] is the first line that was never
    // found.
    return ::testing::AssertionFailure() << "no line of " << expected[next].program << " starting \""
                                         << expected[next].textStart << "\" after the earlier ones in:\n"
                                         << Describe(entries);
}

bool LogHolds(const std::vector<LogEntry>& entries, const std::string& part)
{
    for (const LogEntry& entry : entries) {
        if (entry.text.find(part) != std::string::npos)
            return true;
    }
    return false;
}

bool BoxLoggedNotShown(const std::vector<LogEntry>& entries, const std::string& box)
{
    for (const LogEntry& entry : entries) {
        // "box not shown (" is 15 characters long. For example, "box not shown ({QUIET}):
        // QuillMapper 3.0 Update | Update Complete" matches the box "QuillMapper 3.0 Update",
        // because only a start of the box text needs to follow "): ".
        if (entry.text.compare(0, 15, "box not shown (") == 0 && entry.text.find("): " + box) != std::string::npos)
            return true;
    }
    return false;
}

std::string Describe(const std::vector<LogEntry>& entries)
{
    std::string lines;
    for (const LogEntry& entry : entries)
        lines += entry.program + " " + std::to_string(entry.processId) + " " + entry.text + "\n";
    return lines;
}

}  // namespace deploy
