/*
 * Helpers for the deploy tests: a box recorder that answers and records message boxes and notes
 * other processes' windows, process control, a file held by a fixture process, resource patching,
 * registry and file access, a folder for the web server, and Unix links made through Wine.
 * BoxRecorder's constructor starts a watcher thread that scans top-level windows every 15 ms. The
 * watcher shares one State, guarded by its mutex, with the readers Boxes, Windows, Summary and
 * WaitForBoxes, and the destructor stops and joins it before freeing that State. Most other
 * helpers are independent calls that report failure by returning false, nullptr or an empty value.
 */
#include "Harness.h"

#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace harness {

// The "caption | text" form that the tests' expected box strings use.
std::string MessageBoxRecord::Describe() const
{
    return caption + " | " + text;
}

// ---------------------------------------------------------------- recorder

struct BoxRecorder::State {
    // Guards boxes, pressed and windows between the watcher thread and the readers; mutable so
    // const readers can lock it.
    mutable std::mutex mutex;
    // Notified each time a box is recorded; WaitForBoxes waits on it.
    mutable std::condition_variable changed;
    std::vector<MessageBoxRecord> boxes;
    std::map<HWND, DWORD> pressed;  // box -> tick of the last OK press
    std::map<HWND, WindowSnapshot> windows;  // every visible window of another process
    // Set by the destructor; the watcher checks it once per pass.
    std::atomic<bool> stop{false};
    // When true the watcher also answers boxes of the test process itself; that process's windows
    // are still never noted.
    bool includeOwnProcess = false;
    // The watcher thread, joined before State is deleted.
    std::thread watcher;
};

namespace {

std::string WindowText(HWND window)
{
    // Titles longer than 2047 characters are cut off.
    char text[2048] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

std::string ClassName(HWND window)
{
    char name[256] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
}

// What ScanChild gathers from a box's children.
struct ChildScan {
    std::vector<int> buttons;
    bool hasIcon = false;
};

// Counts only visible children: each Button adds its control ID, and an icon-style Static that
// holds an icon sets hasIcon. Returning TRUE keeps the enumeration going.
BOOL CALLBACK ScanChild(HWND child, LPARAM param)
{
    auto* scan = reinterpret_cast<ChildScan*>(param);
    if (!IsWindowVisible(child))
        return TRUE;
    const std::string name = ClassName(child);
    if (lstrcmpiA(name.c_str(), "Button") == 0)
        scan->buttons.push_back(GetDlgCtrlID(child));
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    if (lstrcmpiA(name.c_str(), "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON &&
        SendMessageA(child, STM_GETICON, 0, 0) != 0)
        scan->hasIcon = true;
    return TRUE;
}

// Input and output of CollectProcessWindow: the process to match, one window to skip, and the
// snapshots found.
struct ProcessWindows {
    DWORD processId;
    HWND except;
    std::vector<WindowSnapshot> windows;
};

// Snapshots every top-level window of the process except the box itself, visible or not.
BOOL CALLBACK CollectProcessWindow(HWND window, LPARAM param)
{
    auto* collect = reinterpret_cast<ProcessWindows*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != collect->processId || window == collect->except)
        return TRUE;
    WindowSnapshot snapshot;
    snapshot.className = ClassName(window);
    snapshot.title = WindowText(window);
    GetWindowRect(window, &snapshot.rect);
    snapshot.visible = IsWindowVisible(window) != FALSE;
    collect->windows.push_back(snapshot);
    return TRUE;
}

// Reads a box: its caption, the text of the child with ID 0xFFFF (up to 4095 characters), whether
// it has an owner, its button IDs, its icon, and the process's other top-level windows at that
// moment.
MessageBoxRecord RecordBox(HWND box, DWORD processId)
{
    MessageBoxRecord record;
    record.caption = WindowText(box);
    char text[4096] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
    record.text = text;
    record.hasOwner = GetWindow(box, GW_OWNER) != nullptr;
    ChildScan scan;
    EnumChildWindows(box, ScanChild, reinterpret_cast<LPARAM>(&scan));
    // Sorting makes the button list independent of the order the children come in.
    std::sort(scan.buttons.begin(), scan.buttons.end());
    record.buttons = scan.buttons;
    record.hasIcon = scan.hasIcon;
    record.processId = processId;
    ProcessWindows collect{processId, box, {}};
    EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&collect));
    record.processWindows = collect.windows;
    return record;
}

