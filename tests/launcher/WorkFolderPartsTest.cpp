// The launcher's working folder in this process: the clean-up's attempts and
// limits, and the fresh folder's permissions.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <string>

#include "Harness.h"
#include "FreshFolder.h"
#include "LauncherContext.h"
#include "WorkFolder.h"

namespace {

std::string MakeFolderIn(LauncherContext& context, const std::string& name)
{
    const std::string folder = harness::TempFolder() + "\\" + name;
    EXPECT_TRUE(harness::MakeFolders(folder));
    lstrcpynA(context.workFolder, folder.c_str(), sizeof(context.workFolder));
    return folder;
}

// A file held open without delete sharing gets the clean-up's 10 attempts 50
// ms apart (450 ms of pauses; the uninstall's 50 would take 2.5 s), then it
// stays with its folder, without a report.
TEST(WorkFolderCleanUp, FileInUseGetsTenAttemptsThenStaysWithItsFolder)
{
    LauncherContext context;
    const std::string folder = MakeFolderIn(context, "QMInst");
    ASSERT_TRUE(harness::WriteFileBytes(folder + "\\locked.txt", "in use"));
    ASSERT_TRUE(harness::WriteFileBytes(folder + "\\free.txt", "free"));
    HANDLE held = CreateFileA((folder + "\\locked.txt").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);

    harness::BoxRecorder boxes(true);
    const DWORD start = GetTickCount();
    const int removed = RemoveWorkFolder(context);
    const DWORD elapsed = GetTickCount() - start;
    CloseHandle(held);
    EXPECT_EQ(0, removed);
    EXPECT_GE(elapsed, 9u * 50u - 20u);
    EXPECT_LT(elapsed, 2000u) << "more attempts than the launcher's 10";
    EXPECT_EQ(std::vector<std::string>{"locked.txt"}, harness::ListFolder(folder));
    EXPECT_TRUE(boxes.Summary().empty());
}

// A folder of 105 entries: the first 100 go, the folder stays.
TEST(WorkFolderCleanUp, OnlyFirstHundredEntriesOfAFolderAreDeleted)
{
    LauncherContext context;
    const std::string folder = MakeFolderIn(context, "QMInst");
    ASSERT_TRUE(harness::MakeFolders(folder + "\\sub"));
    for (int index = 0; index < 105; ++index)
        ASSERT_TRUE(harness::WriteFileBytes(folder + "\\sub\\leftover" + std::to_string(index) + ".txt", "x"));
    EXPECT_EQ(0, RemoveWorkFolder(context));
    EXPECT_EQ(5u, harness::ListFolder(folder + "\\sub").size());
    EXPECT_EQ(std::vector<std::string>{"sub"}, harness::ListFolder(folder));
}

// Run as administrator (Wine always is): the fresh working folder is made
// with a descriptor that admits only Administrators and SYSTEM to write, the
// owner only to read, and inherits nothing from the temporary folder. Wine 8
// keeps no descriptor given to CreateDirectoryA (the folder shows Wine's
// default), so the descriptor handed over is what can be checked here.
TEST(WorkFolderCreation, FreshFolderIsMadeWithAnAdministratorsOnlyDescriptor)
{
    LauncherContext context;
    const std::string stale = harness::TempFolder() + "\\QMInst";
    ASSERT_TRUE(harness::MakeFolders(stale + "\\old"));
    ASSERT_TRUE(harness::WriteFileBytes(stale + "\\old\\planted_extra.txt", "planted"));
    CreateWorkFolder(context);
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, current);
    EXPECT_EQ(stale, current);
    EXPECT_EQ(std::vector<std::string>{}, harness::ListFolder(stale)) << "a fresh folder";

    const LocalMemory descriptor = AdminOnlyFolderDescriptor();
    ASSERT_TRUE(descriptor);
    char* text = nullptr;
    ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor.Get(), SDDL_REVISION_1,
                                                                     DACL_SECURITY_INFORMATION, &text, nullptr));
    // 0x1200a9: read, read attributes and permissions, list, traverse.
    EXPECT_STREQ("D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;OW)", text);
    LocalFree(text);
    SetCurrentDirectoryA("C:\\");
}

}  // namespace
