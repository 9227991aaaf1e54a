// The update stages of the real setup program against the bench's web server
// (a setup program whose SERVER names 127.0.0.1): the first stage and what a
// misbehaving server leaves of it, the whole chain of three stages with an
// update of several megabytes, the second stage's deployment and uninstall
// entry, and the clean-up on its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CabinetWriter.h"
#include "Complemented.h"
#include "Harness.h"
#include "ProductRegistry.h"
#include "UpdateFixture.h"

namespace {

const char kVersion[] = "3.00.005.02";
const char kConnectionError[] = "Internet Connection Error";

// One update list record: key, ignored token, complemented address.
std::string Record(const std::string& key, const std::string& url)
{
    return key + " 3.00.006 " + harness::Complemented(url) + "\n";
}

std::string SystemText(DWORD code)
{
    char text[256] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0, text, sizeof(text), nullptr);
    return text;
}

using Files = std::map<std::string, std::string>;  // name -> bytes

std::string Cabinet(const Files& files)
{
    const auto date = cabtest::DosDate(2004, 6, 1);
    const auto time = cabtest::DosTime(12, 0, 0);
    std::vector<cabtest::CabinetEntry> entries;
    for (const auto& file : files)
        entries.push_back({file.first, file.second, date, time, 0x20});
    return cabtest::MakeCabinet(entries);
}

// The launch recorder as a setup program the first stage accepts: this
// build's version, in language.
std::string RecorderSetup(const std::string& language)
{
    const std::string path = harness::TempFolder() + "\\recorder-setup.exe";
    if (!harness::CopyFileTo(harness::FixturePath("LaunchRecorder.exe"), path) ||
        !harness::ReplaceResource(path, "QM_VERSION", 129, kVersion) ||
        !harness::ReplaceResource(path, "LANGUAGE", 144, language))
        return "";
    const std::string bytes = harness::ReadFileBytes(path);
    DeleteFileA(path.c_str());
    return bytes;
}

Files UpdateFiles(const std::string& setupProgram)
{
    return {{"Setup.exe", setupProgram},
            {"QuillMapper.exe", "updated application"},
            {"qmap_default.htm", "<html>updated</html>"}};
}

// Every file of a folder with its bytes.
Files Snapshot(const std::string& folder)
{
    Files files;
    for (const std::string& name : harness::ListFolder(folder))
        files[name] = harness::ReadFileBytes(folder + "\\" + name);
    return files;
}

class FirstStage : public UpdateFixture {
protected:
    void SetUp() override
    {
        UpdateFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(Install(harness::DistPath("Setup.exe"), kVersion));
        ASSERT_TRUE(harness::ReplaceResource(installDir + "\\Setup.exe", "SERVER", 130, "127.0.0.1"));
    }

    harness::ProcessResult RunUpdate(DWORD timeoutMs = 60000)
    {
        return harness::RunProcess("\"" + installDir + "\\Setup.exe\" [OP]/P", installDir, timeoutMs);
    }

    // What a failed first stage leaves is for the clean-up stage to remove.
    void CleanUp()
    {
        ASSERT_TRUE(harness::RunProcess(harness::DistPath("Setup.exe") + " [OP]/C", installDir, 60000).finished);
        ASSERT_FALSE(harness::FolderExists(workFolder));
    }

    harness::BoxRecorder boxes;
};