// One FindBoxes pass: the dialogs seen in it.
struct Scan {
    BoxRecorder::State* state;
    std::vector<HWND> present;
};

// Snapshots a window the first time it is seen, so later sightings keep the first title and rect;
// the window is queried without the lock so readers are not held up.
void NoteWindow(BoxRecorder::State* state, HWND window)
{
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (state->windows.count(window))
            return;
    }
    WindowSnapshot snapshot;
    snapshot.className = ClassName(window);
    snapshot.title = WindowText(window);
    GetWindowRect(window, &snapshot.rect);
    // Only visible windows get here.
    snapshot.visible = true;
    std::lock_guard<std::mutex> lock(state->mutex);
    state->windows[window] = snapshot;
}

}  // namespace

// Runs for each top-level window in a pass. It skips invisible windows and, unless
// includeOwnProcess is set, the test's own; it notes other processes' windows and treats windows
// of the standard dialog class "#32770" as boxes. A new box is recorded, readers are woken and
// IDOK is posted; a box already pressed gets IDOK again after every 500 ms it stays open.
static BOOL CALLBACK FindBoxes(HWND window, LPARAM param)
{
    auto* scan = reinterpret_cast<Scan*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if ((owner == GetCurrentProcessId() && !scan->state->includeOwnProcess) || !IsWindowVisible(window))
        return TRUE;
    if (owner != GetCurrentProcessId())
        NoteWindow(scan->state, window);
    if (ClassName(window) != "#32770")
        return TRUE;
    scan->present.push_back(window);
    std::unique_lock<std::mutex> lock(scan->state->mutex);
    auto pressed = scan->state->pressed.find(window);
    if (pressed == scan->state->pressed.end()) {
        // RecordBox queries the box's process, so the lock is released for the duration to keep
        // readers from waiting on it.
        lock.unlock();
        MessageBoxRecord record = RecordBox(window, owner);
        lock.lock();
        scan->state->boxes.push_back(record);
        // The press time marks the handle as recorded, so each box is recorded once.
        scan->state->pressed[window] = GetTickCount();
        scan->state->changed.notify_all();
        lock.unlock();
        // Posting rather than sending lets the scan go on while the box's thread is busy.
        PostMessageA(window, WM_COMMAND, IDOK, 0);
    } else if (GetTickCount() - pressed->second > 500) {
        // Still there: press again (the first press can arrive too early).
        pressed->second = GetTickCount();
        lock.unlock();
        PostMessageA(window, WM_COMMAND, IDOK, 0);
    }
    return TRUE;
}

// This object owns State; the thread captures a raw pointer to it, so the destructor must join
// before deleting.
BoxRecorder::BoxRecorder(bool includeOwnProcess) : state_(new State)
{
    State* state = state_;
    state->includeOwnProcess = includeOwnProcess;
    state->watcher = std::thread([state] {
        // stop is checked once per pass, so the destructor waits at most one pass and one pause.
        while (!state->stop) {
            Scan scan{state, {}};
            EnumWindows(FindBoxes, reinterpret_cast<LPARAM>(&scan));
            {
                // Forget boxes that are gone, so a reused handle counts anew.
                std::lock_guard<std::mutex> lock(state->mutex);
                // A handle is forgotten only when it was absent from this pass and is no longer a
                // window; a box that turned invisible but still exists keeps its press time.
                for (auto it = state->pressed.begin(); it != state->pressed.end();) {
                    if (std::find(scan.present.begin(), scan.present.end(), it->first) == scan.present.end() &&
                        !IsWindow(it->first))
                        it = state->pressed.erase(it);
                    else
                        ++it;
                }
            }
            Sleep(15);
        }
    });
}

BoxRecorder::~BoxRecorder()
{
    // The stop and the join come before the delete, because the watcher uses State until its loop
    // ends.
    state_->stop = true;
    state_->watcher.join();
    delete state_;
}

std::vector<MessageBoxRecord> BoxRecorder::Boxes() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Returns a copy made under the lock, so the caller gets a stable list.
    return state_->boxes;
}

std::vector<WindowSnapshot> BoxRecorder::Windows() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    std::vector<WindowSnapshot> windows;
    // Snapshots come out in handle order.
    for (const auto& entry : state_->windows)
        windows.push_back(entry.second);
    return windows;
}

