// The update stages of the real setup program: the first stage against the
// bench's web server (a setup program whose SERVER names 127.0.0.1), the second
// stage deploying an unpacked update and handing over to the clean-up, and
// the clean-up on its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Bench.h"
#include "CabinetWriter.h"

namespace {

const char kUninstallRoot[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

std::string Complemented(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(~static_cast<unsigned char>(c));
    return text;
}

// One update list record: key, ignored token, complemented address.
std::string Record(const std::string& key, const std::string& url)
{
    return key + " 3.00.006 " + Complemented(url) + "\n";
}

std::string UpdateCabinet(const std::string& setupProgram)
{
    const auto date = cabtest::DosDate(2004, 6, 1);
    const auto time = cabtest::DosTime(12, 0, 0);
    return cabtest::MakeCabinet({{"Setup.exe", setupProgram, date, time, 0x20},
                                 {"QuillMapper.exe", "updated application", date, time, 0x20},
                                 {"qmap_default.htm", "<html>updated</html>", date, time, 0x20}});
}

// Waits for the record the launch recorder writes next to itself: command
// line, current folder, show state.
bool ReadLaunch(const std::string& program, std::vector<std::string>* lines)
{
    const std::string record = program + ".launch";
    const auto complete = [&] {
        const std::string text = bench::ReadFileBytes(record);
        return std::count(text.begin(), text.end(), '\n') >= 3;
    };
    if (!bench::WaitUntil(complete, 20000))
        return false;
    std::istringstream text(bench::ReadFileBytes(record));
    lines->clear();
    for (std::string line; std::getline(text, line);)
        lines->push_back(line);
    return true;
}

class FirstStage : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* www = std::getenv("QM_BENCH_WWW");
        ASSERT_NE(nullptr, www) << "needs the bench's web server";
        served = www;
        installDir = bench::TempFolder() + "\\Quill Maps";
        workFolder = bench::TempFolder() + "\\QMInst";
        ASSERT_TRUE(bench::MakeFolders(installDir));
        ASSERT_TRUE(bench::CopyFileTo(bench::DistPath("Setup.exe"), installDir + "\\Setup.exe"));
        ASSERT_TRUE(bench::ReplaceResource(installDir + "\\Setup.exe", "SERVER", 130, "127.0.0.1"));
    }

    void Serve(const std::string& name, const std::string& body)
    {
        ASSERT_TRUE(bench::WriteFileBytes(served + "\\" + name, body));
    }

    bench::ProcessResult RunUpdate()
    {
        return bench::RunProcess("\"" + installDir + "\\Setup.exe\" [OP]/P", installDir, 60000);
    }

    std::string served;
    std::string installDir;
    std::string workFolder;
    bench::BoxRecorder boxes;
};

// French with DirectX 5 (Wine's DirectDraw) takes "DX5_French"; the plain
// "DX5" record names a cabinet the server does not have.
TEST_F(FirstStage, DownloadsUnpacksAndStartsTheNewSetupProgram)
{
    ASSERT_TRUE(bench::ReplaceResource(installDir + "\\Setup.exe", "LANGUAGE", 144, "French"));
    const std::string cabinet = UpdateCabinet(bench::ReadFileBytes(bench::FixturePath("LaunchRecorder.exe")));
    Serve("french.cab", cabinet);
    Serve("Updates.txt", Record("DX5_French", "http://127.0.0.1/old.cab") + Record("DX5", "http://127.0.0.1/none.cab") +
                             Record("DX3_French", "http://127.0.0.1/dx3.cab") +
                             Record("DX5_French", "http://127.0.0.1/french.cab"));

    const auto run = RunUpdate();
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_TRUE(boxes.Summary().empty()) << boxes.Summary()[0];

    std::vector<std::string> launch;
    ASSERT_TRUE(ReadLaunch(workFolder + "\\Setup.exe", &launch));
    EXPECT_EQ("\"" + workFolder + "\\Setup.exe\" [OP]/V[FN]" + installDir, launch[0]);
    EXPECT_STRCASEEQ(workFolder.c_str(), launch[1].c_str()) << "the new setup program starts in the working folder";
    EXPECT_TRUE(bench::ReadFileBytes(workFolder + "\\basic.cab") == cabinet);
    EXPECT_EQ("updated application", bench::ReadFileBytes(workFolder + "\\QuillMapper.exe"));
    EXPECT_FALSE(bench::FileExists(workFolder + "\\Updates.txt")) << "the list is deleted once read";
}

