// The whole life cycle of the real package in one prefix: installed, run
// again over itself, removed through the uninstall entry, updated, with two
// packages at once, with a planted "C:\Program.exe", and with an installation
// folder holding brackets.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <map>
#include <string>
#include <vector>

#include "Harness.h"
#include "InstallBench.h"
#include "ProductRegistry.h"

using harness::BoxRecorder;
using namespace install_bench;

namespace {

// ProgramFilesDir under this key is rewritten so the package picks an installation folder holding
// brackets.
const char kCurrentVersion[] = "Software\\Microsoft\\Windows\\CurrentVersion";
// The planted program leaves this file when it runs; the test requires it never to appear.
const char kPlantedLog[] = "C:\\planted-runs.txt";

// Every registry key and value an installation writes, every file of the
// installation folder, and the shortcuts' targets: path -> content.
using State = std::map<std::string, std::string>;

// Adds the key, each of its values and, recursively, each subkey; a key that cannot be opened adds
// nothing, so a removed key and one never written look the same.
void AddKey(HKEY root, const std::string& rootName, const std::string& path, State* state)
{
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    const std::string name = rootName + "\\" + path;
    (*state)[name] = "(key)";
    // Values are read by index until the call fails, which ends the loop at ERROR_NO_MORE_ITEMS.
    for (DWORD i = 0;; ++i) {
        char value[512];
        // Both lengths are reset each time because RegEnumValueA overwrites them with the lengths
        // it returned.
        DWORD valueLength = sizeof(value);
        BYTE data[2048];
        DWORD dataLength = sizeof(data);
        DWORD type = 0;
        if (RegEnumValueA(key, i, value, &valueLength, nullptr, &type, data, &dataLength) != ERROR_SUCCESS)
            break;
        (*state)[name + " : " + value] =
            std::to_string(type) + " " + std::string(reinterpret_cast<char*>(data), dataLength);
    }
    // Subkey names are gathered first and the handle closed, so no handle of this level stays open
    // while the subkeys are read.
    std::vector<std::string> children;
    for (DWORD i = 0;; ++i) {
        char child[256];
        DWORD childLength = sizeof(child);
        if (RegEnumKeyExA(key, i, child, &childLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        children.push_back(child);
    }
    RegCloseKey(key);
    for (const std::string& child : children)
        AddKey(root, rootName, path + "\\" + child, state);
}

// Folders map to "(folder)" and files to their whole content, so an edited, added or removed file
// shows in a comparison.
void AddFolder(const std::string& folder, State* state)
{
    if (!harness::FolderExists(folder))
        return;
    (*state)[folder] = "(folder)";
    for (const std::string& name : harness::ListFolder(folder)) {
        const std::string path = folder + "\\" + name;
        if (harness::FolderExists(path))
            AddFolder(path, state);
        else
            (*state)[path] = harness::ReadFileBytes(path);
    }
}

// Two snapshots compared with == differ on any added, removed or changed key, value, file or
// shortcut target.
State MachineState()
{
    State state;
    for (const char* key : {".fly", ".qmh", "MIME\\Database\\Content Type\\application/fly",
                            "MIME\\Database\\Content Type\\application/qmh", "QmInstaller.QuillmapperInstaller",
                            "QmInstaller.QuillmapperInstaller.2", "QuillHeader"})
        AddKey(HKEY_CLASSES_ROOT, "HKCR", key, &state);
    AddKey(HKEY_CURRENT_USER, "HKCU", "Software\\Netscape", &state);
    AddKey(HKEY_LOCAL_MACHINE, "HKLM", "Software\\Corvane", &state);
    AddKey(HKEY_LOCAL_MACHINE, "HKLM", kUninstallKey, &state);
    AddFolder(InstallFolder(), &state);
    AddFolder(harness::SpecialFolder(CSIDL_PROGRAMS) + "\\Corvane", &state);
    for (const std::string& link : {DesktopLink(), ProgramsMenuLink()}) {
        const Shortcut shortcut = ReadShortcut(link);
        // A shortcut that cannot be loaded adds no entry, just as an absent one.
        if (shortcut.loaded)
            state[link] = shortcut.target + " | " + shortcut.description;
    }
    return state;
}

std::string Package()
{
    return harness::DistPath("QMv30.exe");
}

bool SetupProcessesEnded()
{
    // Polls up to 60 s for no process named Setup.exe; false when one is still running then.
    return harness::WaitUntil([] { return !harness::ProcessRunning("Setup.exe"); }, 60000);
}

// Runs the package silently, as a user's second double click would run it
// after the first; expects a clean run.
void RunPackage()
{
    // Created before the run, so any box the package shows during it is recorded.
    BoxRecorder boxes;
    const auto run = harness::RunProcess(Package() + " [SW]{SILENT}", "C:\\", 120000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);
    // The message is streamed only when the check fails, so [0] is read only when there is a box.
    EXPECT_TRUE(boxes.Summary().empty()) << boxes.Summary()[0];
    EXPECT_FALSE(harness::FolderExists(harness::TempFolder() + "\\QMInst"));
    EXPECT_TRUE(SetupProcessesEnded());
}

// Starts the uninstall entry's command as the system's program list does,
// with no application name, and waits for both stages.
void RunUninstallEntry(const std::string& expectedBox)
{
    std::string command;
    // The command is run exactly as stored, quoting included.
    ASSERT_TRUE(harness::RegReadString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString", &command));
    BoxRecorder boxes;
    const auto run = harness::RunProcess(command, "C:\\", 30000);
    ASSERT_TRUE(run.finished);
    ASSERT_TRUE(SetupProcessesEnded());
    // Waits for the first box; the comparison then also fails on any further box.
    ASSERT_TRUE(boxes.WaitForBoxes(1, 10000));
    EXPECT_EQ(std::vector<std::string>{expectedBox}, boxes.Summary());
}

// In the "title | text" form that Summary gives for a box.
const std::string kUninstalled = "QuillMapper 3.0 Uninstall | Uninstall Complete";

}  // namespace

TEST(Lifecycle, PackageRunOverItselfLeavesAFreshInstallationEveryTime)
{
    CaptureBrowser();
    RunPackage();
    // The state after the first install is the reference each later run over an installation must
    // reproduce.
    const State fresh = MachineState();
    ASSERT_TRUE(fresh.count(InstallFolder() + "\\Setup.exe"));
    RunUninstallEntry(kUninstalled);
    const State removed = MachineState();
    EXPECT_FALSE(removed.count(InstallFolder()));

    // Runs 2 to 4 each install over the previous run's installation, so anything that piles up
    // from run to run makes a snapshot differ.
    for (int run = 2; run <= 4; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        RunPackage();
        EXPECT_EQ(fresh, MachineState());
    }
    RunUninstallEntry(kUninstalled);
    // After three installs over one another the uninstall must leave what the first uninstall
    // left.
    EXPECT_EQ(removed, MachineState());
}

TEST(Lifecycle, TwoPackagesStartedTogetherBothSucceed)
{
    CaptureBrowser();
    State together;
    {
        BoxRecorder boxes;
        // Both start before either is waited for, so the two runs overlap.
        HANDLE first = harness::StartProcess(Package() + " [SW]{SILENT}", "C:\\");
        HANDLE second = harness::StartProcess(Package() + " [SW]{SILENT}", "C:\\");
        ASSERT_NE(nullptr, first);
        ASSERT_NE(nullptr, second);
        for (HANDLE package : {first, second}) {
            const bool ended = WaitForSingleObject(package, 180000) == WAIT_OBJECT_0;
            // Starts non-zero so a failed GetExitCodeProcess cannot pass as success; a package
            // still running reads STILL_ACTIVE and fails too.
            DWORD code = 99;
            GetExitCodeProcess(package, &code);
            // A package that did not end in 180 s is stopped so it cannot outlive the test.
            if (!ended)
                TerminateProcess(package, 1);
            CloseHandle(package);
            EXPECT_TRUE(ended);
            EXPECT_EQ(0u, code);
        }
        EXPECT_TRUE(boxes.Summary().empty()) << boxes.Summary()[0];
        ASSERT_TRUE(SetupProcessesEnded());
        // Taken inside the block, while the recorder still exists.
        together = MachineState();
    }
    RunUninstallEntry(kUninstalled);
    RunPackage();
    EXPECT_EQ(MachineState(), together) << "the same as one package alone";
}

TEST(Lifecycle, PlantedProgramInAPathPrefixNeverRuns)
{
    CaptureBrowser();
    // An unquoted path starting "C:\Program Files\" can be started as C:\Program.exe with the rest
    // as arguments.
    ASSERT_TRUE(harness::CopyFileTo(harness::FixturePath("PlantedProgram.exe"), "C:\\Program.exe"));
    // A temporary folder with a blank, so that the working folder and the
    // uninstall's copy have one as well.
    const std::string temp = "C:\\Program Temp";
    ASSERT_TRUE(harness::MakeFolders(temp));
    // Child processes inherit these, so the package's temporary folder has a blank.
    SetEnvironmentVariableA("TEMP", temp.c_str());
    SetEnvironmentVariableA("TMP", temp.c_str());
    const std::string dir = InstallFolder();
    // The folder must start with "C:\Program Files\", or the planted program would share no prefix
    // with it.
    ASSERT_EQ(0u, dir.find("C:\\Program Files\\"));

    RunPackage();
    ExpectRegistryTable(dir, kVersion);
    // Over an installation whose entry an earlier build wrote unquoted.
    ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString",
                                      dir + "\\Setup.exe [OP]/U"));
    RunPackage();
    ExpectRegistryTable(dir, kVersion);
    EXPECT_TRUE(harness::FileExists(dir + "\\QuillMapper.exe"));
    EXPECT_TRUE(harness::FileExists(temp + "\\Setup.exe")) << "the reinstall's uninstall ran from the temporary folder";

    RunUninstallEntry(kUninstalled);
    EXPECT_FALSE(harness::FolderExists(dir));
    EXPECT_FALSE(harness::RegKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    EXPECT_FALSE(harness::FileExists(kPlantedLog)) << harness::ReadFileBytes(kPlantedLog);
}

TEST(Lifecycle, FolderWithBracketsInstallsUpdatesAndUninstalls)
{
    CaptureBrowser();
    ASSERT_TRUE(harness::MakeFolders("C:\\Apps [x]"));
    ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kCurrentVersion, "ProgramFilesDir", "C:\\Apps [x]"));
    const std::string dir = "C:\\Apps [x]\\Corvane\\QuillMapper";
    RunPackage();
    ExpectRegistryTable(dir, kVersion);