std::vector<std::string> BoxRecorder::Summary() const
{
    std::vector<std::string> lines;
    // One "caption | text" line per recorded box, in recording order.
    for (const MessageBoxRecord& box : Boxes())
        lines.push_back(box.Describe());
    return lines;
}

bool BoxRecorder::WaitForBoxes(size_t count, DWORD timeoutMs) const
{
    std::unique_lock<std::mutex> lock(state_->mutex);
    // Waits until at least count boxes have been recorded, counting boxes recorded before the
    // call; returns false if timeoutMs passes first.
    return state_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return state_->boxes.size() >= count; });
}

void BoxRecorder::Clear()
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Press times stay, so a box that is still open is not recorded again.
    state_->boxes.clear();
    state_->windows.clear();
}

// ---------------------------------------------------------------- paths

std::string DistPath(const std::string& file)
{
    // Built from the QM_DIST_DIR macro.
    return std::string(QM_DIST_DIR) + "\\" + file;
}

std::string FixturePath(const std::string& file)
{
    return std::string(QM_FIXTURE_DIR) + "\\" + file;
}

// ---------------------------------------------------------------- processes

HANDLE StartProcess(const std::string& commandLine, const std::string& currentDir)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // CreateProcessA may write to its command line, so it gets a writable copy ending in NUL.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        currentDir.empty() ? nullptr : currentDir.c_str(), &startup, &process))
        return nullptr;
    // Only the process handle is returned, and the caller must close it; nullptr means the start
    // failed.
    CloseHandle(process.hThread);
    return process.hProcess;
}

ProcessResult RunProcess(const std::string& commandLine, const std::string& currentDir, DWORD timeoutMs)
{
    ProcessResult result;
    HANDLE process = StartProcess(commandLine, currentDir);
    if (!process) {
        // Records why the start failed; started and finished stay false.
        result.lastError = GetLastError();
        return result;
    }
    result.started = true;
    if (WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0) {
        result.finished = true;
        GetExitCodeProcess(process, &result.exitCode);
    } else {
        // On timeout the process is killed with code 255; finished stays false and exitCode is not
        // read.
        TerminateProcess(process, 255);
        WaitForSingleObject(process, 5000);
    }
    CloseHandle(process);
    return result;
}

// Starts the HoldFile.exe fixture with the hold time and the path.
FileHolder::FileHolder(const std::string& path, DWORD holdMs)
    : process_(StartProcess("\"" + FixturePath("HoldFile.exe") + "\" " + std::to_string(holdMs) + " " + path))
{
    if (!process_)
        return;
    // The file counts as held once opening it with read and write sharing fails with a sharing
    // violation; a successful open is closed and tried again, for up to 10 seconds.
    held_ = WaitUntil(
        [&] {
            HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
            if (file == INVALID_HANDLE_VALUE)
                return GetLastError() == ERROR_SHARING_VIOLATION;
            CloseHandle(file);
            return false;
        },
        10000);
}

FileHolder::~FileHolder()
{
    if (!process_)
        return;
    // Ends the fixture early, which frees the file.
    TerminateProcess(process_, 0);
    WaitForSingleObject(process_, 5000);
    CloseHandle(process_);
}

bool FileHolder::Running() const
{
    // True while the fixture process has not exited.
    return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

int KillProcesses(const std::string& imageName)
{
    int killed = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        // Image names compare without regard to case; the count covers only processes that could
        // be opened and terminated with code 255.
        if (lstrcmpiA(entry.szExeFile, imageName.c_str()) != 0)
            continue;
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID);
        if (process) {
            TerminateProcess(process, 255);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
            ++killed;
        }
    }
    CloseHandle(snapshot);
    return killed;
}

bool ProcessRunning(const std::string& imageName)
{
    bool found = false;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    // Stops at the first match.
    for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry))
        found = lstrcmpiA(entry.szExeFile, imageName.c_str()) == 0;
    CloseHandle(snapshot);
    return found;
}

bool ReplaceResource(const std::string& path, const char* type, WORD id, const std::string& bytes)
{
    HANDLE update = BeginUpdateResourceA(path.c_str(), FALSE);
    if (!update)
        return false;
    // A mutable copy, because UpdateResourceA takes a non-const pointer; empty bytes pass a null
    // pointer and size 0, which removes the resource. The language is always US English.
    std::string data = bytes;
    const BOOL replaced = UpdateResourceA(update, type, MAKEINTRESOURCEA(id), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                          data.empty() ? nullptr : &data[0], static_cast<DWORD>(data.size()));
    // Changes are discarded when the update failed, and true comes back only when both the update
    // and the write succeed.
    return EndUpdateResourceA(update, !replaced) && replaced;
}

