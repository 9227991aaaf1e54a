// The LocalSystem account, as deployment services run the setup program (Wine
// cannot start a program as LocalSystem, so the account check is faked
// through its table): the shortcuts go to the all-users folders and nothing
// is written under HKEY_CURRENT_USER; an uninstall removes the shortcuts of
// both the all-users and the current user's folders.
#include <gtest/gtest.h>
#include <shlobj.h>

#include "Harness.h"
#include "InstallBench.h"
#include "LocalSystem.h"
#include "ProductInstaller.h"
#include "Uninstaller.h"

namespace {

const char kTrustKey[] = "Software\\Netscape\\Netscape Navigator\\User Trusted External Applications";

// Makes the setup code take this process for LocalSystem while it lives.
class AsLocalSystem {
public:
    AsLocalSystem() : saved_(accountCalls) { accountCalls.runsAsLocalSystem = [] { return true; }; }
    ~AsLocalSystem() { accountCalls = saved_; }

private:
    AccountCalls saved_;
};

std::string AllUsersDesktopLink()
{
    return harness::SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + "\\QuillMapper.LNK";
}

std::string AllUsersMenuLink()
{
    return harness::SpecialFolder(CSIDL_COMMON_PROGRAMS) + "\\Corvane\\QuillMapper.LNK";
}

bool HasValue(HKEY root, const std::string& key, const std::string& value)
{
    std::string data;
    return harness::RegReadString(root, key, value, &data);
}

}  // namespace

TEST(LocalSystem, TheRealCheckSeesAnOrdinaryAccountHere)
{
    EXPECT_FALSE(RunsAsLocalSystem());
}

TEST(LocalSystem, ShortcutsGoToAllUsersAndNothingUnderTheCurrentUser)
{
    const std::string dir = "C:\\Program Files\\Corvane\\QuillMapper";
    ASSERT_TRUE(harness::MakeFolders(dir));
    harness::BoxRecorder boxes(true);
    {
        AsLocalSystem system;
        ProductInstaller installer;
        EXPECT_EQ(1, installer.CreateShortcuts(dir.c_str()));
        EXPECT_EQ(1, installer.RegisterProduct(dir.c_str(), "3.00.005.02"));
    }
    EXPECT_TRUE(boxes.Summary().empty()) << boxes.Summary()[0];
    for (const std::string& link : {AllUsersDesktopLink(), AllUsersMenuLink()}) {
        SCOPED_TRACE(link);
        const install_bench::Shortcut shortcut = install_bench::ReadShortcut(link);
        EXPECT_TRUE(shortcut.loaded);
        EXPECT_STRCASEEQ((dir + "\\QuillMapper.exe").c_str(), shortcut.target.c_str());
    }
    EXPECT_FALSE(harness::FileExists(install_bench::DesktopLink()));
    EXPECT_FALSE(harness::FileExists(install_bench::ProgramsMenuLink()));
    EXPECT_FALSE(HasValue(HKEY_CURRENT_USER, kTrustKey, dir + "\\QuillMapper.exe"));
    EXPECT_TRUE(HasValue(HKEY_LOCAL_MACHINE, "Software\\Corvane\\QuillMapper Globals", "BasicDir"));
}

// Whoever uninstalls, the shortcuts of both kinds of folders go, without a
// report for the ones a folder never had.
TEST(LocalSystem, AnUninstallRemovesTheShortcutsOfBothFolders)
{
    for (const bool localSystem : {true, false}) {
        SCOPED_TRACE(localSystem ? "as LocalSystem" : "as a user");
        const std::vector<std::string> links = {AllUsersDesktopLink(), AllUsersMenuLink(), install_bench::DesktopLink(),
                                                install_bench::ProgramsMenuLink()};
        for (const std::string& link : links) {
            ASSERT_TRUE(harness::MakeFolders(link.substr(0, link.rfind('\\'))));
            ASSERT_TRUE(harness::WriteFileBytes(link, "shortcut"));
        }
        harness::BoxRecorder boxes(true);
        {
            AsLocalSystem system;
            if (!localSystem)
                accountCalls.runsAsLocalSystem = [] { return false; };
            Uninstaller uninstaller;
            EXPECT_EQ(1, uninstaller.RemoveShortcuts());
        }
        EXPECT_TRUE(boxes.Summary().empty()) << boxes.Summary()[0];
        for (const std::string& link : links)
            EXPECT_FALSE(harness::FileExists(link)) << link;
        EXPECT_FALSE(harness::FolderExists(harness::SpecialFolder(CSIDL_COMMON_PROGRAMS) + "\\Corvane"));
        EXPECT_FALSE(harness::FolderExists(harness::SpecialFolder(CSIDL_PROGRAMS) + "\\Corvane"));
    }
}
