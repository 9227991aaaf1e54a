// The programs the second update stage starts from an installation folder
// with blanks ("C:\Program Files\..."): with a program planted as
// "C:\Program.exe", the updated application and the clean-up stage still
// start, and the planted program never does.
#include <gtest/gtest.h>

#include "Harness.h"
#include "ProductRegistry.h"

namespace {

const char kPlantedLog[] = "C:\\planted-runs.txt";

}  // namespace

TEST(PlantedLaunch, UpdateStartsTheApplicationAndCleanUpByTheirQuotedPaths)
{
    ASSERT_TRUE(harness::CopyFileTo(harness::FixturePath("PlantedProgram.exe"), "C:\\Program.exe"));
    const std::string installDir = "C:\\Program Files\\QM Test";
    const std::string work = harness::TempFolder() + "\\QMInst";
    ASSERT_TRUE(harness::MakeFolders(installDir));
    ASSERT_TRUE(harness::MakeFolders(work));
    for (const char* name : {"QuillMapper.exe", "Setup.exe"})
        ASSERT_TRUE(harness::CopyFileTo(harness::FixturePath("LaunchRecorder.exe"), installDir + "\\" + name));
    ASSERT_TRUE(harness::CopyFileTo(harness::FixturePath("LaunchRecorder.exe"), work + "\\QuillMapper.exe"));

    for (const bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "with New QMH Name" : "without New QMH Name");
        for (const char* record : {"\\QuillMapper.exe.launch", "\\Setup.exe.launch"})
            DeleteFileA((installDir + record).c_str());
        if (withFile) {
            ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kGlobalsKey, "New QMH Name", "C:\\maps\\a.qmh"));
        }
        harness::BoxRecorder boxes;
        ASSERT_TRUE(harness::RunProcess(harness::DistPath("Setup.exe") + " [OP]/V[FN]" + installDir, work, 60000).finished);
        for (const char* record : {"\\QuillMapper.exe.launch", "\\Setup.exe.launch"}) {
            EXPECT_TRUE(harness::WaitUntil([&] { return harness::FileExists(installDir + record); }, 20000)) << record;
        }
        Sleep(500);
        EXPECT_FALSE(harness::FileExists(kPlantedLog)) << harness::ReadFileBytes(kPlantedLog);
    }
}
