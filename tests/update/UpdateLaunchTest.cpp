// After the second update stage the setup program starts the updated
// application (with the file it asked for) and the clean-up stage, hidden,
// from the installation folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "ProductRegistry.h"

namespace {


// Wine quotes an unquoted program path that holds blanks when it hands the
// command line to the new process; Windows passes it on as given. Both forms
// name the same program and arguments.
std::string WithoutWineQuotes(const std::string& commandLine, const std::string& program)
{
    const std::string quoted = "\"" + program + "\"";
    if (commandLine.compare(0, quoted.size(), quoted) == 0)
        return program + commandLine.substr(quoted.size());
    return commandLine;
}

class UpdateLaunch : public ::testing::Test {
protected:
    void SetUp() override
    {
        installDir = harness::TempFolder() + "\\Install Dir";
        ASSERT_TRUE(harness::MakeFolders(installDir));
        for (const char* name : {"QuillMapper.exe", "Setup.exe"})
            ASSERT_TRUE(harness::CopyFileTo(harness::FixturePath("LaunchRecorder.exe"), installDir + "\\" + name));
        workFolder = harness::TempFolder() + "\\QMInst";
        ASSERT_TRUE(harness::MakeFolders(workFolder));
        // The unpacked update: the second stage deploys it over the
        // installation, so the recorder lands there as the application.
        ASSERT_TRUE(harness::CopyFileTo(harness::FixturePath("LaunchRecorder.exe"), workFolder + "\\QuillMapper.exe"));
    }

    harness::ProcessResult RunSecondStage(const std::string& arguments)
    {
        return harness::RunProcess(harness::DistPath("Setup.exe") + arguments, workFolder, 60000);
    }

    // Waits for the launch record of a program in the installation folder.
    bool ReadLaunch(const std::string& program, harness::Launch* launch)
    {
        if (!harness::ReadLaunch(installDir + "\\" + program, launch))
            return false;
        launch->commandLine = WithoutWineQuotes(launch->commandLine, installDir + "\\" + program);
        return true;
    }

    std::string installDir;
    std::string workFolder;
    harness::BoxRecorder boxes;
};

TEST_F(UpdateLaunch, StartsApplicationWithoutArgumentAndCleanUpHidden)
{
    const auto run = RunSecondStage(" [OP]/V[FN]" + installDir);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);

    harness::Launch application, cleanUp;
    ASSERT_TRUE(ReadLaunch("QuillMapper.exe", &application));
    EXPECT_EQ(installDir + "\\QuillMapper.exe", application.commandLine);
    EXPECT_EQ(std::to_string(SW_SHOW), application.show);

    ASSERT_TRUE(ReadLaunch("Setup.exe", &cleanUp));
    EXPECT_EQ(installDir + "\\Setup.exe [OP]/C", cleanUp.commandLine);
    EXPECT_EQ(std::to_string(SW_HIDE), cleanUp.show);
    EXPECT_EQ(installDir, cleanUp.folder) << "started processes inherit the folder the deployment left current";
    EXPECT_TRUE(boxes.Summary() == std::vector<std::string>{"QuillMapper 3.0 Update | Update Complete"});
}

TEST_F(UpdateLaunch, HandsTheRequestedFileToTheApplicationInQuotes)
{
    const std::string document = "C:\\My Maps\\harbour chart.qmh";
    ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kGlobalsKey, "New QMH Name", document));
    ASSERT_TRUE(RunSecondStage(" [OP]/V[FN]" + installDir).finished);

    harness::Launch application, cleanUp;
    ASSERT_TRUE(ReadLaunch("QuillMapper.exe", &application));
    EXPECT_EQ(installDir + "\\QuillMapper.exe \"" + document + "\"", application.commandLine);
    ASSERT_TRUE(ReadLaunch("Setup.exe", &cleanUp));
    EXPECT_EQ(installDir + "\\Setup.exe [OP]/C", cleanUp.commandLine);
    std::string value;
    EXPECT_TRUE(harness::RegReadString(HKEY_LOCAL_MACHINE, kGlobalsKey, "New QMH Name", &value))
        << "the value is only read, never removed";
}

TEST_F(UpdateLaunch, CommandThatWouldNotFitIsNotStarted)
{
    // A value that is read (up to 600 bytes with its NUL) makes the
    // application's command line pass 600 characters: it is not started with
    // a truncated file name. A larger value is not read at all, so the
    // application starts without an argument. The clean-up stage starts in
    // every case.
    const struct {
        size_t length;
        bool applicationStarts;
    } cases[] = {{590, false}, {599, false}, {600, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        for (const char* record : {"\\QuillMapper.exe.launch", "\\Setup.exe.launch"})
            DeleteFileA((installDir + record).c_str());
        ASSERT_TRUE(
            harness::RegWriteString(HKEY_LOCAL_MACHINE, kGlobalsKey, "New QMH Name", std::string(c.length, 'n')));
        ASSERT_TRUE(RunSecondStage(" [OP]/V[FN]" + installDir).finished);
        harness::Launch cleanUp;
        ASSERT_TRUE(ReadLaunch("Setup.exe", &cleanUp));
        if (c.applicationStarts) {
            harness::Launch application;
            ASSERT_TRUE(ReadLaunch("QuillMapper.exe", &application));
            EXPECT_EQ(installDir + "\\QuillMapper.exe", application.commandLine);
        } else {
            Sleep(500);
            EXPECT_FALSE(harness::FileExists(installDir + "\\QuillMapper.exe.launch"));
        }
    }
}

TEST_F(UpdateLaunch, NothingStartsWithoutInstallationFolder)
{
    const auto run = RunSecondStage(" [OP]/V");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(1603u, run.exitCode) << "no folder to update";
    Sleep(1000);
    EXPECT_FALSE(harness::ProcessRunning("QuillMapper.exe"));
    EXPECT_TRUE(harness::ListFolder(workFolder) == std::vector<std::string>{"QuillMapper.exe"})
        << "nothing was started from the current folder";
}

}  // namespace
