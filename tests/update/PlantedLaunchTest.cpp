// The programs the second update stage starts from an installation folder
// with blanks ("C:\Program Files\..."): with a program planted as
// "C:\Program.exe", the updated application and the clean-up stage still
// start, and the planted program never does.
#include <gtest/gtest.h>

#include "Bench.h"

namespace {

const char kGlobals[] = "Software\\Corvane\\QuillMapper Globals";
const char kPlantedLog[] = "C:\\planted-runs.txt";

}  // namespace

TEST(PlantedLaunch, UpdateStartsTheApplicationAndCleanUpByTheirQuotedPaths)
{
    ASSERT_TRUE(bench::CopyFileTo(bench::FixturePath("PlantedProgram.exe"), "C:\\Program.exe"));
    const std::string installDir = "C:\\Program Files\\QM Test";
    const std::string work = bench::TempFolder() + "\\QMInst";
    ASSERT_TRUE(bench::MakeFolders(installDir));
    ASSERT_TRUE(bench::MakeFolders(work));
    for (const char* name : {"QuillMapper.exe", "Setup.exe"})
        ASSERT_TRUE(bench::CopyFileTo(bench::FixturePath("LaunchRecorder.exe"), installDir + "\\" + name));
    ASSERT_TRUE(bench::CopyFileTo(bench::FixturePath("LaunchRecorder.exe"), work + "\\QuillMapper.exe"));

    for (const bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "with New QMH Name" : "without New QMH Name");
        for (const char* record : {"\\QuillMapper.exe.launch", "\\Setup.exe.launch"})
            DeleteFileA((installDir + record).c_str());
        if (withFile) {
            ASSERT_TRUE(bench::RegWriteString(HKEY_LOCAL_MACHINE, kGlobals, "New QMH Name", "C:\\maps\\a.qmh"));
        }
        bench::BoxRecorder boxes;
        ASSERT_TRUE(bench::RunProcess(bench::DistPath("Setup.exe") + " [OP]/V[FN]" + installDir, work, 60000).finished);
        for (const char* record : {"\\QuillMapper.exe.launch", "\\Setup.exe.launch"}) {
            EXPECT_TRUE(bench::WaitUntil([&] { return bench::FileExists(installDir + record); }, 20000)) << record;
        }
        Sleep(500);
        EXPECT_FALSE(bench::FileExists(kPlantedLog)) << bench::ReadFileBytes(kPlantedLog);
    }
}
