// The package and its setup program with one allocation failed, for every
// allocation of a silent installation in turn: each failure ends in the
// program's error path (a report or a refused step, exit code 0 or 1), never
// in a crash, and once n passes the run's last allocation the installation is
// complete.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "Harness.h"
#include "InstallBench.h"
#include "ProductRegistry.h"

namespace {

constexpr char kLog[] = "C:\\allocation-failures.txt";
// Far more allocations than either program makes in an installation; the
// loop ends at the first n that no allocation reached.
constexpr int kMostAllocations = 60;

void ForgetInstallation()
{
    // Without the version entry the package installs afresh instead of first
    // running the installed program's uninstall.
    harness::RegDeleteTree(HKEY_LOCAL_MACHINE, kGlobalsKey);
    harness::RegDeleteTree(HKEY_LOCAL_MACHINE, kUninstallKey);
}

class AllocationRun : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { SetEnvironmentVariableA(Variable().c_str(), nullptr); }

    std::string Variable() const { return std::string("QM_FAIL_ALLOCATION_") + GetParam(); }

    harness::BoxRecorder boxes;
};

TEST_P(AllocationRun, EveryFailedAllocationOfAnInstallationEndsWithoutCrash)
{
    const std::string program = GetParam();
    const std::string package = "\"" + harness::FixturePath("QMv30FailingNew.exe") + "\" [SW]{SILENT}";
    int n = 1;
    for (; n <= kMostAllocations; ++n) {
        SCOPED_TRACE(program + " allocation " + std::to_string(n));
        ForgetInstallation();
        DeleteFileA(kLog);
        ASSERT_TRUE(SetEnvironmentVariableA(Variable().c_str(), std::to_string(n).c_str()));
        const harness::ProcessResult run = harness::RunProcess(package, "", 90000);
        ASSERT_TRUE(run.finished);
        const std::string log = harness::ReadFileBytes(kLog);
        EXPECT_EQ(std::string::npos, log.find("crash")) << log;
        // A documented code (payload, deployment, fatal), never a crash's.
        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 20 || run.exitCode == 21 || run.exitCode == 22 ||
                    run.exitCode == 1603)
            << std::hex << run.exitCode;
        if (log.find(program + " " + std::to_string(n) + " failed") == std::string::npos) {
            // n lies past the last allocation: an ordinary, complete run.
            EXPECT_EQ(0u, run.exitCode);
            EXPECT_TRUE(harness::FileExists(install_bench::InstallFolder() + "\\QuillMapper.exe"));
            EXPECT_FALSE(harness::FolderExists(harness::TempFolder() + "\\QMInst"));
            break;
        }
    }
    std::printf("%s: allocations 1 to %d failed in turn\n", program.c_str(), n - 1);
    EXPECT_GT(n, 1) << "no allocation of " << program << " was failed";
    EXPECT_LE(n, kMostAllocations) << program << " kept allocating";
    DeleteFileA(kLog);
}

INSTANTIATE_TEST_SUITE_P(, AllocationRun, ::testing::Values("QMv30", "Setup"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
