// What the launcher does about earlier installations before it unpacks: the
// version gate and the silent uninstall of the installed version, older
// releases' uninstallers, and a running application.
#include <gtest/gtest.h>

#include "LauncherBench.h"
#include "ProductRegistry.h"

using harness::BoxRecorder;
using launcher::RecordedRuns;
using launcher::RecorderPackage;
using launcher::RunPackage;
using launcher::WorkFolder;

namespace {

// Log the command recorder fills with one record per start; each case deletes it first so that
// RecordedRuns sees only that case's starts.
const char kRunLog[] = "C:\\launcher-runs.txt";

// Command line that starts the command-recorder fixture with the given arguments; registered as an
// uninstaller, each of its starts shows up in the run log.
std::string Recorder(const std::string& arguments)
{
    return harness::FixturePath("CommandRecorder.exe") + " " + arguments;
}

// The command the launcher is expected to start: the quoted Setup.exe in the working folder, with
// no arguments.
std::string SetupCommand()
{
    return "\"" + WorkFolder() + "\\Setup.exe\"";
}

// Registry path of an entry named name under kUninstallRoot, where these tests register the
// uninstallers.
std::string UninstallEntry(const std::string& name)
{
    return std::string(kUninstallRoot) + "\\" + name;
}

// Keeps only the command line of each recorded start, in log order.
std::vector<std::string> Commands()
{
    std::vector<std::string> commands;
    for (const auto& run : RecordedRuns())
        commands.push_back(run.command);
    return commands;
}

}  // namespace

TEST(EarlierInstallations, InstalledVersionIsRefusedWhenNewerElseUninstalledSilently)
{
    const std::string installedFolder = "C:\\QuillMapper Old";
    ASSERT_TRUE(harness::MakeFolders(installedFolder));
    const std::string uninstall = Recorder("{DELAY} uninstall");
    const struct {
        const char* name;
        const char* installed;
        bool withFolder;
        bool refused;
        bool uninstalled;
    } cases[] = {
        {"same version", "3.00.005.02", true, false, true},
        {"older version", "2.06.001", true, false, true},
        {"newer version", "3.00.006", true, true, false},
        {"older version without folder", "2.06.001", false, false, false},
        {"newer version without folder", "3.00.006", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The key is removed first so that a BasicDir written by an earlier case cannot leak into
        // a without-folder case.
        harness::RegDeleteTree(HKEY_LOCAL_MACHINE, kGlobalsKey);
        DeleteFileA(kRunLog);
        ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicVer", c.installed));
        // Written as the setup program spells it; the launcher asks for "Basicdir".
        if (c.withFolder) {
            ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicDir", installedFolder));
        }
        ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, UninstallEntry("QuillMapper"), "UninstallString",
                                          uninstall));

        BoxRecorder boxes;
        const auto run = RunPackage(RecorderPackage());
        ASSERT_TRUE(run.finished);
        const auto runs = RecordedRuns();
        // A refusal stops before anything is unpacked or started: there is no recorded start and
        // no working folder.
        if (c.refused) {
            EXPECT_EQ(1638u, run.exitCode);
            EXPECT_EQ(std::vector<std::string>{"QuillMapper Install | The current version of QuillMappper is newer "
                                               "then the one you are trying to install.\nUse \"Add-Remove "
                                               "Program\" to manualy uninstall the current version and try again"},
                      boxes.Summary());
            EXPECT_TRUE(runs.empty());
            EXPECT_FALSE(harness::FolderExists(WorkFolder()));
            continue;
        }
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_TRUE(boxes.Summary().empty());
        // Without BasicDir the registered uninstaller is not started, and only setup runs.
        if (!c.uninstalled) {
            EXPECT_EQ(std::vector<std::string>{SetupCommand()}, Commands());
            continue;
        }
        // The uninstaller sleeps before it records: a launcher that did not
        // wait would have started the setup program first.
        ASSERT_EQ(2u, runs.size());
        // The registered command gets " [SW]{SILENT}" appended and runs with the installed folder
        // as its current folder.
        EXPECT_EQ(uninstall + " [SW]{SILENT}", runs[0].command);
        EXPECT_EQ(installedFolder, runs[0].folder);
        EXPECT_EQ(SetupCommand(), runs[1].command);
    }
}