    // An update from the web server: the first stage hands this folder to the
    // second in "[FN]", and the second deploys into it.
    const std::string www = harness::ServedFolder();
    // An empty path means no web server is running.
    ASSERT_NE("", www) << "needs the tests' web server";
    const std::string published = harness::FixturePath("updates\\unsigned-newer");
    ASSERT_TRUE(harness::MakeFolders(www + "\\unsigned-newer"));
    ASSERT_TRUE(harness::CopyFileTo(published + "\\Updates.txt", www + "\\Updates.txt"));
    ASSERT_TRUE(harness::CopyFileTo(published + "\\basic.cab", www + "\\unsigned-newer\\basic.cab"));
    // Points the installed Setup.exe at the local web server that serves the copied update files.
    ASSERT_TRUE(harness::ReplaceResource(dir + "\\Setup.exe", "SERVER", 130, "127.0.0.1"));
    {
        BoxRecorder boxes;
        // Quoted, because the path holds blanks and brackets; started from the installation folder
        // itself.
        const auto run = harness::RunProcess("\"" + dir + "\\Setup.exe\" [OP]/P", dir, 120000);
        ASSERT_TRUE(run.finished);
        ASSERT_TRUE(boxes.WaitForBoxes(1, 60000));
        EXPECT_EQ(std::vector<std::string>{"QuillMapper 3.0 Update | Update Complete"}, boxes.Summary());
        // The clean-up stage removes the working folder.
        const std::string work = harness::TempFolder() + "\\QMInst";
        EXPECT_TRUE(harness::WaitUntil([&] { return !harness::FolderExists(work); }, 30000));
        EXPECT_TRUE(SetupProcessesEnded());
    }
    // The update replaced Setup.exe with the newer build byte for byte.
    EXPECT_TRUE(harness::ReadFileBytes(dir + "\\Setup.exe") ==
                harness::ReadFileBytes(harness::FixturePath("setup-newer\\Setup.exe")));
    ExpectRegistryTable(dir, "3.00.006.00");
    // The update restarted the application.
    EXPECT_TRUE(harness::WaitUntil([] { return harness::ProcessRunning("QuillMapper.exe"); }, 10000));

    RunUninstallEntry(kUninstalled);
    EXPECT_FALSE(harness::FolderExists(dir));
    EXPECT_FALSE(harness::RegKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    EXPECT_FALSE(harness::RegKeyExists(HKEY_LOCAL_MACHINE, kGlobalsKey));
    EXPECT_FALSE(harness::ProcessRunning("QuillMapper.exe")) << "the uninstall stopped the application";
    // Stops a left-over application so it does not carry into later tests.
    harness::KillProcesses("QuillMapper.exe");
}
