// The launcher waits for the whole uninstall of the installed version, its
// second stage included: through a job object where the platform has one, and
// otherwise until the installed folder is gone. Run in this process, so that
// the job calls can be made to fail; and the package run as a whole.
#include <gtest/gtest.h>

#include "Harness.h"
#include "EarlierInstallations.h"
#include "LauncherBench.h"
#include "LauncherContext.h"
#include "Processes.h"
#include "ProductRegistry.h"

namespace {

const char kRunLog[] = "C:\\launcher-runs.txt";
const char kInstalledFolder[] = "C:\\QM Installed";

HANDLE WINAPI NoJob(LPSECURITY_ATTRIBUTES, LPCSTR)
{
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
}

BOOL WINAPI NoAssignment(HANDLE, HANDLE)
{
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

// The context of a package of the installed version.
struct PackageContext : LauncherContext {
    PackageContext() { productVersion = CopyText("3.00.005.02"); }
};

// Restores the job calls whatever the test does.
class JobCallsGuard {
public:
    JobCallsGuard() : saved_(jobCalls) {}
    ~JobCallsGuard() { jobCalls = saved_; }

private:
    JobCalls saved_;
};

}  // namespace

TEST(UninstallWait, SecondStageHasEndedWhenTheLauncherGoesOn)
{
    const struct {
        const char* name;
        void (*prepare)();
    } cases[] = {
        {"job object", [] {}},
        // Windows 95, 98, Me and NT 4.0: no job functions at all.
        {"no job functions",
         [] {
             jobCalls.createJobObject = nullptr;
             jobCalls.assignProcessToJobObject = nullptr;
             jobCalls.queryInformationJobObject = nullptr;
             jobCalls.isProcessInJob = nullptr;
         }},
        {"job not created", [] { jobCalls.createJobObject = NoJob; }},
        {"process cannot join the job", [] { jobCalls.assignProcessToJobObject = NoAssignment; }},
    };
    const std::string uninstall = harness::FixturePath("StagedUninstaller.exe") + " " + kInstalledFolder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(kRunLog);
        ASSERT_TRUE(harness::MakeFolders(kInstalledFolder));
        ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicVer", "3.00.005.02"));
        ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicDir", kInstalledFolder));
        ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString", uninstall));

        JobCallsGuard guard;
        c.prepare();
        PackageContext context;
        const DWORD start = GetTickCount();
        CheckInstalledVersion(context);
        const DWORD elapsed = GetTickCount() - start;

        // The second stage sleeps 2 s, records, then removes the folder.
        EXPECT_NE(std::string::npos, harness::ReadFileBytes(kRunLog).find("command=second stage"));
        EXPECT_FALSE(harness::FolderExists(kInstalledFolder));
        EXPECT_GE(elapsed, 1900u);
        EXPECT_LT(elapsed, 30000u) << "the wait ends with the second stage, not at a time limit";
    }
}

TEST(UninstallWait, WithoutAJobTheWaitForTheFolderIsBounded)
{
    // An uninstall that ends at once and leaves the folder: the launcher goes
    // on after 60 s.
    ASSERT_TRUE(harness::MakeFolders(kInstalledFolder));
    ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicVer", "3.00.005.02"));
    ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicDir", kInstalledFolder));
    ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString",
                                      harness::FixturePath("PlantedProgram.exe")));
    JobCallsGuard guard;
    jobCalls.createJobObject = NoJob;
    PackageContext context;
    const DWORD start = GetTickCount();
    CheckInstalledVersion(context);
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 59000u);
    EXPECT_LT(elapsed, 90000u);
    EXPECT_TRUE(harness::FolderExists(kInstalledFolder));
}

TEST(UninstallWait, PackageStartsSetupOnlyAfterTheUninstallsSecondStage)
{
    ASSERT_TRUE(harness::MakeFolders(kInstalledFolder));
    ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicVer", "3.00.005.02"));
    ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicDir", kInstalledFolder));
    ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString",
                                      harness::FixturePath("StagedUninstaller.exe") + " " + kInstalledFolder));
    DeleteFileA(kRunLog);
    const auto run = launcher::RunPackage(launcher::RecorderPackage());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);
    // The second stage sleeps 2 s before it records; the package's setup
    // program (the command recorder) records at once when it starts.
    const auto runs = launcher::RecordedRuns();
    ASSERT_EQ(2u, runs.size());
    EXPECT_EQ("second stage", runs[0].command);
    EXPECT_EQ("\"" + launcher::WorkFolder() + "\\Setup.exe\"", runs[1].command);
    EXPECT_FALSE(harness::FolderExists(kInstalledFolder));
}
