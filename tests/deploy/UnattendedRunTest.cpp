// Unattended runs of the real programs: each documented exit code given its
// cause, every run with {QUIET} and a log, showing no box and no window and
// leaving what its boxes would have said in the log (a row for every step of
// the programs that shows boxes); and the installer lock, on which only a
// quiet run gives up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "Harness.h"
#include "ProductRegistry.h"
#include "CabinetWriter.h"
#include "DeployBench.h"
#include "InstallBench.h"
#include "LauncherBench.h"

namespace {

// Registry key holding the recorded BasicVer: Update writes the installed version there, and
// NewerVersionInstalled writes a higher one.
const char kGlobals[] = "Software\\Corvane\\QuillMapper Globals";

// The command of a row, and what must live while it runs (a file holder).
struct Arranged {
    std::string command;  // without the log section, which the test adds
    // Type-erased owner of whatever must outlive the run, such as a FileHolder; the test keeps the
    // Arranged until it ends, and null means there is nothing to keep.
    std::shared_ptr<void> keep;
};

// One parameter of the UnattendedRun suite.
struct Row {
    // Also becomes the generated test name, so it must be a valid gtest name.
    const char* name;
    // Exit code the run must end with.
    DWORD code;
    // The boxes the run would have shown ("caption | text", or its start).
    std::vector<std::string> boxes;
    // Another text the log holds; empty: none.
    std::string logged;
    // Called at the start of the test; sets up the cause and returns the command.
    std::function<Arranged()> arrange;
};

// Lets gtest print a Row by its name rather than as raw bytes.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

// Quotes the program path, appends arguments, which must begin with a space, and adds {QUIET}; the
// test appends the log switch after that.
Arranged Quiet(const std::string& program, const std::string& arguments = "")
{
    return {"\"" + program + "\"" + arguments + " [SW]{QUIET}", nullptr};
}

// Path of a copy of the distributed package with one resource replaced by bytes.
std::string PackageWith(const char* type, WORD id, const std::string& bytes)
{
    return launcher::PatchedPackage(harness::DistPath("QMv30.exe"), type, id, bytes);
}

// The installation's registered quiet uninstall command; a missing value fails the current test
// and returns an empty string, and the HasFailure check in the test then stops before running it.
std::string QuietUninstallString()
{
    std::string command;
    EXPECT_TRUE(harness::RegReadString(HKEY_LOCAL_MACHINE, kUninstallKey, "QuietUninstallString", &command));
    return command;
}

// ---------------------------------------------------------------- updates

std::string Complemented(std::string text)
{
    // Flips every bit of each byte, so applying it twice gives back the input; for example 'A'
    // (0x41) becomes 0xBE.
    for (char& c : text)
        c = static_cast<char>(~static_cast<unsigned char>(c));
    return text;
}

// One update record: the key, the version 3.00.006 and the complemented address, ending in a
// newline.
std::string Record(const std::string& key, const std::string& url)
{
    return key + " 3.00.006 " + Complemented(url) + "\n";
}

// Serves body as name; rule makes the bench's web server misbehave for it.
void Serve(const std::string& name, const std::string& body, const std::string& rule = "")
{
    // The served folder comes from the QM_BENCH_WWW environment variable; when it is unset the
    // folder is empty and the expectation below fails the row.
    const std::string served = std::getenv("QM_BENCH_WWW") ? std::getenv("QM_BENCH_WWW") : "";
    EXPECT_FALSE(served.empty()) << "needs the bench's web server";
    EXPECT_TRUE(harness::WriteFileBytes(served + "\\" + name, body));
    // A rule goes into a side file named after the served file with ".misbehave" added; an empty
    // rule writes no side file.
    if (!rule.empty()) {
        EXPECT_TRUE(harness::WriteFileBytes(served + "\\" + name + ".misbehave", rule));
    }
}

// An installation whose setup program asks 127.0.0.1 for updates; the
// command of its update.
Arranged Update()
{
    const std::string dir = "C:\\Quill Maps";
    // Builds a minimal installation: the setup program, an application file and the recorded
    // version 3.00.005.02.
    harness::MakeFolders(dir);
    harness::CopyFileTo(harness::DistPath("Setup.exe"), dir + "\\Setup.exe");
    harness::WriteFileBytes(dir + "\\QuillMapper.exe", "installed application");
    harness::RegWriteString(HKEY_LOCAL_MACHINE, kGlobals, "BasicVer", "3.00.005.02");
    // Points the copied setup program's SERVER resource 130 at 127.0.0.1.
    EXPECT_TRUE(harness::ReplaceResource(dir + "\\Setup.exe", "SERVER", 130, "127.0.0.1"));
    // [OP]/P runs the installed copy's update.
    return Quiet(dir + "\\Setup.exe", " [OP]/P");
}

// ---------------------------------------------------------------- rows

const std::vector<Row>& Rows()
{
    // Built once, on the first call when the suite is instantiated; each arrange lambda runs only
    // when its own test runs.
    static const std::vector<Row> rows = {
        {"Installed", 0, {}, "", [] { return Arranged{deploy::Package() + " [SW]{QUIET}", nullptr}; }},
        // The download page is not opened either.
        {"PrerequisiteMissing", 2, {"Installation Error | No DirectX"}, "download page not opened ({QUIET}): http://",
         [] {
             // An empty override for ddraw, which Wine takes as disabled, so the prerequisite
             // check fails with 2.
             harness::SetDllOverride("ddraw", "");
             return Arranged{deploy::Package() + " [SW]{QUIET}", nullptr};
         }},
        {"ProductCabinetDamaged", 20, {"ERROR FDI | ERROR", "Extraction Error | Corrupted Cabinet"}, "",
         [] {
             const std::string cabinet = launcher::ResourceBytes(harness::DistPath("QMv30.exe"), "CABFILE", 132);
             // Half a cabinet: the extraction library's error box comes first, then the package's
             // own box, and the run ends with 20.
             return Quiet(PackageWith("CABFILE", 132, cabinet.substr(0, cabinet.size() / 2)));
         }},
        {"PackedLibraryDamaged", 20, {"Extraction Error | Corrupted File"}, "",
         [] {
             launcher::RemovePlatformCabinet();
             // Ten digits replace the packed library, with the platform's cabinet library removed
             // first; the run ends with 20.
             return Quiet(PackageWith("ZQMFILE", 134, "0123456789"));
         }},
        {"InstallationFolderNotMade", 21, {"Directory Creation Error | "}, "",
         [] {
             // A plain file where the vendor folder belongs keeps the installation folder from
             // being made, giving 21.
             harness::WriteFileBytes("C:\\Program Files\\Corvane", "a file where the vendor's folder goes");
             return Arranged{deploy::Package() + " [SW]{QUIET}", nullptr};
         }},
        {"ShortcutNotSaved", 22, {"Installation Error | Save failed!"}, "",
         [] {
             // A folder at the desktop shortcut's path makes saving the shortcut fail, giving 22.
             harness::MakeFolders(install_bench::DesktopLink());
             return Arranged{deploy::Package() + " [SW]{QUIET}", nullptr};
         }},
        // A copy of the setup program outside the installation removes nothing.
        {"UninstallFromACopy", 23, {"Uninstall Error | Unable To Uninstall"}, "",
         [] { return Quiet(harness::DistPath("Setup.exe"), " [OP]/U"); }},
        {"UninstallLeavesAFile", 24,
         {"Uninstall Error 3 | ", "Uninstall Error | Link", "Uninstall Error | Unable To Uninstall"}, "",
         [] {
             // Installs first so there is something to uninstall; then the shortcut is removed and
             // a file is held for 60 seconds, which together lead to three boxes and 24.
             EXPECT_EQ(0u, deploy::InstallQuietly());
             DeleteFileA(install_bench::DesktopLink().c_str());
             auto holder = std::make_shared<harness::FileHolder>(install_bench::InstallFolder() + "\\qmap_default.htm",
                                                               60000);
             EXPECT_TRUE(holder->Held());
             // The holder travels in keep, so the file stays held while the uninstall runs.
             return Arranged{QuietUninstallString(), holder};
         }},
        {"UpdateServerAnswersWithAnError", 30, {"Error (6) | Internet Connection Error"}, "", [] { return Update(); }},
        {"UpdateDownloadCutShort", 31, {"Error (2) | Internet Connection Error"}, "",
         [] {
             // The "cut 5" rule makes the web server misbehave on the update list; the run ends
             // with 31.
             Serve("Updates.txt", Record("DX5", "http://127.0.0.1/basic.cab"), "cut 5");
             return Update();
         }},
        {"UpdateCabinetIsNone", 32, {"Update Error | "}, "",
         [] {
             Serve("Updates.txt", Record("DX5", "http://127.0.0.1/basic.cab"));
             // The cabinet address answers with a page instead of a cabinet, giving 32.
             Serve("basic.cab", "<html>Service unavailable</html>");
             return Update();
         }},
        {"NoUpdateForThisInstallation", 33, {"QuillMapper Update Error | Invalid URL"}, "",
         [] {
             // With its only record under DX5_French, the run ends with 33 and an Invalid URL box.
             Serve("Updates.txt", Record("DX5_French", "http://127.0.0.1/basic.cab"));
             return Update();
         }},
        {"SetupCannotStart", 1603, {"Installation Error | Failed to install QuillMapper"}, "",
         [] {
             // A cabinet whose Setup.exe is plain text, so the setup program cannot start and the
             // package ends with 1603.
             const cabtest::CabinetEntry setup = {"Setup.exe", "not a program", cabtest::DosDate(2004, 6, 1),
                                                  cabtest::DosTime(12, 0, 0), 0x20};
             return Quiet(PackageWith("CABFILE", 132, cabtest::MakeCabinet({setup})));
         }},
        {"WindowsNt4", 1633,
         {"Installation Error | This version of QuillMapper does not run on windows NT\\nInstallation will abort"}, "",
         [] {
             harness::SetWindowsVersion("nt40");
             return Arranged{deploy::Package() + " [SW]{QUIET}", nullptr};
         }},
        {"NewerVersionInstalled", 1638,
         {"QuillMapper Install | The current version of QuillMappper is newer then the one you are trying to "
          "install.\\nUse \"Add-Remove Program\" to manualy uninstall the current version and try again"},
         "",
         [] {
             harness::RegWriteString(HKEY_LOCAL_MACHINE, kGlobals, "BasicVer", "9.00");
             return Arranged{deploy::Package() + " [SW]{QUIET}", nullptr};
         }},
    };
    return rows;
}

class UnattendedRun : public ::testing::TestWithParam<Row> {};

}  // namespace

