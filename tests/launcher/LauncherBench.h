// Helpers of the launcher's Wine tests: running a package, reading what the
// command recorder saw, making damaged variants of a package, and taking the
// platform's cabinet library away.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "Harness.h"

namespace launcher {

// One start of the command recorder (tests/launcher/fixtures).
struct RecordedRun {
    std::string command;
    std::string folder;
    std::vector<std::string> files;  // the current folder's entries, sorted
    std::string window;              // the launcher's status window, as recorded
};

std::vector<RecordedRun> RecordedRuns();

// The package variant whose "Setup.exe" is the command recorder.
std::string RecorderPackage();

// Temporary folder followed by "\QMInst".
std::string WorkFolder();

// Runs a package with arguments (bounded wait).
harness::ProcessResult RunPackage(const std::string& package, const std::string& arguments = "");

// Bytes of a resource (type name, id) of a program file.
std::string ResourceBytes(const std::string& program, const char* type, WORD id);

// A copy of package (in C:\variant) whose resource type/id, language 1033,
// holds bytes instead; empty on failure.
std::string PatchedPackage(const std::string& package, const char* type, WORD id, const std::string& bytes);

// Deletes the platform's cabinet library from the system folder, so that it
// no longer loads.
bool RemovePlatformCabinet();

// Puts the stand-in cabinet library (tests/cabinet/FakeCabinet.cpp) in the
// system folder in place of the platform's own, loaded as the platform's:
// an older platform's library that QM_FAKE_FDI_COPY_ERROR makes refuse the
// cabinet. Its bytes, or empty on failure.
std::string InstallOldPlatformCabinet();

// The platform's text for an error code, as the programs show it.
std::string SystemText(DWORD code);

bool Contains(const std::vector<std::string>& names, const std::string& name);

}  // namespace launcher
