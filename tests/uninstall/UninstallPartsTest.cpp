// The uninstall's parts called in the test's own process: the folders the
// second stage refuses to remove, and the folder deletion's limits.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include "Harness.h"
#include "ProductRegistry.h"
#include "UninstallFolders.h"
#include "Uninstaller.h"

namespace {


std::string Parent(const std::string& path)
{
    return path.substr(0, path.rfind('\\'));
}

std::string ShortForm(const std::string& path)
{
    char shortPath[MAX_PATH] = {};
    EXPECT_TRUE(GetShortPathNameA(path.c_str(), shortPath, MAX_PATH)) << path;
    return shortPath;
}

std::string Uppercase(std::string text)
{
    CharUpperA(&text[0]);
    return text;
}

TEST(UninstallParts, SystemAndUserFoldersTheirParentsAndWhatLiesInsideAreRefused)
{
    ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName", "QuillMapper"));
    std::string programFiles;
    ASSERT_TRUE(harness::RegReadString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion",
                                     "ProgramFilesDir", &programFiles));
    // As 64-bit Windows shows them to a 32-bit program: the native Program
    // Files and Common Files folders only under their W6432 names.
    const char kCurrentVersion[] = "Software\\Microsoft\\Windows\\CurrentVersion";
    ASSERT_TRUE(
        harness::RegWriteString(HKEY_LOCAL_MACHINE, kCurrentVersion, "ProgramW6432Dir", "C:\\Program Files 64"));
    ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kCurrentVersion, "CommonW6432Dir", "C:\\Shared 64\\Common"));
    char windows[MAX_PATH];
    ASSERT_TRUE(GetWindowsDirectoryA(windows, MAX_PATH));
    const std::string desktop = harness::SpecialFolder(CSIDL_DESKTOPDIRECTORY);
    const std::string refused[] = {
        "",
        "QuillMapper",
        "C:",
        "C:\\",
        windows,
        Uppercase(windows),
        std::string(windows) + ".",
        harness::SystemFolder(),
        programFiles,
        ShortForm(programFiles),
        programFiles + "\\Common Files",
        harness::TempFolder(),
        Parent(harness::TempFolder()),
        desktop,
        Parent(desktop),          // the user's profile
        Parent(Parent(desktop)),  // the folder of all profiles
        harness::SpecialFolder(CSIDL_PERSONAL),
        harness::SpecialFolder(CSIDL_PROGRAMS),
        harness::SpecialFolder(CSIDL_COMMON_PROGRAMS),
        programFiles + "\\..\\windows",
        "C:\\Program Files 64",
        "C:\\Shared 64",
        // Inside the system's folders, the profiles and the shell folders.
        harness::SystemFolder() + "\\drivers",
        std::string(windows) + "\\Fonts\\QuillMapper",
        ShortForm(harness::SystemFolder()) + "\\QuillMapper",
        harness::SpecialFolder(CSIDL_PERSONAL) + "\\Letters",
        desktop + "\\QuillMapper",
        harness::SpecialFolder(CSIDL_APPDATA) + "\\Corvane\\QuillMapper",
        harness::SpecialFolder(CSIDL_LOCAL_APPDATA) + "\\Corvane",
        harness::SpecialFolder(CSIDL_PROGRAMS) + "\\Corvane",
        Parent(desktop) + "\\Saved Games\\QuillMapper",  // anywhere in the profile
        Parent(Parent(desktop)) + "\\Bob\\Documents",    // another user's profile
        harness::SpecialFolder(CSIDL_COMMON_DOCUMENTS) + "\\QuillMapper",
        harness::SpecialFolder(CSIDL_COMMON_APPDATA) + "\\Corvane",
        harness::SpecialFolder(CSIDL_COMMON_STARTMENU) + "\\Corvane",
    };
    // A folder wrongly taken on would show the shortcut reports; pressed
    // here, they end the test at once.
    harness::BoxRecorder boxes(true);
    UninstallRun run;
    run.secondStage = 1;
    run.silent = 1;
    for (const std::string& folder : refused) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(0, IsRemovableInstallFolder(folder.c_str()));
        Uninstaller uninstaller;
        run.installDir = folder.c_str();
        EXPECT_EQ(23, uninstaller.RunUninstall(run)) << "refused";
    }
    Uninstaller uninstaller;
    run.installDir = nullptr;
    EXPECT_EQ(23, uninstaller.RunUninstall(run));
    EXPECT_EQ(std::vector<std::string>{}, boxes.Summary());
    // Refused before anything was removed.
    EXPECT_TRUE(harness::RegKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    EXPECT_TRUE(harness::FolderExists(harness::SystemFolder()));

    for (const std::string& folder :
         {programFiles + "\\Corvane\\QuillMapper", std::string("C:\\Apps"), std::string("D:\\Apps\\QM"),
          std::string("C:\\Program Files 64\\Corvane\\QuillMapper"), ShortForm(programFiles) + "\\Corvane",
          programFiles + "\\Common Files\\Corvane", std::string(windows) + "X\\QuillMapper"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(1, IsRemovableInstallFolder(folder.c_str()));
    }
}

std::vector<std::string> Entries(const std::string& folder)
{
    return harness::ListFolder(folder);
}

TEST(UninstallParts, FolderTreeDeletionWithinItsLimits)
{
    Uninstaller uninstaller;
    {
        SCOPED_TRACE("a folder that is not there counts as removed");
        EXPECT_EQ(1, uninstaller.DeleteInstallFolder("C:\\Missing\\QuillMapper"));
    }
    {
        SCOPED_TRACE("the first 100 entries go, the folder stays");
        ASSERT_TRUE(harness::MakeFolders("C:\\Wide"));
        for (int i = 0; i < 120; ++i)
            ASSERT_TRUE(harness::WriteFileBytes("C:\\Wide\\f" + std::to_string(i), "x"));
        EXPECT_EQ(0, uninstaller.DeleteInstallFolder("C:\\Wide"));
        EXPECT_EQ(20u, Entries("C:\\Wide").size());
        EXPECT_EQ(1, uninstaller.DeleteInstallFolder("C:\\Wide"));
        EXPECT_FALSE(harness::FolderExists("C:\\Wide"));
    }
    {
        // 120 levels of one-letter folders: far more than fits a thread's
        // stack when each level kept its 100 entries there.
        SCOPED_TRACE("a deep tree goes as a whole");
        std::string folder = "C:\\Deep";
        for (int level = 0; level < 120; ++level)
            folder += "\\d";
        ASSERT_TRUE(harness::MakeFolders(folder));
        ASSERT_TRUE(harness::WriteFileBytes(folder + "\\leaf.txt", "leaf"));
        ASSERT_TRUE(harness::WriteFileBytes("C:\\Deep\\top.txt", "top"));
        EXPECT_EQ(1, uninstaller.DeleteInstallFolder("C:\\Deep"));
        EXPECT_FALSE(harness::FolderExists("C:\\Deep"));
    }
    // A sub-folder path that would not fit a path buffer (260 characters)
    // ends the walk rather than being cut short.
    for (const int nameLength : {6, 11}) {
        SCOPED_TRACE("a sub-folder path of " + std::to_string(248 + 1 + nameLength) + " characters");
        const std::string folder = "C:\\Long\\" + std::string(240, 'n');
        ASSERT_TRUE(harness::MakeFolders(folder + "\\" + std::string(nameLength, 's')));
        const bool fits = 248 + 1 + nameLength < MAX_PATH;
        EXPECT_EQ(fits ? 1 : 0, uninstaller.DeleteInstallFolder("C:\\Long"));
        EXPECT_EQ(!fits, harness::FolderExists(folder));
    }
}

// A link inside the installation folder (Wine shows a Unix link as a reparse
// point) is never followed: what it leads to keeps every file. Wine cannot
// remove the link, so the folder stays and the removal reports failure.
TEST(UninstallParts, LinkInsideTheInstallationFolderIsNotFollowed)
{
    const std::string outside = harness::SpecialFolder(CSIDL_PERSONAL) + "\\Letters";
    ASSERT_TRUE(harness::MakeFolders(outside + "\\old"));
    ASSERT_TRUE(harness::WriteFileBytes(outside + "\\letter.txt", "dear"));
    ASSERT_TRUE(harness::WriteFileBytes(outside + "\\old\\older.txt", "older"));
    const std::string dir = "C:\\Apps\\QuillMapper";
    ASSERT_TRUE(harness::MakeFolders(dir + "\\docs"));
    ASSERT_TRUE(harness::PlantLink(outside, dir + "\\docs\\letters"));
    ASSERT_TRUE(GetFileAttributesA((dir + "\\docs\\letters").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);

    Uninstaller uninstaller;
    EXPECT_EQ(0, uninstaller.DeleteInstallFolder(dir.c_str()));
    EXPECT_EQ("dear", harness::ReadFileBytes(outside + "\\letter.txt"));
    EXPECT_EQ("older", harness::ReadFileBytes(outside + "\\old\\older.txt"));
    EXPECT_EQ((std::vector<std::string>{"letter.txt", "old"}), harness::ListFolder(outside));
    EXPECT_TRUE(harness::FolderExists(dir + "\\docs"));
}

}  // namespace