TEST_F(FirstStage, StopsBeforeTheCabinetWhenTheListGivesNothingToFetch)
{
    Serve("basic.cab", UpdateCabinet("setup"));
    const struct {
        const char* name;
        std::string list;  // empty: not served
        bool noDirectX;
        const char* box;
    } cases[] = {
        {"no list on the server", "", false, "Error (6) | Internet Connection Error"},
        {"no record for the machine", Record("DX5_French", "http://127.0.0.1/basic.cab"), false,
         "QuillMapper Update Error | Invalid URL"},
        {"record with another scheme", Record("DX5", "ftp://127.0.0.1/basic.cab"), false,
         "QuillMapper Update Error | Invalid URL"},
        {"no DirectX", Record("DX5", "http://127.0.0.1/basic.cab"), true, "QuillMapper Update Error | NoDirectX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        DeleteFileA((served + "\\Updates.txt").c_str());
        if (!c.list.empty()) {
            Serve("Updates.txt", c.list);
        }
        if (c.noDirectX) {
            ASSERT_TRUE(bench::SetDllOverride("ddraw", ""));
        }
        const auto run = RunUpdate();
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(std::vector<std::string>{c.box}, boxes.Summary());
        EXPECT_FALSE(bench::FileExists(workFolder + "\\basic.cab"));
        EXPECT_FALSE(bench::FileExists(workFolder + "\\Updates.txt"));
        EXPECT_FALSE(bench::FileExists(workFolder + "\\Setup.exe"));
    }
}

class LaterStages : public ::testing::Test {
protected:
    void SetUp() override
    {
        installDir = bench::TempFolder() + "\\Quill Maps";
        workFolder = bench::TempFolder() + "\\QMInst";
        ASSERT_TRUE(bench::MakeFolders(installDir));
        ASSERT_TRUE(bench::MakeFolders(workFolder));
    }
    void TearDown() override { bench::KillProcesses("QuillMapper.exe"); }

    std::string installDir;
    std::string workFolder;
    bench::BoxRecorder boxes;
};

// The unpacked update (the real programs) goes over the installation; only
// the first uninstall entry of an earlier QuillMapper, never the Pro one, is
// removed before the deployment writes its own; the clean-up stage that the
// second stage starts then removes the working folder.
TEST_F(LaterStages, SecondStageDeploysAndTheCleanUpRemovesTheWorkingFolder)
{
    for (const char* file : {"Setup.exe", "QuillMapper.exe", "qmap_default.htm"})
        ASSERT_TRUE(bench::CopyFileTo(bench::DistPath(file), workFolder + "\\" + file));
    ASSERT_TRUE(bench::WriteFileBytes(installDir + "\\QuillMapper.exe", "old application"));
    const std::string root = kUninstallRoot;
    for (const char* entry : {"QuillMapper Pro", "QuillMapper", "Other Product"})
        ASSERT_TRUE(bench::RegWriteString(HKEY_LOCAL_MACHINE, root + "\\" + entry, "Marker", "old"));

    const auto run = bench::RunProcess(workFolder + "\\Setup.exe [OP]/V[FN]" + installDir, workFolder, 60000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(std::vector<std::string>{"QuillMapper 3.0 Update | Update Complete"}, boxes.Summary());
    for (const char* file : {"Setup.exe", "QuillMapper.exe", "qmap_default.htm"}) {
        EXPECT_TRUE(bench::ReadFileBytes(installDir + "\\" + file) == bench::ReadFileBytes(bench::DistPath(file)))
            << file;
    }
    std::string value;
    EXPECT_TRUE(bench::RegReadString(HKEY_LOCAL_MACHINE, root + "\\QuillMapper Pro", "Marker", &value));
    EXPECT_TRUE(bench::RegReadString(HKEY_LOCAL_MACHINE, root + "\\Other Product", "Marker", &value));
    EXPECT_FALSE(bench::RegReadString(HKEY_LOCAL_MACHINE, root + "\\QuillMapper", "Marker", &value))
        << "the old entry was deleted";
    EXPECT_TRUE(bench::RegReadString(HKEY_LOCAL_MACHINE, root + "\\QuillMapper", "UninstallString", &value))
        << "and the deployment wrote its own";

    EXPECT_TRUE(bench::WaitUntil([&] { return !bench::FolderExists(workFolder); }, 20000));
}

// The clean-up deletes the update's own files and then the folder only when
// nothing else is left in it.
TEST_F(LaterStages, CleanUpDeletesOnlyTheUpdatesFiles)
{
    for (const char* file : {"basic.cab", "setup.exe", "quillmapper.exe", "qmap_default.htm", "keep.txt"})
        ASSERT_TRUE(bench::WriteFileBytes(workFolder + "\\" + file, file));
    const auto run = bench::RunProcess(bench::DistPath("Setup.exe") + " [OP]/C", installDir, 60000);
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(boxes.Summary().empty());
    EXPECT_EQ(std::vector<std::string>{"keep.txt"}, bench::ListFolder(workFolder));

    ASSERT_TRUE(DeleteFileA((workFolder + "\\keep.txt").c_str()));
    ASSERT_TRUE(bench::RunProcess(bench::DistPath("Setup.exe") + " [OP]/C", installDir, 60000).finished);
    EXPECT_FALSE(bench::FolderExists(workFolder));
}

}  // namespace