// ---------------------------------------------------------------- registry

bool RegKeyExists(HKEY root, const std::string& key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

bool RegReadValue(HKEY root, const std::string& key, const std::string& value, DWORD* type,
                  std::vector<unsigned char>* data)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    // Two queries: the first gets the size, the second the data, which is then trimmed to the size
    // that call reports.
    LONG status = RegQueryValueExA(opened, value.c_str(), nullptr, type, nullptr, &size);
    if (status == ERROR_SUCCESS) {
        data->assign(size, 0);
        status = RegQueryValueExA(opened, value.c_str(), nullptr, type, data->data(), &size);
        data->resize(size);
    }
    RegCloseKey(opened);
    return status == ERROR_SUCCESS;
}

bool RegReadString(HKEY root, const std::string& key, const std::string& value, std::string* data)
{
    DWORD type = 0;
    std::vector<unsigned char> bytes;
    if (!RegReadValue(root, key, value, &type, &bytes))
        return false;
    data->assign(bytes.begin(), bytes.end());
    // Trailing NULs are stripped, so a REG_SZ "9.00" reads back without its terminator; the value
    // type is not checked.
    while (!data->empty() && data->back() == '\0')
        data->pop_back();
    return true;
}

static bool RegWrite(HKEY root, const std::string& key, const std::string& value, DWORD type, const void* data,
                     DWORD size)
{
    HKEY opened = nullptr;
    // Creates the key if needed; an empty value name writes the key's default value.
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr) != ERROR_SUCCESS)
        return false;
    const LONG status = RegSetValueExA(opened, value.empty() ? nullptr : value.c_str(), 0, type,
                                       static_cast<const BYTE*>(data), size);
    RegCloseKey(opened);
    return status == ERROR_SUCCESS;
}

bool RegWriteString(HKEY root, const std::string& key, const std::string& value, const std::string& data)
{
    // The size includes the terminating NUL, so "9.00" is written as 5 bytes.
    return RegWrite(root, key, value, REG_SZ, data.c_str(), static_cast<DWORD>(data.size() + 1));
}

bool RegWriteBinary(HKEY root, const std::string& key, const std::string& value, const void* data, DWORD size)
{
    return RegWrite(root, key, value, REG_BINARY, data, size);
}

bool RegDeleteTree(HKEY root, const std::string& key)
{
    // Wine's RegDeleteTreeA removes the key itself as well; Windows keeps it.
    RegDeleteTreeA(root, key.c_str());
    RegDeleteKeyA(root, key.c_str());
    // True when the key is gone.
    return !RegKeyExists(root, key);
}

bool RegValueExists(HKEY root, const std::string& key, const std::string& value)
{
    DWORD type = 0;
    std::vector<unsigned char> bytes;
    return RegReadValue(root, key, value, &type, &bytes);
}

bool SetWindowsVersion(const std::string& version)
{
    // The per-user Wine Version value, the Windows version Wine reports, for example "nt40".
    return RegWriteString(HKEY_CURRENT_USER, "Software\\Wine", "Version", version);
}

bool SetDllOverride(const std::string& dll, const std::string& mode)
{
    // A per-user Wine DLL override for dll.
    return RegWriteString(HKEY_CURRENT_USER, "Software\\Wine\\DllOverrides", dll, mode);
}

// ---------------------------------------------------------------- files

bool FileExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // Folders do not count as files.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // A file that cannot be opened gives an empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

bool WriteFileBytes(const std::string& path, const std::string& bytes)
{
    // Truncates any existing file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool CopyFileTo(const std::string& from, const std::string& to)
{
    // Overwrites an existing target.
    return CopyFileA(from.c_str(), to.c_str(), FALSE) != FALSE;
}

bool MakeFolders(const std::string& path)
{
    // Creates every missing folder on the path; a folder that already exists counts as success.
    return SHCreateDirectoryExA(nullptr, path.c_str(), nullptr) == ERROR_SUCCESS || FolderExists(path);
}

std::vector<std::string> ListFolder(const std::string& path)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = entry.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    // Names come back sorted, without "." and ".."; a missing folder gives none.
    std::sort(names.begin(), names.end());
    return names;
}