// French with DirectX 5 (Wine's DirectDraw) takes "DX5_French"; the plain
// "DX5" record names a cabinet the server does not have.
TEST_F(FirstStage, DownloadsUnpacksAndStartsTheNewSetupProgram)
{
    ASSERT_TRUE(harness::ReplaceResource(installDir + "\\Setup.exe", "LANGUAGE", 144, "French"));
    const std::string cabinet = Cabinet(UpdateFiles(RecorderSetup("French")));
    ASSERT_TRUE(harness::Serve("french.cab", cabinet));
    ASSERT_TRUE(harness::Serve("Updates.txt", Record("DX5_French", "http://127.0.0.1/old.cab") +
                                                  Record("DX5", "http://127.0.0.1/none.cab") +
                                                  Record("DX3_French", "http://127.0.0.1/dx3.cab") +
                                                  Record("DX5_French", "http://127.0.0.1/french.cab")));

    const auto run = RunUpdate();
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_TRUE(boxes.Summary().empty()) << boxes.Summary()[0];

    harness::Launch launch;
    ASSERT_TRUE(harness::ReadLaunch(workFolder + "\\Setup.exe", &launch));
    EXPECT_EQ("\"" + workFolder + "\\Setup.exe\" [OP]/V[FN]" + installDir, launch.commandLine);
    EXPECT_STRCASEEQ(workFolder.c_str(), launch.folder.c_str()) << "the new setup program starts in the working folder";
    EXPECT_TRUE(harness::ReadFileBytes(workFolder + "\\basic.cab") == cabinet);
    EXPECT_EQ("updated application", harness::ReadFileBytes(workFolder + "\\QuillMapper.exe"));
    EXPECT_FALSE(harness::FileExists(workFolder + "\\Updates.txt")) << "the list is deleted once read";
    // The first stage hands over 5000 ms after unpacking (bounded from below
    // only): an unpacked file keeps the cabinet's write time, its change time
    // tells when it was unpacked.
    ULONGLONG unpacked = 0;
    for (const char* file : {"Setup.exe", "QuillMapper.exe", "qmap_default.htm"})
        unpacked = std::max(unpacked, harness::ReadFileTimes(workFolder + "\\" + file).changed);
    const ULONGLONG started = harness::ReadFileTimes(workFolder + "\\Setup.exe.launch").written;
    ASSERT_GT(unpacked, 0u);
    EXPECT_GE(static_cast<LONGLONG>(started - unpacked), 4000) << "the new setup program's start after unpacking";
}

