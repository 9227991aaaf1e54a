// The uninstall's folder and command-line rules: which folders have the shape
// of an installation folder, folder containment, and the second stage's
// command line.
#include <gtest/gtest.h>

#include <string>

#include "UninstallPathRules.h"

namespace {

// A plausible folder is drive letter, colon, backslash and at least one name, with either letter
// case and non-ASCII bytes accepted. Refused shapes include relative, rooted-without-drive, UNC
// and "\\?\" paths, a trailing or doubled backslash, "." or ".." parts, parts ending in a dot or
// blank, forward slashes, wildcards, an inner colon, quotes, angle brackets, pipes and tabs.
TEST(UninstallPathRules, PlausibleInstallFolders)
{
    const struct {
        const char* folder;
        bool plausible;
    } cases[] = {
        {"C:\\Program Files\\Corvane\\QuillMapper", true},
        {"d:\\Apps", true},
        {"C:\\Program Files\\Quill Mapper 3.0\\x", true},
        {"C:\\Progr\xe4mme\\QuillMapper", true},
        {nullptr, false},
        {"", false},
        {"C:", false},
        {"C:\\", false},
        {"C:Apps", false},
        {"Apps\\QuillMapper", false},
        {"\\Apps\\QuillMapper", false},
        {"\\\\server\\share\\QuillMapper", false},
        {"\\\\?\\C:\\Apps", false},
        {"1:\\Apps", false},
        {"C:\\Apps\\", false},
        {"C:\\Apps\\\\QuillMapper", false},
        {"C:\\.", false},
        {"C:\\Apps\\..", false},
        {"C:\\Program Files\\..\\WINDOWS", false},
        {"C:\\WINDOWS.", false},
        {"C:\\WINDOWS ", false},
        {"C:\\Apps\\QuillMapper\\.\\x", false},
        {"C:\\Apps/QuillMapper", false},
        {"C:\\Apps\\*", false},
        {"C:\\Apps\\Quill?", false},
        {"C:\\Apps\\C:\\x", false},
        {"C:\\Apps\\\"QuillMapper\"", false},
        {"C:\\Apps\\a<b", false},
        {"C:\\Apps\\a|b", false},
        {"C:\\Apps\\a\tb", false},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE cannot take a null pointer, so the null case is labelled by hand.
        SCOPED_TRACE(c.folder ? c.folder : "(null)");
        EXPECT_EQ(c.plausible, IsPlausibleInstallFolder(c.folder));
    }
}

// Containment ignores letter case and a trailing backslash on either side. It matches only at a
// name boundary, so WINDOWSX is not inside WINDOWS. A drive root holds its whole drive, another
// drive holds nothing, and an empty folder holds nothing.
TEST(UninstallPathRules, FolderHoldsItselfAndWhatLiesBelow)
{
    const struct {
        const char* folder;
        const char* path;
        bool holds;
    } cases[] = {
        {"C:\\WINDOWS", "C:\\WINDOWS", true},
        {"c:\\windows", "C:\\WINDOWS\\system32", true},
        {"C:\\Documents and Settings", "C:\\Documents and Settings\\Ann\\Desktop", true},
        {"C:\\Temp", "C:\\Temp\\", true},
        {"C:\\Temp\\", "C:\\TEMP", true},
        {"C:\\", "C:\\WINDOWS", true},
        {"C:\\WINDOWS", "C:\\WINDOWSX", false},
        {"C:\\WINDOWS\\system32", "C:\\WINDOWS", false},
        {"C:\\Program Files\\Corvane\\QuillMapper", "C:\\Program Files", false},
        {"D:\\WINDOWS", "C:\\WINDOWS", false},
        {"", "C:\\WINDOWS", false},
    };
    for (const auto& c : cases) {
        // Building a std::string from c.folder needs a non-null pointer, so this table has no null
        // entry.
        SCOPED_TRACE(std::string(c.folder) + " / " + c.path);
        EXPECT_EQ(c.holds, FolderHolds(c.folder, c.path));
    }
}

TEST(UninstallPathRules, SecondStageCommandCarriesTheFolderIntact)
{
    char command[260];
    EXPECT_EQ(StageCommand::Composed, ComposeSecondStageCommand(command, sizeof(command), "C:\\Temp\\Setup.exe",
                                                                "C:\\Program Files\\Corvane\\QuillMapper", 0));
    // The command is the copy's path, a blank, "[OP]/B", then "[SW]{SILENT}" only when the last
    // argument is 1, and finally "[FN]" with the folder as given.
    EXPECT_STREQ("C:\\Temp\\Setup.exe [OP]/B[FN]C:\\Program Files\\Corvane\\QuillMapper", command);
    EXPECT_EQ(StageCommand::Composed,
              ComposeSecondStageCommand(command, sizeof(command), "C:\\Temp\\Setup.exe", "C:\\P", 1));
    EXPECT_STREQ("C:\\Temp\\Setup.exe [OP]/B[SW]{SILENT}[FN]C:\\P", command);

    // "[FN]" ends at the next "[": the second stage would get "C:\Apps".
    EXPECT_EQ(StageCommand::BreaksSections,
              ComposeSecondStageCommand(command, sizeof(command), "C:\\Temp\\Setup.exe", "C:\\Apps[1]\\QM", 0));
    // A refused command leaves the buffer holding an empty string.
    EXPECT_STREQ("", command);
    // "[FN]" inside the copy's path also forms a section marker, so it is refused as well.
    EXPECT_EQ(StageCommand::BreaksSections,
              ComposeSecondStageCommand(command, sizeof(command), "C:\\[FN]C\\Setup.exe", "C:\\P", 0));
    // A "[" in the temporary folder that makes no marker is harmless.
    EXPECT_EQ(StageCommand::Composed,
              ComposeSecondStageCommand(command, sizeof(command), "C:\\Temp[1]\\Setup.exe", "C:\\P", 0));
}

TEST(UninstallPathRules, SecondStageCommandThatWouldNotFitIsRefused)
{
    const std::string copy = "C:\\Temp\\Setup.exe";
    // The copy's path is 17 characters and " [OP]/B[FN]" is 11, so fixed is 28.
    const size_t fixed = copy.size() + std::string(" [OP]/B[FN]").size();
    char command[260];
    // "C:\" plus 259 - 28 - 3 = 228 letters gives a 231-character folder; 28 + 231 = 259
    // characters plus the terminator fills all 260 bytes.
    const std::string fits = "C:\\" + std::string(259 - fixed - 3, 'a');
    EXPECT_EQ(StageCommand::Composed,
              ComposeSecondStageCommand(command, sizeof(command), copy.c_str(), fits.c_str(), 0));
    EXPECT_EQ(259u, std::string(command).size());
    const std::string tooLong = fits + "a";
    // One more letter makes 260 characters, which leaves no room for the terminator.
    EXPECT_EQ(StageCommand::TooLong,
              ComposeSecondStageCommand(command, sizeof(command), copy.c_str(), tooLong.c_str(), 0));
    // TooLong also leaves an empty string.
    EXPECT_STREQ("", command);
}

}  // namespace
