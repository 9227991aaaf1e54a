// The uninstall's own reports: a temporary folder the first stage cannot use
// (the real setup program, started with a TMP the platform refuses or that
// does not fit), and a Programs-menu shortcut the second stage cannot delete
// (its shortcut removal in this process).
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "ProductRegistry.h"
#include "Uninstaller.h"

namespace {

const std::string kUnable = "Uninstall Error | Unable To Uninstall";

std::string SystemText(DWORD code)
{
    char text[256] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0, text, sizeof(text), nullptr);
    return text;
}

// Sets an environment variable of this process (and so of the programs it
// starts) for the holder's lifetime.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name)
    {
        char old[32768];
        const DWORD length = GetEnvironmentVariableA(name, old, sizeof(old));
        had_ = length > 0 && length < sizeof(old);
        if (had_)
            old_ = old;
        SetEnvironmentVariableA(name, value.c_str());
    }
    ~ScopedVariable() { SetEnvironmentVariableA(name_, had_ ? old_.c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

std::string Desktop()
{
    return harness::SpecialFolder(CSIDL_DESKTOPDIRECTORY);
}

std::string Menu()
{
    return harness::SpecialFolder(CSIDL_PROGRAMS) + "\\Corvane";
}

}  // namespace

// The first stage needs the temporary folder for its copy: a TMP longer than
// the platform takes, and one whose folder the platform names but that leaves
// no room in the 260-character path, both end the stage with the system's
// text for a name too long under "Uninstall Error  1", before anything is
// copied, in silent runs too.
TEST(UninstallReports, TemporaryFolderThatCannotBeUsedEndsTheFirstStage)
{
    ASSERT_TRUE(harness::MakeFolders("C:\\Keep"));
    ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicDir", "C:\\Keep"));
    ASSERT_TRUE(harness::CopyFileTo(harness::DistPath("Setup.exe"), "C:\\Keep\\Setup.exe"));
    const std::string realCopy = harness::TempFolder() + "\\Setup.exe";
    DeleteFileA(realCopy.c_str());
    const std::string tempError = "Uninstall Error  1 | " + SystemText(ERROR_FILENAME_EXCED_RANGE);

    const struct {
        const char* name;
        std::string tmp;
        bool silent;
    } cases[] = {
        {"refused by the platform", "C:\\" + std::string(300, 't'), false},
        {"refused by the platform, silent", "C:\\" + std::string(300, 't'), true},
        // With the backslash the platform adds, 260 characters and no room
        // left for the terminating zero.
        {"too long for the path buffer", "C:\\" + std::string(256, 't'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness::BoxRecorder boxes;
        harness::ProcessResult run;
        {
            ScopedVariable tmp("TMP", c.tmp);
            ScopedVariable temp("TEMP", c.tmp);
            run = harness::RunProcess(std::string("C:\\Keep\\Setup.exe [OP]/U") + (c.silent ? "[SW]{SILENT}" : ""),
                                    "C:\\", 30000);
        }
        ASSERT_TRUE(run.finished);
        ASSERT_TRUE(harness::WaitUntil([] { return !harness::ProcessRunning("Setup.exe"); }, 30000));
        const std::vector<std::string> expected =
            c.silent ? std::vector<std::string>{tempError} : std::vector<std::string>{tempError, kUnable};
        EXPECT_EQ(expected, boxes.Summary());
        for (const auto& box : boxes.Boxes()) {
            EXPECT_FALSE(box.hasOwner) << box.Describe();
            EXPECT_FALSE(box.hasIcon) << box.Describe();
            EXPECT_EQ(std::vector<int>{IDOK}, box.buttons) << box.Describe();
        }
        EXPECT_FALSE(harness::FileExists(realCopy)) << "no copy was made anywhere else";
        EXPECT_TRUE(harness::FileExists("C:\\Keep\\Setup.exe"));
    }
}

// A shortcut that cannot be deleted is reported with the system's text for
// the platform's error, then what it was; the desktop's first, the Programs
// menu's second. The vendor's menu folder goes only once it is empty.
TEST(UninstallReports, ShortcutThatCannotBeDeletedIsReportedAndTheRemovalGoesOn)
{
    const std::string desktopLink = Desktop() + "\\QuillMapper.LNK";
    const std::string menuLink = Menu() + "\\QuillMapper.LNK";
    const std::string desktopMissing = "Uninstall Error 3 | " + SystemText(ERROR_FILE_NOT_FOUND);
    const std::string linkBox = "Uninstall Error | Link";
    const std::string startLinkBox = "Uninstall Error | Start Link";

    enum class MenuLink { Present, Missing, ReadOnly, Folder, BesideAnother };
    const struct {
        const char* name;
        bool desktopPresent;
        MenuLink menu;
        std::vector<std::string> boxes;
        bool menuFolderStays;
    } cases[] = {
        {"both present", true, MenuLink::Present, {}, false},
        {"menu shortcut missing", true, MenuLink::Missing,
         {"Uninstall Error 4 | " + SystemText(ERROR_FILE_NOT_FOUND), startLinkBox}, false},
        {"menu shortcut read-only", true, MenuLink::ReadOnly,
         {"Uninstall Error 4 | " + SystemText(ERROR_ACCESS_DENIED), startLinkBox}, true},
        {"a folder in the menu shortcut's place", true, MenuLink::Folder,
         {"Uninstall Error 4 | " + SystemText(ERROR_ACCESS_DENIED), startLinkBox}, true},
        {"both missing", false, MenuLink::Missing,
         {desktopMissing, linkBox, "Uninstall Error 4 | " + SystemText(ERROR_FILE_NOT_FOUND), startLinkBox}, false},
        {"another shortcut of the vendor", true, MenuLink::BesideAnother, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(harness::MakeFolders(Menu()));
        if (c.desktopPresent) {
            ASSERT_TRUE(harness::WriteFileBytes(desktopLink, "desktop shortcut"));
        }
        switch (c.menu) {
        case MenuLink::Present:
        case MenuLink::BesideAnother:
        case MenuLink::ReadOnly:
            ASSERT_TRUE(harness::WriteFileBytes(menuLink, "menu shortcut"));
            break;
        case MenuLink::Folder:
            ASSERT_TRUE(harness::MakeFolders(menuLink));
            break;
        case MenuLink::Missing:
            break;
        }
        if (c.menu == MenuLink::ReadOnly) {
            ASSERT_TRUE(SetFileAttributesA(menuLink.c_str(), FILE_ATTRIBUTE_READONLY));
        }
        if (c.menu == MenuLink::BesideAnother) {
            ASSERT_TRUE(harness::WriteFileBytes(Menu() + "\\QuillMapper Viewer.LNK", "another shortcut"));
        }

        harness::BoxRecorder boxes(true);
        Uninstaller uninstaller;
        // A shortcut that stays is an incomplete uninstall.
        const bool stays = c.menu == MenuLink::ReadOnly || c.menu == MenuLink::Folder;
        EXPECT_EQ(stays ? 0 : 1, uninstaller.RemoveShortcuts());
        EXPECT_EQ(c.boxes, boxes.Summary());
        for (const auto& box : boxes.Boxes()) {
            EXPECT_FALSE(box.hasOwner) << box.Describe();
            EXPECT_FALSE(box.hasIcon) << box.Describe();
        }
        EXPECT_FALSE(harness::FileExists(desktopLink));
        EXPECT_EQ(c.menu == MenuLink::ReadOnly, harness::FileExists(menuLink));
        EXPECT_EQ(c.menuFolderStays, harness::FolderExists(Menu()));

        // What a case left is cleared for the next.
        SetFileAttributesA(menuLink.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(menuLink.c_str());
        RemoveDirectoryA(menuLink.c_str());
        DeleteFileA((Menu() + "\\QuillMapper Viewer.LNK").c_str());
        RemoveDirectoryA(Menu().c_str());
    }
}
