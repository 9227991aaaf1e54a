// The one folder-tree deletion under Wine: nested folders, read-only entries,
// the entry limit, a stuck sub-folder, files in use, the current folder, the
// paths it refuses, and links planted with ln -s that must never be followed.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "FolderTree.h"
#include "TreeEntry.h"

namespace {

// The three callers' settings: uninstall, launcher clean-up, update clean-up.
const FolderTreeOptions kUninstall = {50, 1, 50, 100, true, true, nullptr};
const FolderTreeOptions kLauncher = {10, 1, 50, 100, false, false, nullptr};
const FolderTreeOptions kUpdate = {100, 100, 50, 0, false, true, nullptr};

FolderTreeOptions With(FolderTreeOptions options, int entriesPerFolder, bool stopAtStuckFolder, bool clearReadOnly)
{
    options.entriesPerFolder = entriesPerFolder;
    options.stopAtStuckFolder = stopAtStuckFolder;
    options.clearReadOnly = clearReadOnly;
    return options;
}

class FolderTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = harness::TempFolder() + "\\tree";
        outside = harness::TempFolder() + "\\outside";
        ASSERT_TRUE(harness::MakeFolders(root));
        ASSERT_TRUE(harness::MakeFolders(outside));
    }
    void TearDown() override { SetCurrentDirectoryA(harness::TempFolder().c_str()); }

    void File(const std::string& relative, const std::string& bytes = "x")
    {
        const std::string path = root + "\\" + relative;
        ASSERT_TRUE(harness::MakeFolders(path.substr(0, path.rfind('\\'))));
        ASSERT_TRUE(harness::WriteFileBytes(path, bytes));
    }
    void ReadOnly(const std::string& relative)
    {
        const std::string path = root + "\\" + relative;
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), GetFileAttributesA(path.c_str()) | FILE_ATTRIBUTE_READONLY));
    }
    bool Exists(const std::string& relative) const
    {
        return GetFileAttributesA((root + "\\" + relative).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    std::string root;
    std::string outside;
};

TEST_F(FolderTree, DeletesNestedFoldersAndReadOnlyEntriesWhenAsked)
{
    File("a\\b\\c\\deep.txt");
    File("a\\b\\side.bin", std::string(100000, 'q'));
    File("read-only.txt");
    File("read-only folder\\inner.txt");
    ReadOnly("read-only.txt");
    ReadOnly("read-only folder");
    File("z.txt");
    ASSERT_EQ(1, DeleteFolderTree(root.c_str(), kUpdate));
    EXPECT_FALSE(harness::FolderExists(root));
    EXPECT_TRUE(harness::FolderExists(outside)) << "the tree's neighbour stays";
}

TEST_F(FolderTree, ReadOnlyFilesStayWithoutClearing)
{
    File("a\\keep.txt");
    File("a\\other.txt");
    File("b.txt");
    ReadOnly("a\\keep.txt");
    EXPECT_EQ(0, DeleteFolderTree(root.c_str(), kLauncher));
    EXPECT_TRUE(Exists("a\\keep.txt"));
    EXPECT_FALSE(Exists("a\\other.txt"));
    EXPECT_FALSE(Exists("b.txt"));
}

// Entries are taken in listing order (sorted, on Wine as on NTFS).
TEST_F(FolderTree, EntryLimitAndStuckFolders)
{
    const struct {
        const char* name;
        FolderTreeOptions options;
        std::vector<std::string> left;  // empty: the tree is gone
    } cases[] = {
        {"limit of three", With(kUpdate, 3, false, true), {"d.txt", "e.txt"}},
        {"limit of exactly the entries", With(kUpdate, 5, false, true), {}},
        {"stuck folder stops the walk", With(kLauncher, 0, true, false), {"a", "b.txt", "c.txt", "d.txt", "e.txt"}},
        {"stuck folder passed over", With(kLauncher, 0, false, false), {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool stuck = !c.options.clearReadOnly;
        if (stuck) {
            File("a\\held.txt");
            ReadOnly("a\\held.txt");
        } else {
            File("a.txt");
        }
        for (const char* name : {"b.txt", "c.txt", "d.txt", "e.txt"})
            File(name);
        EXPECT_EQ(c.left.empty() ? 1 : 0, DeleteFolderTree(root.c_str(), c.options));
        if (c.left.empty()) {
            EXPECT_FALSE(harness::FolderExists(root));
            ASSERT_TRUE(harness::MakeFolders(root));
            continue;
        }
        EXPECT_EQ(c.left, harness::ListFolder(root));
        if (stuck) {
            SetFileAttributesA((root + "\\a\\held.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        ASSERT_EQ(1, DeleteFolderTree(root.c_str(), kUpdate));
        ASSERT_TRUE(harness::MakeFolders(root));
    }
}

TEST_F(FolderTree, WideFoldersHaveNoLimitUnlessAsked)
{
    for (int i = 0; i < 150; ++i)
        File("wide\\" + std::to_string(1000 + i) + ".txt");
    EXPECT_EQ(0, DeleteFolderTree(root.c_str(), kUninstall));
    EXPECT_EQ(50u, harness::ListFolder(root + "\\wide").size()) << "a hundred entries per folder";
    EXPECT_EQ(1, DeleteFolderTree(root.c_str(), kUpdate));
    EXPECT_FALSE(harness::FolderExists(root));
}

// A file in use is retried until it is free; with one attempt it stays.
TEST_F(FolderTree, FilesInUseAreRetried)
{
    File("in use.bin");
    {
        FolderTreeOptions once = kUpdate;
        once.fileAttempts = 1;
        harness::FileHolder holder(root + "\\in use.bin", 10000);
        ASSERT_TRUE(holder.Held());
        EXPECT_EQ(0, DeleteFolderTree(root.c_str(), once));
        EXPECT_TRUE(Exists("in use.bin"));
    }
    harness::FileHolder holder(root + "\\in use.bin", 1000);
    ASSERT_TRUE(holder.Held());
    int repaints = 0;
    static int* counter = nullptr;
    counter = &repaints;
    FolderTreeOptions counted = kUpdate;
    counted.afterFile = [] { ++*counter; };
    const DWORD start = GetTickCount();
    EXPECT_EQ(1, DeleteFolderTree(root.c_str(), counted));
    EXPECT_LT(GetTickCount() - start, 4500u) << "100 attempts 50 ms apart outlast a one-second hold";
    EXPECT_EQ(1, repaints);
}

TEST_F(FolderTree, CurrentFolderInsideTheTreeMovesToItsParent)
{
    File("sub\\file.txt");
    ASSERT_TRUE(SetCurrentDirectoryA((root + "\\sub").c_str()));
    EXPECT_EQ(1, DeleteFolderTree((root + "\\").c_str(), kUpdate)) << "a trailing backslash is allowed";
    EXPECT_FALSE(harness::FolderExists(root));
    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    EXPECT_STRCASEEQ(harness::TempFolder().c_str(), current);
}

TEST_F(FolderTree, RefusesWhatIsNoFolderBelowARoot)
{
    File("tree.txt");
    ASSERT_TRUE(SetCurrentDirectoryA(harness::TempFolder().c_str()));
    const struct {
        std::string path;
        int result;
    } cases[] = {
        {"tree", 0},                         // relative: depends on the current folder
        {root + "\\tree.txt", 0},            // a file
        {"C:\\", 0},                         // a drive root
        {"", 0},
        {root + "\\missing", 1},             // nothing to delete
        {root + "\\missing\\deeper", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.result, DeleteFolderTree(c.path.c_str(), kUpdate));
    }
    EXPECT_TRUE(Exists("tree.txt"));
    EXPECT_TRUE(harness::FolderExists("C:\\windows\\system32"));
}

// ---------------------------------------------------------------- links

// Each link test runs twice: with final paths, and the older systems' way
// (Windows XP has no GetFinalPathNameByHandleA), where the listing's link
// attribute alone keeps the walk out of a link.
class FolderTreeLinks : public FolderTree, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        if (WithoutFinalPaths()) {
            treeHandleCalls.finalPath = nullptr;
            ASSERT_FALSE(CanCheckFinalPaths());
        }
        FolderTree::SetUp();
        ASSERT_TRUE(harness::MakeFolders(outside + "\\full"));
        ASSERT_TRUE(harness::MakeFolders(outside + "\\empty"));
        ASSERT_TRUE(harness::WriteFileBytes(outside + "\\full\\keep.txt", "kept"));
        ASSERT_TRUE(harness::WriteFileBytes(outside + "\\file.txt", "target"));
    }
    void TearDown() override
    {
        treeHandleCalls = saved_;
        FolderTree::TearDown();
    }
    static bool WithoutFinalPaths() { return GetParam(); }
    // The older systems' way trusts what Wine gets wrong: RemoveDirectoryA on
    // a link to an empty folder removes that folder there, and a link to a
    // file is listed as a plain file (Windows XP has links to folders only).
    // So that way meets only links to a full folder.
    static std::vector<const char*> FolderTargets()
    {
        if (WithoutFinalPaths())
            return {"full"};
        return {"full", "empty"};
    }
    void ExpectOutsideUntouched()
    {
        EXPECT_EQ("kept", harness::ReadFileBytes(outside + "\\full\\keep.txt"));
        EXPECT_TRUE(harness::FolderExists(outside + "\\empty"));
        EXPECT_EQ("target", harness::ReadFileBytes(outside + "\\file.txt"));
    }

private:
    const TreeHandleCalls saved_ = treeHandleCalls;
};

// Wine follows every link whatever the flags (RemoveDirectoryA on a link to
// an empty folder removes that folder, DeleteFileA on a file link the file),
// so there the links stay and the tree with them; on Windows the links go.
TEST_P(FolderTreeLinks, LinksInTheTreeAreNeverFollowed)
{
    File("a.txt");
    File("sub\\b.txt");
    ASSERT_TRUE(harness::PlantLink(outside + "\\full", root + "\\sub\\to full"));
    if (!WithoutFinalPaths()) {
        ASSERT_TRUE(harness::PlantLink(outside + "\\empty", root + "\\to empty"));
        ASSERT_TRUE(harness::PlantLink(outside + "\\file.txt", root + "\\to file.txt"));
    }

    for (const auto& options : {kUpdate, kUninstall, kLauncher}) {
        const int result = DeleteFolderTree(root.c_str(), options);
        ExpectOutsideUntouched();
        EXPECT_EQ(result == 1, !harness::FolderExists(root));
    }
    EXPECT_FALSE(Exists("a.txt"));
    EXPECT_FALSE(Exists("sub\\b.txt"));
}

TEST_P(FolderTreeLinks, ATreeThatIsALinkKeepsItsTarget)
{
    ASSERT_TRUE(RemoveDirectoryA(root.c_str()));
    for (const char* target : FolderTargets()) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(harness::PlantLink(outside + "\\" + target, root));
        DeleteFolderTree(root.c_str(), kUpdate);
        ExpectOutsideUntouched();
        if (harness::FolderExists(root) || harness::FileExists(root)) {
            ASSERT_TRUE(harness::RemovePlantedLink(root));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, FolderTreeLinks, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithoutFinalPaths" : "WithFinalPaths";
                         });

}  // namespace
