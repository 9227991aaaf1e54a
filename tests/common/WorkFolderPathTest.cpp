// The working folder's path: the temporary path followed by "QMInst", and
// never a path relative to the current folder when the platform cannot name
// the temporary folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "Harness.h"
#include "WorkFolderPath.h"

namespace {

// What the swapped GetTempPathA answers.
struct FakeAnswer {
    DWORD result;
    DWORD error;
    std::string path;
} answer;

DWORD WINAPI FakeTempPath(DWORD size, LPSTR path)
{
    if (!answer.path.empty() && answer.path.size() < size)
        lstrcpynA(path, answer.path.c_str(), static_cast<int>(size));
    SetLastError(answer.error);
    return answer.result;
}

// Restores the platform call whatever the test does.
class TempPathCallsGuard {
public:
    TempPathCallsGuard() : saved_(tempPathCalls) { tempPathCalls.getTempPath = FakeTempPath; }
    ~TempPathCallsGuard() { tempPathCalls = saved_; }

private:
    TempPathCalls saved_;
};

TEST(WorkFolderPath, TemporaryPathFollowedByQMInst)
{
    char temp[MAX_PATH];
    char folder[MAX_PATH];
    ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), TemporaryPath(temp));
    ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), WorkFolderPath(folder));
    EXPECT_EQ(harness::TempFolder() + "\\", temp);
    EXPECT_EQ(harness::TempFolder() + "\\QMInst", folder);
}

// Every way the platform fails to name the temporary folder gives an error
// and an empty path, never "QMInst" alone.
TEST(WorkFolderPath, NoTemporaryPathGivesAnErrorAndNoPath)
{
    const std::string longTemp = "C:\\" + std::string(251, 't') + "\\";  // 255 characters
    const struct Case {
        const char* label;
        FakeAnswer answer;
        DWORD tempError;
        DWORD folderError;
    } cases[] = {
        {"temporary folder not found", {0, ERROR_FILE_NOT_FOUND, ""}, ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND},
        {"another error", {0, ERROR_ACCESS_DENIED, ""}, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
        {"failure without an error", {0, ERROR_SUCCESS, ""}, ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND},
        {"longer than the buffer", {300, ERROR_SUCCESS, ""}, ERROR_FILENAME_EXCED_RANGE, ERROR_FILENAME_EXCED_RANGE},
        {"no room for QMInst", {255, ERROR_SUCCESS, longTemp}, ERROR_SUCCESS, ERROR_FILENAME_EXCED_RANGE},
    };
    TempPathCallsGuard guard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        answer = c.answer;
        char temp[MAX_PATH] = "sentinel";
        char folder[MAX_PATH] = "sentinel";
        EXPECT_EQ(c.tempError, TemporaryPath(temp));
        EXPECT_EQ(c.folderError, WorkFolderPath(folder));
        EXPECT_STREQ(c.tempError == ERROR_SUCCESS ? longTemp.c_str() : "", temp);
        EXPECT_STREQ("", folder);
    }
}

}  // namespace