TEST_P(UnattendedRun, EndsWithItsCodeShowsNothingAndLogsTheBoxes)
{
    const Row& row = GetParam();
    // Browser capture starts before the cause and the run, so any page that gets opened is
    // recorded.
    install_bench::CaptureBrowser();
    const std::string log = deploy::LogFolder() + "\\run.log";
    const Arranged arranged = row.arrange();
    // Stops if arranging already failed, so no command built on a failed setup is run.
    ASSERT_FALSE(HasFailure());
    // Started before the run so that boxes are answered and windows noted.
    harness::BoxRecorder boxes;
    const auto run = harness::RunProcess(arranged.command + "[LOG]" + log, "C:\\", 120000);
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(deploy::SetupProcessesEnded());
    EXPECT_EQ(row.code, run.exitCode);
    // Any recorded box fails the row.
    EXPECT_TRUE(boxes.Summary().empty()) << boxes.Summary()[0];
    for (const auto& window : boxes.Windows())
        ADD_FAILURE() << "window shown: " << window.className << " \"" << window.title << "\"";
    EXPECT_TRUE(install_bench::RecordedCommandLines().empty()) << "no page was opened";

    const auto entries = deploy::ReadLog(log);
    // Each expected box, whole or by its start, must be logged as not shown.
    for (const std::string& box : row.boxes)
        EXPECT_TRUE(deploy::BoxLoggedNotShown(entries, box)) << box << " in\n" << deploy::Describe(entries);
    if (!row.logged.empty()) {
        EXPECT_TRUE(deploy::LogHolds(entries, row.logged)) << row.logged;
    }
    // The exit line names the code and then an explanation in parentheses, as in "exit code 0
    // (success)".
    EXPECT_TRUE(deploy::LogHolds(entries, "exit code " + std::to_string(row.code) + " ("));
}

