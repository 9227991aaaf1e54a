// Which paths the folder-tree deletion takes on, when the current folder
// lies in a tree, and a folder's parent.
#include <gtest/gtest.h>

#include <string>

#include "FolderTreePath.h"

namespace {

// A path qualifies only with at least one folder name below a drive root or below \\server\share.
// One trailing backslash is allowed. Doubled backslashes, relative paths, paths rooted without a
// drive, empty text and null are all refused.
TEST(FolderTreePath, OnlyFoldersBelowARootOrShareAreDeletable)
{
    const struct {
        const char* path;
        bool deletable;
    } cases[] = {
        {"C:\\Temp\\QMInst", true},
        {"c:\\a", true},
        {"C:\\Temp\\QMInst\\", true},
        {"\\\\server\\share\\folder", true},
        {"C:\\", false},
        {"C:", false},
        {"C:\\\\", false},
        {"C:\\Temp\\\\", false},
        {"C:\\\\Temp", false},
        {"\\\\server\\share", false},
        {"\\\\server\\share\\", false},
        {"\\\\server", false},
        {"QMInst", false},
        {"\\Temp", false},
        {"..\\Temp", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "(null)");
        EXPECT_EQ(c.deletable, IsDeletableTreePath(c.path));
    }
}

// The comparison ignores case and a trailing backslash on either side, and it matches whole names
// only, so "QMInstall" is not inside "QMInst". An empty folder contains nothing.
TEST(FolderTreePath, InsideMeansTheFolderOrBelowItInAnyCase)
{
    const struct {
        const char* path;
        const char* folder;
        bool inside;
    } cases[] = {
        {"C:\\Temp\\QMInst", "C:\\Temp\\QMInst", true},
        {"c:\\temp\\qminst\\sub", "C:\\Temp\\QMInst", true},
        {"C:\\Temp\\QMInst\\", "C:\\Temp\\QMInst", true},
        {"C:\\Temp\\QMInst", "C:\\Temp\\QMInst\\", true},
        {"C:\\Temp\\QMInstall", "C:\\Temp\\QMInst", false},
        {"C:\\Temp", "C:\\Temp\\QMInst", false},
        {"D:\\Temp\\QMInst", "C:\\Temp\\QMInst", false},
        {"C:\\Temp\\QMInst", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " in " + c.folder);
        EXPECT_EQ(c.inside, IsSameOrInside(c.path, c.folder));
    }
}

// A trailing backslash is dropped before the last name is cut off. A drive root keeps its
// backslash ("C:\"), a share's parent gets none, and a root, a bare name or a bare server has no
// parent.
TEST(FolderTreePath, ParentKeepsTheRootBackslashOnly)
{
    const struct {
        const char* folder;
        const char* parent;  // null: none
    } cases[] = {
        {"C:\\Temp\\QMInst", "C:\\Temp"},
        {"C:\\Temp\\QMInst\\", "C:\\Temp"},
        {"C:\\Temp", "C:\\"},
        {"\\\\server\\share\\folder", "\\\\server\\share"},
        {"C:\\", nullptr},
        {"QMInst", nullptr},
        {"\\\\server", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // The pre-filled text is checked only in the cases where a parent is expected.
        char parent[64] = "unchanged";
        EXPECT_EQ(c.parent != nullptr, ParentFolder(c.folder, parent, sizeof(parent)));
        if (c.parent) {
            EXPECT_STREQ(c.parent, parent);
        }
    }
    // A parent that does not fit is refused, not cut.
    char small[7];
    // The parent "C:\Temp" needs seven characters and the NUL, so seven bytes refuse it and eight
    // hold it exactly.
    EXPECT_FALSE(ParentFolder("C:\\Temp\\QMInst", small, sizeof(small)));
    char exact[8];
    EXPECT_TRUE(ParentFolder("C:\\Temp\\QMInst", exact, sizeof(exact)));
}

}  // namespace
