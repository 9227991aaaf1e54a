// The update's working folder when the platform names no temporary folder
// (its GetTempPathA swapped to fail): the download stops and says why, the
// clean-up deletes nothing, and neither works in a "QMInst" relative to the
// current folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "Report.h"
#include "Updater.h"
#include "WorkFolderPath.h"

namespace {

DWORD failure = ERROR_SUCCESS;

DWORD WINAPI NoTempPath(DWORD, LPSTR)
{
    SetLastError(failure);
    return 0;
}

// Swaps the platform call in for the test's life, and restores it.
class MissingTempPath {
public:
    explicit MissingTempPath(DWORD error) : saved_(tempPathCalls)
    {
        failure = error;
        tempPathCalls.getTempPath = NoTempPath;
    }
    ~MissingTempPath() { tempPathCalls = saved_; }

private:
    TempPathCalls saved_;
};

std::string SystemText(DWORD code)
{
    char text[kSystemTextSize];
    SystemErrorText(code, text);
    return text;
}

TEST(UpdateWorkFolder, WithoutTemporaryFolderNothingRelativeIsMadeOrDeleted)
{
    // ERROR_FILE_NOT_FOUND is the one the download once took for an empty
    // temporary path, going on in "QMInst" of the current folder.
    for (const DWORD error : {static_cast<DWORD>(ERROR_FILE_NOT_FOUND), static_cast<DWORD>(ERROR_ACCESS_DENIED)}) {
        SCOPED_TRACE(error);
        const std::string current = "C:\\current";
        const std::string work = harness::TempFolder() + "\\QMInst";
        ASSERT_TRUE(harness::MakeFolders(current));
        ASSERT_TRUE(harness::MakeFolders(work));
        ASSERT_TRUE(harness::WriteFileBytes(work + "\\kept.txt", "kept"));
        ASSERT_TRUE(SetCurrentDirectoryA(current.c_str()));
        harness::BoxRecorder boxes(true);
        {
            MissingTempPath missing(error);
            Updater updater;
            EXPECT_EQ(0, updater.PrepareDownload());
            updater.CleanUpWorkFolder();
        }
        char now[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, now);
        EXPECT_STRCASEEQ(current.c_str(), now);
        EXPECT_EQ(std::vector<std::string>{}, harness::ListFolder(current)) << "no relative QMInst";
        EXPECT_EQ(std::vector<std::string>{"kept.txt"}, harness::ListFolder(work)) << "the clean-up names no folder";
        EXPECT_EQ(std::vector<std::string>{"Download Error | " + SystemText(error)}, boxes.Summary());
        SetCurrentDirectoryA("C:\\");
    }
}

}  // namespace