TEST(EarlierInstallations, UninstallersOfListedOlderReleasesRunOneAfterAnother)
{
    // Only the first two entries are expected to run; the others are a Pro edition, the same
    // 3.00.005 release and another product. The second is matched by its display name 2.06.003,
    // since the OldReleases test expects a bare "QuillMapper 2.06" not to count.
    const struct {
        const char* key;
        const char* displayName;
        std::string command;
    } entries[] = {
        {"QuillMapper 3.00.001", "QuillMapper 3.00.001",
         Recorder("{DELAY} C:\\WINDOWS\\UNWISE.EXE C:\\QM\\INSTALL.LOG")},
        {"QuillMapper 2.06", "QuillMapper 2.06.003", Recorder("{DELAY} old-2.06")},
        {"QuillMapper Pro", "QuillMapper Pro 3.00.001", Recorder("pro-edition")},
        {"QuillMapper 3.00.005", "QuillMapper 3.00.005", Recorder("not-listed")},
        {"Other 2.06", "Other 2.06.001", Recorder("other-product")},
    };
    for (const auto& entry : entries) {
        ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, UninstallEntry(entry.key), "DisplayName",
                                          entry.displayName));
        ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, UninstallEntry(entry.key), "UninstallString",
                                          entry.command));
    }

    BoxRecorder boxes;
    const auto run = RunPackage(RecorderPackage());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_TRUE(boxes.Summary().empty());
    // Setup must come last, but the order of the two uninstallers is not checked, so they are
    // sorted before the comparison. UNWISE gets /S inserted; the other runs unchanged, without the
    // [SW]{SILENT} suffix.
    auto commands = Commands();
    ASSERT_EQ(3u, commands.size());
    EXPECT_EQ(SetupCommand(), commands.back());
    commands.pop_back();
    std::sort(commands.begin(), commands.end());
    EXPECT_EQ((std::vector<std::string>{Recorder("{DELAY} C:\\WINDOWS\\UNWISE.EXE /S C:\\QM\\INSTALL.LOG"),
                                        Recorder("{DELAY} old-2.06")}),
              commands);
}

// Starts the application stand-in as a program file named name and waits
// until it has signalled its event; null when it never did.
HANDLE StartStandIn(const std::string& name)
{
    const std::string copy = "C:\\app\\" + name;
    if (!harness::MakeFolders("C:\\app") || !harness::CopyFileTo(harness::DistPath("QuillMapper.exe"), copy))
        return nullptr;
    HANDLE application = harness::StartProcess(copy);
    // Polls for up to 10000 through WaitUntil; each try opens the event afresh and closes it
    // again, and the zero timeout only tests whether it is already signalled.
    const bool running = application && harness::WaitUntil(
                                            [] {
                                                HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, "Quill is Running");
                                                const bool signalled =
                                                    event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
                                                if (event)
                                                    CloseHandle(event);
                                                return signalled;
                                            },
                                            10000);
    if (application && !running) {
        TerminateProcess(application, 1);
        CloseHandle(application);
        return nullptr;
    }
    return application;
}

// The application is asked to close; a program of another name that signals
// the event and stores its window is left alone (it would close on WM_CLOSE
// all the same).
TEST(EarlierInstallations, RunningApplicationIsAskedToCloseButNoOtherProgram)
{
    // The same program runs under two names, and only the one named QuillMapper.exe is expected to
    // be closed.
    for (const bool application : {true, false}) {
        SCOPED_TRACE(application ? "QuillMapper.exe" : "Notes.exe");
        HANDLE process = StartStandIn(application ? "QuillMapper.exe" : "Notes.exe");
        ASSERT_NE(nullptr, process);
        DeleteFileA(kRunLog);
        const auto run = RunPackage(RecorderPackage());
        // The other name gets only 2000 to show that it was left running; a survivor is then
        // terminated so that the next case and later tests start without it.
        const bool closed = WaitForSingleObject(process, application ? 10000 : 2000) == WAIT_OBJECT_0;
        if (!closed) {
            TerminateProcess(process, 1);
            WaitForSingleObject(process, 5000);
        }
        CloseHandle(process);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_EQ(application, closed);
        // In both cases the launcher goes on to start setup exactly once.
        EXPECT_EQ(std::vector<std::string>{SetupCommand()}, Commands());
    }
}
