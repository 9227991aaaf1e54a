// How far the system's and the users' folders protect the folders around
// them from the uninstall's deletion, on the folders of a typical machine.
#include <gtest/gtest.h>

#include <string>

#include "ProtectedFolders.h"

namespace {

TEST(ProtectedFolders, WholeTreesAndFoldersWithTheirParents)
{
    constexpr Reach kTree = Reach::WholeTree;
    constexpr Reach kUp = Reach::FolderAndParents;
    const struct {
        const char* folder;
        const char* protectedFolder;
        Reach reach;
        bool met;
    } cases[] = {
        // The Windows and system folders, and everything inside them.
        {"C:\\WINDOWS", "C:\\WINDOWS", kTree, true},
        {"C:\\WINDOWS\\system32\\drivers", "C:\\WINDOWS\\system32", kTree, true},
        {"c:\\windows\\fonts", "C:\\WINDOWS", kTree, true},
        {"C:\\WINDOWS\\", "C:\\WINDOWS", kTree, true},
        {"C:\\WINDOWSX\\QuillMapper", "C:\\WINDOWS", kTree, false},
        // The profile, the folder of all profiles, and other users' profiles.
        {"C:\\Documents and Settings\\Ann\\My Documents", "C:\\Documents and Settings\\Ann", kTree, true},
        {"C:\\Documents and Settings\\Bob\\Desktop\\QM", "C:\\Documents and Settings", kTree, true},
        {"C:\\Users\\Public\\Documents\\QuillMapper", "C:\\Users\\Public\\Documents", kTree, true},
        {"C:\\ProgramData\\Corvane", "C:\\ProgramData", kTree, true},
        {"C:\\", "C:\\Users\\Ann", kTree, true},
        {"C:\\Users", "C:\\Users\\Ann\\AppData\\Roaming", kTree, true},
        {"C:\\Usersettings\\QM", "C:\\Users", kTree, false},
        // Program Files and Common Files: only themselves and their parents.
        {"C:\\Program Files", "C:\\Program Files", kUp, true},
        {"C:\\Program Files\\Common Files", "C:\\Program Files\\Common Files", kUp, true},
        {"C:\\", "C:\\Program Files", kUp, true},
        {"C:\\Program Files\\Corvane\\QuillMapper", "C:\\Program Files", kUp, false},
        {"C:\\Program Files\\Common Files\\Corvane", "C:\\Program Files\\Common Files", kUp, false},
        {"C:\\Program Files\\Corvane", "C:\\Program Files\\Common Files", kUp, false},
        // A drive root protects only itself, never the whole drive.
        {"C:\\Program Files\\Corvane\\QuillMapper", "C:\\", kTree, false},
        {"D:\\Apps\\QuillMapper", "D:", kTree, false},
        {"C:\\", "C:\\", kTree, true},
        // A folder the platform could not name protects nothing.
        {"C:\\Apps", "", kTree, false},
        {"D:\\WINDOWS\\QuillMapper", "C:\\WINDOWS", kTree, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " against " + c.protectedFolder);
        EXPECT_EQ(c.met, MeetsProtectedFolder(c.folder, c.protectedFolder, c.reach));
    }
}

}  // namespace