TEST_F(FirstStage, StopsBeforeTheCabinetWhenTheListGivesNothingToFetch)
{
    ASSERT_TRUE(harness::Serve("basic.cab", Cabinet(UpdateFiles("setup"))));
    const struct {
        const char* name;
        std::string list;  // empty: not served
        bool noDirectX;
        std::string box;
    } cases[] = {
        {"no list on the server", "", false, std::string("Error (6) | ") + kConnectionError},
        {"no record for the machine", Record("DX5_French", "http://127.0.0.1/basic.cab"), false,
         "QuillMapper Update Error | Invalid URL"},
        {"record with another scheme", Record("DX5", "ftp://127.0.0.1/basic.cab"), false,
         "QuillMapper Update Error | Invalid URL"},
        {"no DirectX", Record("DX5", "http://127.0.0.1/basic.cab"), true, "QuillMapper Update Error | NoDirectX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        DeleteFileA((harness::ServedFolder() + "\\Updates.txt").c_str());
        if (!c.list.empty()) {
            ASSERT_TRUE(harness::Serve("Updates.txt", c.list));
        }
        if (c.noDirectX) {
            ASSERT_TRUE(harness::SetDllOverride("ddraw", ""));
        }
        const auto run = RunUpdate();
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(std::vector<std::string>{c.box}, boxes.Summary());
        EXPECT_FALSE(harness::FileExists(workFolder + "\\basic.cab"));
        EXPECT_FALSE(harness::FileExists(workFolder + "\\Updates.txt"));
        EXPECT_FALSE(harness::FileExists(workFolder + "\\Setup.exe"));
    }
}

// Whatever the server gets wrong, the update ends with one box, starts no
// setup program and leaves the installed product as it was, byte for byte.
TEST_F(FirstStage, ABrokenDownloadOrCabinetLeavesTheProductUntouched)
{
    const Files installed = Snapshot(installDir);
    const std::string stale = Cabinet(UpdateFiles(RecorderSetup("English")));
    const std::string fresh = Cabinet(UpdateFiles(RecorderSetup("English")));
    const std::string staleRecord = Record("DX5", "http://127.0.0.1/stale.cab");
    const std::string freshRecord = Record("DX5", "http://127.0.0.1/fresh.cab");
    ASSERT_TRUE(harness::Serve("stale.cab", stale));
    const struct {
        const char* name;
        std::string list;
        std::string listRule;
        std::string cabinet;
        std::string cabinetRule;
        std::string box;
    } cases[] = {
        // Cut after the older record: the stale cabinet it names must not be
        // taken for the update.
        {"list cut after its older record", staleRecord + freshRecord, "cut " + std::to_string(staleRecord.size()),
         fresh, "", std::string("Error (2) | ") + kConnectionError},
        {"cabinet cut half-way", freshRecord, "", fresh, "cut " + std::to_string(fresh.size() / 2),
         std::string("Error (2) | ") + kConnectionError},
        {"no cabinet at all", freshRecord, "", "<html>Service unavailable</html>", "",
         "Update Error | " + SystemText(ERROR_INVALID_DATA)},
        {"a cabinet without a setup program", freshRecord, "",
         Cabinet({{"QuillMapper.exe", "updated application"}, {"qmap_default.htm", "<html>updated</html>"}}), "",
         "Update Error | " + SystemText(ERROR_FILE_NOT_FOUND)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        ASSERT_TRUE(harness::Serve("Updates.txt", c.list, c.listRule));
        ASSERT_TRUE(harness::Serve("fresh.cab", c.cabinet, c.cabinetRule));
        const auto run = RunUpdate();
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(std::vector<std::string>{c.box}, boxes.Summary());
        EXPECT_FALSE(harness::FileExists(workFolder + "\\Setup.exe.launch")) << "no setup program was started";
        if (!c.cabinetRule.empty()) {
            EXPECT_FALSE(harness::FileExists(workFolder + "\\basic.cab")) << "no part of a cabinet is kept";
        }
        EXPECT_TRUE(Snapshot(installDir) == installed);
        CleanUp();
    }
}

// A server that accepts the request and never answers ends the update with
// the send step's box after the 30-second time-out, not when the server
// pleases (bounded generously: the machine may be busy).
TEST_F(FirstStage, ASilentServerEndsWithinTheTimeout)
{
    const Files installed = Snapshot(installDir);
    ASSERT_TRUE(harness::Serve("Updates.txt", Record("DX5", "http://127.0.0.1/fresh.cab"), "silent"));
    const DWORD start = GetTickCount();
    const auto run = RunUpdate(150000);
    ASSERT_TRUE(run.finished);
    EXPECT_LT(GetTickCount() - start, 100000u);
    EXPECT_EQ(std::vector<std::string>{std::string("Error (1) | ") + kConnectionError}, boxes.Summary());
    EXPECT_TRUE(Snapshot(installDir) == installed);
}

// The three stages end to end with the real programs: an update far over the
// old 1,000,000-byte limit, carrying a file beyond the product's own, installs
// whole; the working folder goes, and neither the downloaded cabinet nor an
// earlier update's leftovers stay in the installation folder.
TEST_F(FirstStage, AnUpdateOfSeveralMegabytesInstallsAndLeavesNothingBehind)
{
    std::string page(3 * 1024 * 1024, '\0');
    for (size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
    const Files update = {{"Setup.exe", harness::ReadFileBytes(harness::DistPath("Setup.exe"))},
                          {"QuillMapper.exe", harness::ReadFileBytes(harness::DistPath("QuillMapper.exe"))},
                          {"qmap_default.htm", page},
                          {"readme.txt", "an extra file of the update"}};
    ASSERT_TRUE(harness::Serve("big.cab", Cabinet(update)));
    ASSERT_TRUE(harness::Serve("Updates.txt", Record("DX5", "http://127.0.0.1/big.cab")));
    ASSERT_TRUE(harness::WriteFileBytes(installDir + "\\basic.cab", "left by an earlier update"));
    ASSERT_TRUE(harness::WriteFileBytes(installDir + "\\Updates.txt", "left by an earlier update"));
    const std::string entry = std::string(kUninstallRoot) + "\\QuillMapper";
    ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, entry, "UninstallString", "old"));

    const auto run = RunUpdate();
    ASSERT_TRUE(run.finished);
    ASSERT_TRUE(boxes.WaitForBoxes(1, 60000));
    EXPECT_EQ(std::vector<std::string>{"QuillMapper 3.0 Update | Update Complete"}, boxes.Summary());
    EXPECT_TRUE(harness::WaitUntil([&] { return !harness::FolderExists(workFolder); }, 30000))
        << "the clean-up removes the working folder with the extra file";
    EXPECT_TRUE(Snapshot(installDir) == update) << "exactly the update's files";
    std::string uninstall;
    EXPECT_TRUE(harness::RegReadString(HKEY_LOCAL_MACHINE, entry, "UninstallString", &uninstall));
    EXPECT_NE("old", uninstall) << "the deployment rewrote the entry it kept";
}

class LaterStages : public ::testing::Test {
protected:
    void SetUp() override
    {
        installDir = harness::TempFolder() + "\\Quill Maps";
        workFolder = harness::TempFolder() + "\\QMInst";
        ASSERT_TRUE(harness::MakeFolders(installDir));
        ASSERT_TRUE(harness::MakeFolders(workFolder));
        for (const char* file : {"Setup.exe", "QuillMapper.exe", "qmap_default.htm"})
            ASSERT_TRUE(harness::CopyFileTo(harness::DistPath(file), workFolder + "\\" + file));
        ASSERT_TRUE(harness::WriteFileBytes(installDir + "\\QuillMapper.exe", "old application"));
        for (const char* entry : {"QuillMapper Pro", "QuillMapper 2.06", "Other Product"})
            ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, Entry(entry), "Marker", "old"));
    }
    void TearDown() override { harness::KillProcesses("QuillMapper.exe"); }

    static std::string Entry(const std::string& name) { return std::string(kUninstallRoot) + "\\" + name; }
    static bool HasMarker(const std::string& name)
    {
        std::string value;
        return harness::RegReadString(HKEY_LOCAL_MACHINE, Entry(name), "Marker", &value);
    }
    harness::ProcessResult RunSecondStage()
    {
        return harness::RunProcess(workFolder + "\\Setup.exe [OP]/V[FN]" + installDir, workFolder, 60000);
    }

    std::string installDir;
    std::string workFolder;
    harness::BoxRecorder boxes;
};

