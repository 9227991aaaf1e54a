/*
 * Helpers the launcher tests share: running a package with a 60000 wait limit, turning the command
 * recorder's log into RecordedRun records, reading resources out of a program and writing patched
 * copies of the package, and swapping the system folder's cabinet.dll. RecordedRuns reads the same
 * log file that the tests delete before each case, so it returns only the starts made since then.
 * InstallOldPlatformCabinet calls RemovePlatformCabinet itself before writing its own bytes in
 * that library's place.
 */
#include "LauncherBench.h"

#include <algorithm>
#include <sstream>

namespace launcher {

namespace {

const char kRunLog[] = "C:\\launcher-runs.txt";
const char kVariantFolder[] = "C:\\variant";

// Empty text gives no parts, adjacent separators give an empty part, and a trailing separator adds
// none: "a||b|" gives a, an empty part, then b.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

}  // namespace

// Each "run" line opens a record; key=value lines fill the latest record. Lines before the first
// "run" are dropped, unknown keys are ignored, a repeated key keeps its last value, and a line
// without "=" gets an empty value.
std::vector<RecordedRun> RecordedRuns()
{
    std::vector<RecordedRun> runs;
    std::istringstream log(harness::ReadFileBytes(kRunLog));
    std::string line;
    while (std::getline(log, line)) {
        if (line == "run") {
            runs.emplace_back();
            continue;
        }
        if (runs.empty())
            continue;
        RecordedRun& run = runs.back();
        const size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
        if (key == "command")
            run.command = value;
        else if (key == "folder")
            run.folder = value;
        else if (key == "files") {
            run.files = Split(value, '|');
            // Sorted so that a comparison does not depend on the order in which the folder was
            // listed.
            std::sort(run.files.begin(), run.files.end());
        } else if (key == "window")
            run.window = value;
    }
    return runs;
}

std::string RecorderPackage()
{
    return harness::FixturePath("QMv30Recorder.exe");
}

std::string WorkFolder()
{
    return harness::TempFolder() + "\\QMInst";
}

harness::ProcessResult RunPackage(const std::string& package, const std::string& arguments)
{
    // A space separates the arguments only when there are any.
    return harness::RunProcess(package + (arguments.empty() ? "" : " " + arguments), "", 60000);
}

std::string ResourceBytes(const std::string& program, const char* type, WORD id)
{
    // Loaded as a data file, so none of the program's code runs; the bytes are copied out before
    // FreeLibrary releases the module they point into.
    HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return "";
    std::string bytes;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (found) {
        const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
        bytes.assign(data, SizeofResource(module, found));
    }
    FreeLibrary(module);
    return bytes;
}

std::string PatchedPackage(const std::string& package, const char* type, WORD id, const std::string& bytes)
{
    harness::MakeFolders(kVariantFolder);
    // Every call writes the same copy, so a new variant replaces the previous one.
    const std::string copy = std::string(kVariantFolder) + "\\QMv30.exe";
    if (!harness::CopyFileTo(package, copy))
        return "";
    return harness::ReplaceResource(copy, type, id, bytes) ? copy : "";
}

bool RemovePlatformCabinet()
{
    return DeleteFileA((harness::SystemFolder() + "\\cabinet.dll").c_str()) != FALSE;
}

std::string InstallOldPlatformCabinet()
{
    // The fixture is read before anything is deleted, so a missing fixture leaves the platform's
    // library in place; the "n" override makes Wine load the native file from the system folder.
    const std::string library = harness::ReadFileBytes(harness::FixturePath("cabinet_fake.dll"));
    if (library.empty() || !RemovePlatformCabinet() ||
        !harness::WriteFileBytes(harness::SystemFolder() + "\\cabinet.dll", library) ||
        !harness::SetDllOverride("cabinet", "n"))
        return "";
    return library;
}

std::string SystemText(DWORD code)
{
    // Zeroed so that a failing FormatMessageA yields an empty string.
    char text[256] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0, text, sizeof(text), nullptr);
    return text;
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace launcher
