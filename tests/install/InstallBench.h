// Helpers of the installation tests: the product's working folder, the
// installation folder, a recorder standing in for the browser, the expected
// registry table and shortcut reading.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace install_bench {

constexpr char kVersion[] = "3.00.005.02";
// The web server host patched into the working folder's setup program.
constexpr char kServerHost[] = "127.0.0.1";

// The folder the setup program installs into in this prefix.
std::string InstallFolder();

// The platform's text for an error code, as the setup program shows it.
std::string SystemText(DWORD code);

// A working folder like the one the package launcher leaves: the setup
// program, the product program, its page, the package leftovers, a nested
// folder "docs\img" and a folder "pages" of 120 files. Returns its path.
std::string MakeWorkFolder();
const std::vector<std::string>& Leftovers();

// Points the shell's "http" handler at the URL recorder fixture, so that no
// real browser starts and the test sees each address opened.
void CaptureBrowser();
// Command lines the recorder received so far, one per start.
std::vector<std::string> RecordedCommandLines();
void ForgetRecordedCommandLines();
// Waits (bounded) until the recorder has received count command lines.
bool WaitForRecordedCommandLines(size_t count);
// The last quoted text of a command line (the address it was given).
std::string LastQuoted(const std::string& commandLine);

// Checks every value the registration writes for installDir and version.
void ExpectRegistryTable(const std::string& installDir, const std::string& version);

struct Shortcut {
    bool loaded = false;
    std::string target;
    std::string description;
};
Shortcut ReadShortcut(const std::string& linkFile);
std::string DesktopLink();
std::string ProgramsMenuLink();

}  // namespace install_bench