// The unpacked update (the real programs) goes over the installation; once it
// is there, the first uninstall entry of an earlier QuillMapper, never the Pro
// one, is deleted beside the deployment's own; the clean-up stage that the
// second stage starts then removes the working folder.
TEST_F(LaterStages, SecondStageDeploysThenReplacesTheOldEntry)
{
    const auto run = RunSecondStage();
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(std::vector<std::string>{"QuillMapper 3.0 Update | Update Complete"}, boxes.Summary());
    for (const char* file : {"Setup.exe", "QuillMapper.exe", "qmap_default.htm"}) {
        EXPECT_TRUE(harness::ReadFileBytes(installDir + "\\" + file) == harness::ReadFileBytes(harness::DistPath(file)))
            << file;
    }
    EXPECT_TRUE(HasMarker("QuillMapper Pro"));
    EXPECT_TRUE(HasMarker("Other Product"));
    EXPECT_FALSE(harness::RegKeyExists(HKEY_LOCAL_MACHINE, Entry("QuillMapper 2.06"))) << "the old entry was deleted";
    std::string value;
    EXPECT_TRUE(harness::RegReadString(HKEY_LOCAL_MACHINE, Entry("QuillMapper"), "UninstallString", &value))
        << "and the deployment wrote its own";

    EXPECT_TRUE(harness::WaitUntil([&] { return !harness::FolderExists(workFolder); }, 20000));
}

// A deployment that fails (the installed application held open) keeps the
// entry that uninstalls what is there, and reports no success.
TEST_F(LaterStages, AFailedDeploymentKeepsTheUninstallEntry)
{
    harness::FileHolder holder(installDir + "\\QuillMapper.exe", 15000);
    ASSERT_TRUE(holder.Held());
    const auto run = RunSecondStage();
    ASSERT_TRUE(run.finished);
    const auto summary = boxes.Summary();
    ASSERT_EQ(1u, summary.size());
    EXPECT_EQ(0u, summary[0].find("File \"QuillMapper.exe\" Copy Error | ")) << summary[0];
    EXPECT_TRUE(HasMarker("QuillMapper 2.06"));
    EXPECT_FALSE(harness::RegKeyExists(HKEY_LOCAL_MACHINE, Entry("QuillMapper")));
}

// The clean-up removes the working folder with everything in it, read-only
// files and sub-folders included, and nothing beside it.
TEST_F(LaterStages, CleanUpRemovesTheWholeWorkingFolderAndNothingElse)
{
    const std::string neighbour = harness::TempFolder() + "\\QMInstall";
    ASSERT_TRUE(harness::WriteFileBytes(harness::TempFolder() + "\\QMInst.txt", "beside"));
    ASSERT_TRUE(harness::MakeFolders(neighbour));
    ASSERT_TRUE(harness::WriteFileBytes(neighbour + "\\keep.txt", "beside"));
    for (const char* file : {"basic.cab", "keep.txt", "sub\\deeper\\extra.dll"}) {
        ASSERT_TRUE(harness::MakeFolders(workFolder + "\\sub\\deeper"));
        ASSERT_TRUE(harness::WriteFileBytes(workFolder + "\\" + file, file));
    }
    ASSERT_TRUE(SetFileAttributesA((workFolder + "\\keep.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    const auto run = harness::RunProcess(harness::DistPath("Setup.exe") + " [OP]/C", installDir, 60000);
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(boxes.Summary().empty());
    EXPECT_FALSE(harness::FolderExists(workFolder));
    EXPECT_EQ("beside", harness::ReadFileBytes(harness::TempFolder() + "\\QMInst.txt"));
    EXPECT_EQ("beside", harness::ReadFileBytes(neighbour + "\\keep.txt"));
}

}  // namespace
