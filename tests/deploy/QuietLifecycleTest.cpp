// A quiet installation, update and uninstall of the real package as a
// deployment service runs them, all into one log: each ends with 0 and no
// box, the log holds each stage's lines in order, and the uninstall's first
// stage returns only once the uninstall entry is gone.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Harness.h"
#include "ProductRegistry.h"
#include "DeployBench.h"
#include "InstallBench.h"

namespace {


// The published update to 3.00.006.00 on the bench's web server, and the
// installed setup program pointed at it.
void ServeUpdate(const std::string& dir)
{
    // ASSERT_NE returns only from this void function, so the caller must wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test.
    const char* www = std::getenv("QM_BENCH_WWW");
    ASSERT_NE(nullptr, www) << "needs the bench's web server";
    // Updates.txt goes to the web root and basic.cab into its unsigned-newer subfolder.
    const std::string published = harness::FixturePath("updates\\unsigned-newer");
    ASSERT_TRUE(harness::MakeFolders(std::string(www) + "\\unsigned-newer"));
    ASSERT_TRUE(harness::CopyFileTo(published + "\\Updates.txt", std::string(www) + "\\Updates.txt"));
    ASSERT_TRUE(harness::CopyFileTo(published + "\\basic.cab", std::string(www) + "\\unsigned-newer\\basic.cab"));
    ASSERT_TRUE(harness::ReplaceResource(dir + "\\Setup.exe", "SERVER", 130, "127.0.0.1"));
}

}  // namespace

TEST(QuietLifecycle, InstallUpdateAndUninstallLogEachStageInOrder)
{
    install_bench::CaptureBrowser();
    // All three runs write to the same log, so HoldsInOrder can check the order across install,
    // update and uninstall.
    const std::string log = deploy::LogFolder() + "\\lifecycle.log";
    // The recorder lives for the whole test, so a box from any of the three runs shows up in the
    // check near the end.
    harness::BoxRecorder boxes;

    ASSERT_EQ(0u, deploy::InstallQuietly(log));
    const std::string dir = install_bench::InstallFolder();
    install_bench::ExpectRegistryTable(dir, install_bench::kVersion);

    ASSERT_NO_FATAL_FAILURE(ServeUpdate(dir));
    // The installed setup program runs with [OP]/P, [SW]{QUIET} and the log, starting in the
    // install folder.
    const auto update = harness::RunProcess("\"" + dir + "\\Setup.exe\" [OP]/P[SW]{QUIET}[LOG]" + log, dir, 120000);
    ASSERT_TRUE(update.finished);
    // This is only the first stage's code; the stages after it still run when it returns.
    EXPECT_EQ(0u, update.exitCode) << "downloaded, verified and handed over";
    // The later stages' results go to the log.
    const std::string work = harness::TempFolder() + "\\QMInst";
    // The registry is checked for the new version only after the work folder is gone and no setup
    // program runs any more.
    ASSERT_TRUE(harness::WaitUntil([&] { return !harness::FolderExists(work); }, 60000));
    ASSERT_TRUE(deploy::SetupProcessesEnded());
    install_bench::ExpectRegistryTable(dir, "3.00.006.00");

    std::string quietUninstall;
    ASSERT_TRUE(harness::RegReadString(HKEY_LOCAL_MACHINE, kUninstallKey, "QuietUninstallString", &quietUninstall));
    // [LOG] is appended with no blank, since sections follow one another without blanks.
    const auto uninstall = harness::RunProcess(quietUninstall + "[LOG]" + log, "C:\\", 120000);
    ASSERT_TRUE(uninstall.finished);
    EXPECT_EQ(0u, uninstall.exitCode);
    // This is checked at once, without waiting: the first uninstall stage must return only after
    // the entry is removed.
    EXPECT_FALSE(harness::RegKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey)) << "gone when the command returns";
    // The folder can disappear after the command returns, so it is polled for up to 30 seconds.
    EXPECT_TRUE(harness::WaitUntil([&] { return !harness::FolderExists(dir); }, 30000));
    ASSERT_TRUE(deploy::SetupProcessesEnded());
    harness::KillProcesses("QuillMapper.exe");

    // gtest evaluates the streamed message only when the expectation fails, so [0] is read only
    // when a box exists.
    EXPECT_TRUE(boxes.Summary().empty()) << boxes.Summary()[0];
    const auto entries = deploy::ReadLog(log);
    // The update's completion box is expected to be logged as not shown under {QUIET}, and the
    // uninstall's under {SILENT}. Other lines may fall between the expected ones.
    EXPECT_TRUE(deploy::HoldsInOrder(
        entries, {
                     {"QMv30", "command line: "},
                     {"Setup", "Setup 3.00.005.02: install"},
                     {"Setup", "deploying version 3.00.005.02"},
                     {"Setup", "registry entries written"},
                     {"Setup", "exit code 0 (success)"},
                     {"QMv30", "exit code 0 (success)"},
                     {"Setup", "Setup 3.00.005.02: update, first stage"},
                     {"Setup", "downloaded Updates.txt"},
                     {"Setup", "downloaded basic.cab"},
                     {"Setup", "the update is verified and accepted"},
                     {"Setup", "handed over to the update's second stage"},
                     {"Setup", "Setup 3.00.006.00: update, second stage"},
                     {"Setup", "deploying version 3.00.006.00"},
                     {"Setup", "box not shown ({QUIET}): QuillMapper 3.0 Update | Update Complete"},
                     {"Setup", "Setup 3.00.006.00: clean-up"},
                     {"Setup", "Setup 3.00.006.00: uninstall, first stage"},
                     {"Setup", "Setup 3.00.006.00: uninstall, second stage"},
                     {"Setup", "removing the installation in " + dir},
                     {"Setup", "signalled the first uninstall stage: done, 0"},
                     {"Setup", "the second uninstall stage is done: 0"},
                     {"Setup", "the first uninstall stage has ended"},
                     {"Setup", "box not shown ({SILENT}): QuillMapper 3.0 Uninstall | Uninstall Complete"},
                 }));
}
