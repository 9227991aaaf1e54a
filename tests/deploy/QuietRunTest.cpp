// {QUIET}: no box and no window, what a box would have said in the log, and
// a bounded wait for another installation.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Bench.h"
#include "DeployBench.h"
#include "LauncherBench.h"

namespace {

// Registry key under HKEY_LOCAL_MACHINE whose BasicVer value the "earlier installations" row
// raises; ForgetCause removes the whole key.
const char kGlobals[] = "Software\\Corvane\\QuillMapper Globals";

// Undoes the causes the rows set up: the per-user Wine Version value from the platform row and the
// key from the earlier-installations row. It runs before each row and after the loop, so one row's
// cause cannot turn the next run into a different failure.
void ForgetCause()
{
    HKEY wine = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Wine", 0, KEY_SET_VALUE, &wine) == ERROR_SUCCESS) {
        RegDeleteValueA(wine, "Version");
        RegCloseKey(wine);
    }
    bench::RegDeleteTree(HKEY_LOCAL_MACHINE, kGlobals);
}

// One quiet run: its trace label, the exit code it must end with, and the box it would have shown.
struct Row {
    const char* part;
    DWORD code;
    std::string box;  // "caption | text" as the log gives it
    // Arranges the cause; returns the package to run.
    std::function<std::string()> arrange;
};

const Row kRows[] = {
    {"platform check", 1633,
     "Installation Error | This version of QuillMapper does not run on windows NT\\nInstallation will abort",
     [] {
         // Reporting Windows NT 4.0 makes the package refuse the platform with 1633.
         bench::SetWindowsVersion("nt40");
         return launcher::RecorderPackage();
     }},
    {"payload", 20, "Extraction Error | Corrupted File",
     [] {
         launcher::RemovePlatformCabinet();
         // Keeps only the first 10 bytes of resource ZQMFILE 134 and builds a package carrying
         // that truncated copy, which must end with 20 and a corrupted-file box.
         const std::string packed = launcher::ResourceBytes(launcher::RecorderPackage(), "ZQMFILE", 134);
         return launcher::PatchedPackage(launcher::RecorderPackage(), "ZQMFILE", 134, packed.substr(0, 10));
     }},
    {"earlier installations", 1638,
     "QuillMapper Install | The current version of QuillMappper is newer then the one you are trying to "
     "install.\\nUse \"Add-Remove Program\" to manualy uninstall the current version and try again",
     [] {
         // A recorded version of 9.00 is newer than the package's, giving 1638.
         bench::RegWriteString(HKEY_LOCAL_MACHINE, kGlobals, "BasicVer", "9.00");
         return launcher::RecorderPackage();
     }},
    {"working folder", 20, "Extraction Error | Corrupted Cabinet",
     [] {
         // Cabinet resource CABFILE 132 becomes 2000 'x' bytes, which cannot be extracted, so the
         // run ends with 20.
         return launcher::PatchedPackage(launcher::RecorderPackage(), "CABFILE", 132, std::string(2000, 'x'));
     }},
};

TEST(QuietRun, NoBoxNoWindowAndTheBoxTextInTheLog)
{
    const std::string log = deploy::LogFolder() + "\\quiet.log";
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.part);
        ForgetCause();
        // Deleting the log first means every entry read below comes from this row's run.
        DeleteFileA(log.c_str());
        const std::string package = row.arrange();
        ASSERT_FALSE(package.empty());
        // The recorder starts before the run so any box or window the package shows is caught and
        // answered.
        bench::BoxRecorder boxes;
        const auto run = launcher::RunPackage("\"" + package + "\"", "[SW]{QUIET}[LOG]" + log);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(row.code, run.exitCode);
        // Summary lists every message box the recorder saw; with {QUIET} there must be none.
        EXPECT_TRUE(boxes.Summary().empty());
        // Any visible top-level window of another process seen during the run fails the row.
        for (const auto& window : boxes.Windows())
            ADD_FAILURE() << "window shown: " << window.className << " \"" << window.title << "\"";
        const auto entries = deploy::ReadLog(log);
        // The suppressed box must appear in the log after "box not shown ({QUIET}): ", in the
        // "caption | text" form of Row::box.
        EXPECT_TRUE(deploy::LogHolds(entries, "box not shown ({QUIET}): " + row.box)) << deploy::Describe(entries);
        EXPECT_TRUE(deploy::LogHolds(entries, "exit code " + std::to_string(row.code)));
    }
    ForgetCause();

    // The recorder does see a window: a silent run shows its status window.
    bench::BoxRecorder boxes;
    // Control run: without {QUIET} the package shows its status window, so the empty window checks
    // above cannot come from a recorder that sees nothing.
    ASSERT_TRUE(launcher::RunPackage("\"" + launcher::RecorderPackage() + "\"", "[SW]{SILENT}").finished);
    const auto windows = boxes.Windows();
    EXPECT_TRUE(std::any_of(windows.begin(), windows.end(),
                            [](const bench::WindowSnapshot& window) { return window.className == "QMv30"; }));
}

// Holds the installer lock as another package would.
class LockHolder {
public:
    // Created already owning the named global mutex, as a running installation would; Held only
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

TEST(QuietRun, OnlyAQuietRunGivesUpOnTheLockAfterAMinute)
{
    LockHolder lock;
    ASSERT_TRUE(lock.Held());
    const std::string log = deploy::LogFolder() + "\\lock.log";
    DeleteFileA(log.c_str());
    const std::string package = "\"" + launcher::RecorderPackage() + "\"";
    // This run starts while the lock is held and must keep waiting for it.
    HANDLE silent = bench::StartProcess(package + " [SW]{SILENT}");
    ASSERT_NE(nullptr, silent);
    const DWORD start = GetTickCount();
    // The 120-second limit leaves room for the expected minute of waiting.
    const auto quiet = bench::RunProcess(package + " [SW]{QUIET}[LOG]" + log, "", 120000);
    // Unsigned tick difference, which stays correct across a GetTickCount wrap.
    const DWORD waited = GetTickCount() - start;
    ASSERT_TRUE(quiet.finished);
    EXPECT_EQ(1618u, quiet.exitCode);
    // The quiet run must have waited about a minute; 59000 ms allows a second of slack.
    EXPECT_GE(waited, 59000u);
    // Neither run may have launched the setup program while the lock was held.
    EXPECT_TRUE(launcher::RecordedRuns().empty()) << "nothing ran while the lock was held";
    const auto entries = deploy::ReadLog(log);
    EXPECT_TRUE(deploy::HoldsInOrder(entries, {{"QMv30", "another installation is running"},
                                               {"QMv30", "installer lock not taken"},
                                               {"QMv30", "exit code 1618"}}));

    // The silent run still waits, and goes on once the lock is free.
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(silent, 0));
    // Freeing the lock lets the waiting silent run go on and finish within a minute.
    lock.Release();
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(silent, 60000));
    // Starts non-zero so a failed GetExitCodeProcess cannot pass as success.
    DWORD code = 1;
    GetExitCodeProcess(silent, &code);
    CloseHandle(silent);
    EXPECT_EQ(0u, code);
    // Exactly one launch, from the silent run after the lock was freed.
    EXPECT_EQ(1u, launcher::RecordedRuns().size());
}

}  // namespace
