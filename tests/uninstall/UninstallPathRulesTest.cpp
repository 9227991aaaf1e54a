// The uninstall's folder and command-line rules: which folders have the shape
// of an installation folder, folder containment, and the second stage's
// command line.
#include <gtest/gtest.h>

#include <string>

#include "UninstallPathRules.h"

namespace {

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
        // A null folder is traced as "(null)" because SCOPED_TRACE cannot stream a null character
        // pointer.
        SCOPED_TRACE(c.folder ? c.folder : "(null)");
        EXPECT_EQ(c.plausible, IsPlausibleInstallFolder(c.folder));
    }
}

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
        SCOPED_TRACE(std::string(c.folder) + " / " + c.path);
        EXPECT_EQ(c.holds, FolderHolds(c.folder, c.path));
    }
}

TEST(UninstallPathRules, SecondStageCommandCarriesTheFolderIntact)
{
    const struct {
        const char* copy;
        const char* installDir;
        unsigned long firstStageId;
        int silent;
        int quiet;
        const char* log;
        const char* expected;  // null: refused for its section markers
    } cases[] = {
        {"C:\\Temp\\Setup.exe", "C:\\Program Files\\Corvane\\QuillMapper", 0, 0, 0, "",
         "\"C:\\Temp\\Setup.exe\" [OP]/B[FN]C:\\Program Files\\Corvane\\QuillMapper"},
        {"C:\\Temp\\Setup.exe", "C:\\P", 0, 1, 0, "", "\"C:\\Temp\\Setup.exe\" [OP]/B[SW]{SILENT}[FN]C:\\P"},
        // The first stage's id, its switches and its log, before the folder.
        {"C:\\Temp\\Setup.exe", "C:\\P", 4711, 1, 1, "C:\\qm logs\\u.log",
         "\"C:\\Temp\\Setup.exe\" [OP]/B4711[SW]{SILENT}{QUIET}[LOG]C:\\qm logs\\u.log[FN]C:\\P"},
        // A temporary folder with blanks stays one program path.
        {"C:\\Documents and Settings\\Temp\\Setup.exe", "C:\\P", 0, 0, 0, "",
         "\"C:\\Documents and Settings\\Temp\\Setup.exe\" [OP]/B[FN]C:\\P"},
        // Brackets that begin no section belong to the folder.
        {"C:\\Temp\\Setup.exe", "C:\\Apps [x]\\QM", 0, 0, 0, "", "\"C:\\Temp\\Setup.exe\" [OP]/B[FN]C:\\Apps [x]\\QM"},
        {"C:\\Temp[1]\\Setup.exe", "C:\\P", 0, 0, 0, "", "\"C:\\Temp[1]\\Setup.exe\" [OP]/B[FN]C:\\P"},
        // A section marker would end the folder there, or add a section.
        {"C:\\Temp\\Setup.exe", "C:\\Apps[SW]\\QM", 0, 0, 0, "", nullptr},
        {"C:\\Temp\\Setup.exe", "C:\\Apps[FN]", 0, 0, 0, "", nullptr},
        {"C:\\Temp\\Setup.exe", "C:\\Apps[LOG]x", 0, 0, 0, "", nullptr},
        {"C:\\[FN]C\\Setup.exe", "C:\\P", 0, 0, 0, "", nullptr},
        {"C:\\[OP]\\Setup.exe", "C:\\P", 0, 0, 0, "", nullptr},
    };
    // The quoted copy path comes first, then [OP]/B with any nonzero first-stage id appended, then
    // [SW] with {SILENT} and {QUIET} only when set, then [LOG] with a non-empty log, and last [FN]
    // with the folder, unquoted.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.copy) + " / " + c.installDir);
        // The buffer has 260 characters, the size the first stage uses, so the same limits apply
        // here.
        char command[260];
        StageArguments switches;
        switches.silent = c.silent;
        switches.quiet = c.quiet;
        switches.logFile = c.log;
        const StageLine result =
            ComposeSecondStageCommand(command, sizeof(command), c.copy, c.installDir, c.firstStageId, switches);
        if (!c.expected) {
            EXPECT_EQ(StageLine::BreaksSections, result);
            // A refused command leaves the buffer empty rather than half-written.
            EXPECT_STREQ("", command);
            continue;
        }
        EXPECT_EQ(StageLine::Composed, result);
        EXPECT_STREQ(c.expected, command);
    }
}

// The command line fills at most the 260-character buffer of the first
// stage: a folder that leaves no room is refused, a log that leaves none
// stays behind.
TEST(UninstallPathRules, SecondStageCommandThatWouldNotFitIsRefused)
{
    const std::string copy = "C:\\Temp\\Setup.exe";
    // The copy path has 17 characters and the quotes, blank, [OP]/B and [FN] add 13, so fixed is
    // 30 and the folder gets 3 + 226 = 229 characters, giving 259 characters plus the terminator.
    const size_t fixed = copy.size() + std::string("\"\" [OP]/B[FN]").size();
    char command[260];
    const std::string fits = "C:\\" + std::string(259 - fixed - 3, 'a');
    EXPECT_EQ(StageLine::Composed,
              ComposeSecondStageCommand(command, sizeof(command), copy.c_str(), fits.c_str(), 0, StageArguments()));
    EXPECT_EQ(259u, std::string(command).size());
    StageArguments withLog;
    withLog.logFile = "C:\\u.log";
    // Adding the log would overflow, so the command is still composed at 259 characters, but
    // without the log, and the result says so.
    EXPECT_EQ(StageLine::LogDropped,
              ComposeSecondStageCommand(command, sizeof(command), copy.c_str(), fits.c_str(), 0, withLog));
    EXPECT_EQ(259u, std::string(command).size());
    const std::string tooLong = fits + "a";
    // One more folder character makes 260 characters plus the terminator, which no longer fits, so
    // the result is TooLong and the buffer is emptied.
    EXPECT_EQ(StageLine::TooLong,
              ComposeSecondStageCommand(command, sizeof(command), copy.c_str(), tooLong.c_str(), 0, withLog));
    EXPECT_STREQ("", command);
}

TEST(UninstallPathRules, SameFolderIgnoresCaseAndTrailingBackslashes)
{
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"C:\\Program Files\\Corvane\\QuillMapper", "c:\\program files\\corvane\\quillmapper", true},
        {"C:\\P\\", "C:\\P", true},
        {"C:\\P", "C:\\P\\\\", true},
        {"C:\\P", "C:\\P\\Sub", false},
        {"C:\\P\\Sub", "C:\\P", false},
        {"C:\\P", "C:\\PX", false},
        {"C:\\Users\\Me\\Documents", "C:\\Program Files\\Corvane\\QuillMapper", false},
        {"", "", false},
        {"\\", "\\", false},
    };
    // Each pair is checked both ways round, so SameFolder must be symmetric; trailing backslashes
    // in any number and letter case are ignored, a path is never the same as its sub-folder, and
    // an empty path or a lone backslash matches nothing, not even itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(c.same, SameFolder(c.a, c.b));
        EXPECT_EQ(c.same, SameFolder(c.b, c.a));
    }
}

}  // namespace
