// The first stage's signature check called in this process, which carries the
// test update key like a keyed setup program: a verified cabinet stays held
// against writing, deleting and renaming until its holder lets go, and its
// signature, fetched without the download's own boxes, is not left behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "Harness.h"
#include "Updater.h"

namespace {

class VerifiedCabinet : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE("", harness::ServedFolder()) << "needs the tests' web server";
        const std::string folder = harness::ServedFolder() + "\\signed-newer";
        ASSERT_TRUE(harness::MakeFolders(folder));
        ASSERT_TRUE(harness::CopyFileTo(harness::FixturePath("updates\\signed-newer\\basic.cab"), folder + "\\basic.cab"));
        signature = folder + "\\basic.cab.sig";
        ASSERT_TRUE(harness::CopyFileTo(harness::FixturePath("updates\\signed-newer\\basic.cab.sig"), signature));
        ASSERT_EQ(1, updater.PrepareDownload());
        std::strcpy(updater.cabinetUrl, "http://127.0.0.1/signed-newer/basic.cab");
        ASSERT_EQ(1, updater.DownloadFile(updater.cabinetUrl, "basic.cab"));
    }

    std::string signature;
    harness::BoxRecorder boxes{true};
    Updater updater;
};

TEST_F(VerifiedCabinet, StaysHeldAgainstChangesUntilReleased)
{
    FileHandle held;
    ASSERT_EQ(1, updater.VerifyCabinet("basic.cab", &held));
    ASSERT_TRUE(held.Valid());
    EXPECT_TRUE(boxes.Summary().empty());
    EXPECT_FALSE(harness::FileExists("basic.cab.sig")) << "the signature is deleted once checked";

    SetLastError(0);
    HANDLE writer = CreateFileA("basic.cab", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(INVALID_HANDLE_VALUE, writer);
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), GetLastError());
    if (writer != INVALID_HANDLE_VALUE)
        CloseHandle(writer);
    EXPECT_FALSE(DeleteFileA("basic.cab"));
    EXPECT_FALSE(MoveFileA("basic.cab", "other.cab"));
    // The extractor opens it for reading, as the runtime's _open does.
    HANDLE reader = CreateFileA("basic.cab", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, reader);
    CloseHandle(reader);

    held.Reset();
    EXPECT_TRUE(DeleteFileA("basic.cab"));
}

// The refusal is the only box: the signature's own download errors are not
// shown, and the working folder goes with the refusal.
TEST_F(VerifiedCabinet, MissingSignatureIsOneBoxAndTheDownloadIsDeleted)
{
    char work[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, work);
    ASSERT_TRUE(DeleteFileA(signature.c_str()));
    FileHandle held;
    EXPECT_EQ(0, updater.VerifyCabinet("basic.cab", &held));
    EXPECT_FALSE(held.Valid());
    ASSERT_TRUE(boxes.WaitForBoxes(1, 10000));
    const auto summary = boxes.Summary();
    ASSERT_EQ(1u, summary.size());
    EXPECT_EQ(0u, summary[0].find("QuillMapper Update Error | The update could not be verified")) << summary[0];
    EXPECT_FALSE(harness::FileExists(std::string(work) + "\\basic.cab"));
}

}  // namespace
