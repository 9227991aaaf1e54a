// Where the extractor puts the files of a cabinet: which stored names are
// accepted, and how paths are composed and split within their buffers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CabinetExtractor.h"
#include "ExtractionPaths.h"

// Accepted names may contain dots that do not make up a whole "." or ".." component. Forward
// slashes also count as separators.
TEST(IsSafeEntryName, AcceptsRelativeNamesInsideTheFolder)
{
    for (const char* name : {"a.txt", "sub\\a.txt", "sub\\deeper\\a.txt", "sub/a.txt", "...a", "a..b", "..a",
                             "file.", "with space.txt"}) {
        EXPECT_TRUE(IsSafeEntryName(name)) << name;
    }
}

// Refused names include empty ones and any name with a "." or ".." component, even one padded with
// blanks or dots. Also refused are rooted, UNC and drive-qualified names, a colon, a doubled
// separator that leaves an empty component, and a trailing separator that names no file.
TEST(IsSafeEntryName, RefusesNamesThatLeaveTheFolderOrNameNoFile)
{
    for (const char* name : {"", "..", "..\\a.txt", "../a.txt", "sub\\..\\..\\a.txt", "sub/../a.txt",
                             "sub\\..", ".\\a.txt", "sub\\.\\a.txt", ".. \\a.txt", "...\\a.txt", ". .\\a.txt",
                             "\\a.txt", "/a.txt", "\\\\server\\share\\a.txt", "C:\\a.txt", "C:a.txt",
                             "a.txt:stream", "sub\\\\a.txt", "sub\\"}) {
        EXPECT_FALSE(IsSafeEntryName(name)) << name;
    }
}

// Device names are matched in any component and in any case. The comparison uses the base name
// before the first dot, after trailing blanks and dots are dropped. A name that only contains a
// device name, or extends one, stays a file.
TEST(IsSafeEntryName, RefusesDeviceNamesInAnyComponent)
{
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        // Every device, alone, with an extension, deeper in the path, any case.
        {"CON", false}, {"prn.txt", false}, {"sub\\Aux.h", false}, {"nul", false}, {"conin$", false},
        {"CONOUT$.log", false}, {"con\\a.txt", false}, {"sub/NuL/a.txt", false},
        {"COM0", false}, {"com9.txt", false}, {"LPT0", false}, {"lpt5.log", false},
        // The superscript digits one, two and three of code page 1252.
        {"COM\xB9", false}, {"com\xB2.txt", false}, {"LPT\xB3", false}, {"sub\\lpt\xB9.dat", false},
        // Trailing blanks and dots of the base name are dropped by the platform.
        {"nul .txt", false}, {"CON   ", false}, {"aux. .txt", false}, {"PRN.", false}, {"con.tar.gz", false},
        // Names that only resemble a device are files.
        {"CONSOLE", true}, {"xcon", true}, {"con_", true}, {"COM", true}, {"LPT", true}, {"COM10", true},
        {"LPT1x.txt", true}, {"COM\xB4", true}, {"COM\xB0", true}, {"conin", true}, {"conout$$", true},
        {"a.con", true}, {"sub\\a.nul", true}, {" con", true}, {"con-1.txt", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.safe, IsSafeEntryName(c.name)) << c.name;
}

// The limit is 255 characters. A 244-character folder plus an 11-character name reaches exactly
// 255 and is accepted.
TEST(ComposeTargetPath, FitsUpTo255CharactersAndRefusesBeyond)
{
    char target[kCabinetTextSize];
    const std::string folder = "C:\\" + std::string(240, 'f') + "\\";  // 244 characters
    EXPECT_TRUE(ComposeTargetPath(target, folder.c_str(), "1234567.txt"));  // 244 + 11 = 255
    EXPECT_EQ(folder + "1234567.txt", target);
    // One character more is refused, and the target is left empty rather than holding a cut path.
    EXPECT_FALSE(ComposeTargetPath(target, folder.c_str(), "12345678.txt"));
    EXPECT_STREQ("", target);
    // A short but unsafe name is refused in the same way, so the name check is part of composing
    // the path.
    EXPECT_FALSE(ComposeTargetPath(target, "C:\\dest\\", "..\\a.txt"));
    EXPECT_STREQ("", target);
}

// A backslash at index 0 is never a cut point, so a rooted name or a name without a backslash
// stays whole.
TEST(CutToParentFolder, CutsAtTheLastBackslashAfterTheFirstCharacter)
{
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\dest\\a.txt", "C:\\dest"},
        {"C:\\dest\\sub\\a.txt", "C:\\dest\\sub"},
        {"C:\\dest\\", "C:\\dest"},
        {"\\a.txt", "\\a.txt"},  // a backslash in first position is kept
        {"a.txt", "a.txt"},
        {"", ""},
    };
    for (const auto& c : cases) {
        char path[kCabinetTextSize];
        std::snprintf(path, sizeof(path), "%s", c.path);
        CutToParentFolder(path);
        EXPECT_STREQ(c.folder, path) << c.path;
    }
}

// The folder keeps its trailing backslash. With no backslash the folder is empty, and with a
// trailing backslash the name is empty.
TEST(SplitCabinetPath, SplitsAtTheLastBackslash)
{
    const struct {
        const char* path;
        const char* name;
        const char* folder;
    } cases[] = {
        {"QuillMapper.cab", "QuillMapper.cab", ""},
        {"C:\\Temp\\QMInst\\QuillMapper.cab", "QuillMapper.cab", "C:\\Temp\\QMInst\\"},
        {"\\update.cab", "update.cab", "\\"},
        {"C:\\Temp\\", "", "C:\\Temp\\"},
    };
    for (const auto& c : cases) {
        char name[kCabinetTextSize];
        char folder[kCabinetTextSize];
        ASSERT_TRUE(SplitCabinetPath(c.path, name, folder)) << c.path;
        EXPECT_STREQ(c.name, name) << c.path;
        EXPECT_STREQ(c.folder, folder) << c.path;
    }
}

TEST(SplitCabinetPath, RefusesAPartThatDoesNotFit)
{
    char name[kCabinetTextSize];
    char folder[kCabinetTextSize];
    // Each part is limited on its own to 255 characters. A 256-character folder is refused and a
    // 255-character one ("C:\" + 251 + "\") fits. A name part of 256 characters after "C:\" is
    // refused too.
    const std::string longFolder = "C:\\" + std::string(252, 'f') + "\\";  // 256 characters
    EXPECT_FALSE(SplitCabinetPath((longFolder + "a.cab").c_str(), name, folder));
    EXPECT_TRUE(SplitCabinetPath(("C:\\" + std::string(251, 'f') + "\\a.cab").c_str(), name, folder));
    EXPECT_FALSE(SplitCabinetPath(("C:\\" + std::string(256, 'n')).c_str(), name, folder));
    EXPECT_TRUE(SplitCabinetPath(("C:\\" + std::string(255, 'n')).c_str(), name, folder));
}

// Code 11 is the highest with its own text. Both 12 and negative codes fall back to "Unknown
// error".
TEST(FdiErrorText, CodesOutsideTheInterfaceAreUnknown)
{
    EXPECT_STREQ("No error", FdiErrorText(0));
    EXPECT_STREQ("User aborted", FdiErrorText(11));
    EXPECT_STREQ("Unknown error", FdiErrorText(12));
    EXPECT_STREQ("Unknown error", FdiErrorText(-1));
}