FileTimes ReadFileTimes(const std::string& path)
{
    FileTimes times;
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // Backup semantics let folders be opened too; attribute-only access with full sharing keeps
    // the open from conflicting with other holders.
    HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, share, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return times;
    FILE_BASIC_INFO info = {};
    if (GetFileInformationByHandleEx(file, FileBasicInfo, &info, sizeof(info))) {
        // FILETIME ticks are 100 ns, so dividing by 10000 gives milliseconds; 25,000,000 ticks
        // become 2500. A path that cannot be opened leaves the times at their defaults.
        times.written = static_cast<ULONGLONG>(info.LastWriteTime.QuadPart) / 10000;
        times.changed = static_cast<ULONGLONG>(info.ChangeTime.QuadPart) / 10000;
    }
    CloseHandle(file);
    return times;
}

bool ReadLaunch(const std::string& program, Launch* launch)
{
    // Waits up to 20 seconds for the record next to program, then reads its three lines: the
    // command line, the folder and the show state.
    const std::string record = program + ".launch";
    // The record is complete once its three lines are there.
    const auto complete = [&] {
        const std::string text = ReadFileBytes(record);
        return std::count(text.begin(), text.end(), '\n') >= 3;
    };
    if (!WaitUntil(complete, 20000))
        return false;
    std::istringstream lines(ReadFileBytes(record));
    std::getline(lines, launch->commandLine);
    std::getline(lines, launch->folder);
    std::getline(lines, launch->show);
    return true;
}

std::string ServedFolder()
{
    const char* www = std::getenv("QM_BENCH_WWW");
    // Empty when QM_BENCH_WWW is unset.
    return www ? www : "";
}

bool Serve(const std::string& name, const std::string& body, const std::string& rule)
{
    const std::string served = ServedFolder();
    // Without a served folder nothing is written and false comes back.
    if (served.empty() || !WriteFileBytes(served + "\\" + name, body))
        return false;
    const std::string ruleFile = served + "\\" + name + ".misbehave";
    if (rule.empty()) {
        // An empty rule deletes any rule file left by an earlier call.
        DeleteFileA(ruleFile.c_str());
        return true;
    }
    return WriteFileBytes(ruleFile, rule);
}

std::string TempFolder()
{
    char path[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, path);
    std::string folder = path;
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

std::string SystemFolder()
{
    char path[MAX_PATH] = {};
    GetSystemDirectoryA(path, MAX_PATH);
    return path;
}

std::string SpecialFolder(int csidl)
{
    char path[MAX_PATH] = {};
    // The folder is not created when it is missing.
    SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE);
    return path;
}

namespace {

using WineUnixName = char*(CDECL*)(const wchar_t*);

std::string UnixPath(const std::string& windowsPath)
{
    // The function exists only in Wine's kernel32; elsewhere the lookup fails and the result is
    // empty.
    const auto convert = reinterpret_cast<WineUnixName>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert)
        return "";
    // Widens each char to one wchar_t, so only ASCII paths carry over intact.
    const std::wstring wide(windowsPath.begin(), windowsPath.end());
    char* unix = convert(wide.c_str());
    if (!unix)
        return "";
    std::string path = unix;
    // The returned buffer is freed from the process heap.
    HeapFree(GetProcessHeap(), 0, unix);
    return path;
}

}  // namespace

namespace {

// Starts a Unix program of this machine and waits until done() holds: the
// handle of a Unix process does not wait for it.
bool RunUnix(std::string command, const std::function<bool()>& done)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The result depends only on done(), polled for up to 10 seconds.
    return WaitUntil(done, 10000);
}

bool Present(const std::string& path)
{
    // Any kind of entry counts: file, folder or link.
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

bool PlantLink(const std::string& target, const std::string& link)
{
    const std::string from = UnixPath(target);
    const std::string to = UnixPath(link);
    return !from.empty() && !to.empty() &&
           RunUnix("\\\\?\\unix\\bin\\ln -s \"" + from + "\" \"" + to + "\"", [&] { return Present(link); });
}

bool RemovePlantedLink(const std::string& link)
{
    const std::string path = UnixPath(link);
    // Removes the link with rm, then waits until it is gone.
    return !path.empty() && RunUnix("\\\\?\\unix\\bin\\rm \"" + path + "\"", [&] { return !Present(link); });
}

}  // namespace harness