// Each row becomes a parameter, and each test is named after its row.
INSTANTIATE_TEST_SUITE_P(Codes, UnattendedRun, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// The window check sees windows: an interactive run shows its status window.
TEST(UnattendedRun, TheRecorderSeesAnInteractiveRunsWindow)
{
    harness::BoxRecorder boxes;
    // Control run: without {QUIET} the package's status window must be seen.
    ASSERT_TRUE(launcher::RunPackage("\"" + launcher::RecorderPackage() + "\"", "[SW]{SILENT}").finished);
    const auto windows = boxes.Windows();
    EXPECT_TRUE(std::any_of(windows.begin(), windows.end(),
                            [](const harness::WindowSnapshot& window) { return window.className == "QMv30"; }));
}

namespace {

// Holds the installer lock as another package would.
class LockHolder {
public:
    // Created already owning the named global mutex, as another installation would; Held only
    // reports that a handle came back.
    LockHolder() : mutex_(CreateMutexA(nullptr, TRUE, "Global\\QuillMapper Installer")) {}
    ~LockHolder() { Release(); }
    bool Held() const { return mutex_ != nullptr; }
    // Gives up ownership and closes the handle; a second call does nothing, so the destructor can
    // always call it.
    void Release()
    {
        if (!mutex_)
            return;
        ReleaseMutex(mutex_);
        CloseHandle(mutex_);
        mutex_ = nullptr;
    }

private:
    HANDLE mutex_;
};

}  // namespace

// 1618: another installation holds the lock for a minute.
TEST(UnattendedRun, OnlyAQuietRunGivesUpOnTheLockAfterAMinute)
{
    LockHolder lock;
    ASSERT_TRUE(lock.Held());
    const std::string log = deploy::LogFolder() + "\\lock.log";
    const std::string package = "\"" + launcher::RecorderPackage() + "\"";
    // This run starts while the lock is held and must keep waiting.
    HANDLE silent = harness::StartProcess(package + " [SW]{SILENT}");
    ASSERT_NE(nullptr, silent);
    const DWORD start = GetTickCount();
    const auto quiet = harness::RunProcess(package + " [SW]{QUIET}[LOG]" + log, "", 120000);
    // Unsigned tick difference, which stays correct across a GetTickCount wrap.
    const DWORD waited = GetTickCount() - start;
    ASSERT_TRUE(quiet.finished);
    EXPECT_EQ(1618u, quiet.exitCode);
    // About a minute of waiting, with a second of slack.
    EXPECT_GE(waited, 59000u);
    // Neither run launched the setup program while the lock was held.
    EXPECT_TRUE(launcher::RecordedRuns().empty()) << "nothing ran while the lock was held";
    const auto entries = deploy::ReadLog(log);
    EXPECT_TRUE(deploy::HoldsInOrder(entries, {{"QMv30", "another installation is running"},
                                               {"QMv30", "installer lock not taken"},
                                               {"QMv30", "exit code 1618"}}));

    // The silent run still waits, and goes on once the lock is free.
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(silent, 0));
    // Freeing the lock lets the silent run go on and finish.
    lock.Release();
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(silent, 60000));
    // Starts non-zero so a failed GetExitCodeProcess cannot pass as success.
    DWORD code = 1;
    GetExitCodeProcess(silent, &code);
    CloseHandle(silent);
    EXPECT_EQ(0u, code);
    // Exactly one launch, from the silent run.
    EXPECT_EQ(1u, launcher::RecordedRuns().size());
}
