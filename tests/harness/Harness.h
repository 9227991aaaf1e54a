// Test harness for black-box tests of the real programs under Wine: a recorder
// that logs and dismisses every message box, process runs with time-outs, and
// small registry and file helpers. Every test runs in a fresh prefix of its
// own (tools/wine-run), so tests may change the prefix freely.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace harness {

// A top-level window of the box's process, seen while the box was up.
struct WindowSnapshot {
    std::string className;
    std::string title;
    RECT rect;
    bool visible;
};

struct MessageBoxRecord {
    std::string caption;
    std::string text;
    bool hasOwner = false;
    std::vector<int> buttons;  // control ids of the box's buttons (IDOK = 1, ...)
    bool hasIcon = false;
    DWORD processId = 0;
    std::vector<WindowSnapshot> processWindows;  // the other windows of that process

    // "caption | text", handy in assertion messages.
    std::string Describe() const;
};

// Watches the desktop from a thread of its own, records every message box
// (class "#32770") of other processes and presses its OK button. With
// includeOwnProcess, also the boxes that code under test shows in the test's
// own process (from a thread other than the recorder's).
class BoxRecorder {
public:
    explicit BoxRecorder(bool includeOwnProcess = false);
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<MessageBoxRecord> Boxes() const;
    // Every visible top-level window of another process seen so far (boxes
    // included), each once: how a test shows that a run showed no window.
    std::vector<WindowSnapshot> Windows() const;
    // "caption | text" of every box so far, in order.
    std::vector<std::string> Summary() const;
    // Waits until at least count boxes were seen; false on time-out.
    bool WaitForBoxes(size_t count, DWORD timeoutMs) const;
    void Clear();

    struct State;  // shared with the watcher thread

private:
    State* state_;
};

// Windows path of a deliverable in dist/, of a test fixture, or of the build.
std::string DistPath(const std::string& file);
std::string FixturePath(const std::string& file);

struct ProcessResult {
    bool started = false;
    bool finished = false;  // false: still running at the time-out, then killed
    DWORD exitCode = 0;
    DWORD lastError = 0;  // why it did not start
};

// Starts commandLine in currentDir (empty: the test's folder), waits up to
// timeoutMs and kills it when it is still running then.
ProcessResult RunProcess(const std::string& commandLine, const std::string& currentDir = "",
                         DWORD timeoutMs = 60000);

// Starts a process and returns its handle without waiting (caller closes it).
HANDLE StartProcess(const std::string& commandLine, const std::string& currentDir = "");

// Polls condition every 20 ms until it holds; false on time-out.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        if (condition())
            return true;
        if (GetTickCount() - start >= timeoutMs)
            return false;
        Sleep(20);
    }
}

// Registry helpers (the test's own process; Wine has one registry per prefix).
bool RegKeyExists(HKEY root, const std::string& key);
bool RegReadString(HKEY root, const std::string& key, const std::string& value, std::string* data);
// Reads raw data and type of a value.
bool RegReadValue(HKEY root, const std::string& key, const std::string& value, DWORD* type,
                  std::vector<unsigned char>* data);
bool RegWriteString(HKEY root, const std::string& key, const std::string& value, const std::string& data);
bool RegWriteBinary(HKEY root, const std::string& key, const std::string& value, const void* data, DWORD size);
bool RegDeleteTree(HKEY root, const std::string& key);
// Whether the value exists, of any type.
bool RegValueExists(HKEY root, const std::string& key, const std::string& value);

// File helpers.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
std::string ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
bool CopyFileTo(const std::string& from, const std::string& to);
// Creates a folder and its missing parents.
bool MakeFolders(const std::string& path);
// Names of the entries of a folder (without "." and ".."), sorted.
std::vector<std::string> ListFolder(const std::string& path);

// Times of a file or folder in milliseconds on the system clock; 0 when it
// cannot be read. written: its bytes' time (a copy or an unpacked file keeps
// its source's); changed: the last change of any kind (its copy, its times
// set), when the file got its present form.
struct FileTimes {
    ULONGLONG written = 0;
    ULONGLONG changed = 0;
};
FileTimes ReadFileTimes(const std::string& path);

// How a copy of the launch recorder (fixtures/LaunchRecorder.exe) at
// program was started, from the record it leaves beside itself.
struct Launch {
    std::string commandLine;
    std::string folder;
    std::string show;  // the show state it was given, or "none"
};
// Waits (bounded) until the record of program is complete and reads it.
bool ReadLaunch(const std::string& program, Launch* launch);

// The tests' web server (tools/wine-run with QM_BENCH_HTTP=1, the HTTP tests
// of CMake) serves the folder %QM_BENCH_WWW% on 127.0.0.1; "" without one.
std::string ServedFolder();
// Serves body under name (relative to the served folder); rule (a line of
// tools/bench-web-server.py) makes the server misbehave for it.
bool Serve(const std::string& name, const std::string& body, const std::string& rule = "");

// Replaces (or adds) the custom resource type/id, language 1033, of the
// program file at path with bytes.
bool ReplaceResource(const std::string& path, const char* type, WORD id, const std::string& bytes);

// Folders of the prefix.
std::string TempFolder();            // GetTempPathA, without trailing backslash
std::string SystemFolder();          // GetSystemDirectoryA
std::string SpecialFolder(int csidl);  // SHGetSpecialFolderPathA

// Sets the Windows version that Wine reports to programs started afterwards
// ("nt40", "win98", "winxp", "win10", ...).
bool SetWindowsVersion(const std::string& version);
// Sets a DLL override for programs started afterwards: "" disables the DLL,
// "n" native, "b" builtin, "n,b" ...
bool SetDllOverride(const std::string& dll, const std::string& mode);

// Holds a file open without sharing from another process (the HoldFile
// fixture) for at most holdMs, or until the holder is destroyed.
class FileHolder {
public:
    FileHolder(const std::string& path, DWORD holdMs);
    ~FileHolder();
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

    // Whether the file was seen held (a sharing violation for others).
    bool Held() const { return held_; }
    bool Running() const;

private:
    HANDLE process_;
    bool held_ = false;
};

// Plants link as a Unix symbolic link to target (both Windows paths inside the
// prefix; Wine 8 makes no links itself). Windows programs see it as an entry
// with FILE_ATTRIBUTE_REPARSE_POINT. Wine cannot remove such a link from
// Windows code: a test leaves it for the prefix's deletion, or removes it with
// RemovePlantedLink.
bool PlantLink(const std::string& target, const std::string& link);

// Removes a link planted with PlantLink (a Unix rm of the link itself).
bool RemovePlantedLink(const std::string& link);

// Ends every process whose image name matches (case-insensitive), e.g. leftovers
// of a scenario; returns how many were ended.
int KillProcesses(const std::string& imageName);
// Whether a process with that image name runs.
bool ProcessRunning(const std::string& imageName);

}  // namespace harness
