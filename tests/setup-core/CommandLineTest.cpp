// The setup program's command-line grammar, as one table of lines and the
// fields they give.
#include <gtest/gtest.h>

#include <string>

#include "CommandLine.h"

namespace {

// Each row holds a line and the mode, flags and target name it is expected to give.
struct Case {
    const char* name;
    std::string line;
    RunMode mode;
    int silent;
    int noCab;
    std::string targetFile;
};

const std::string kFolder = "C:\\Program Files\\Corvane\\QuillMapper";
// The longest target name accepted; a 260-character name is refused and gives an empty name.
const std::string kLong259(259, 'x');

// The table pins these rules. Markers are case-sensitive, and only the first [OP] counts. The
// option is the character right after "/", upper-cased, with anything after it ignored. A blank
// before the "/", or an unknown letter, leaves the mode at Install. Flags count only after [SW],
// with any text between them. A [FN] name runs to the next section marker or the end of the line,
// keeping blanks, quotes and other brackets. A name longer than 259 characters is dropped, but the
// sections after it are still read.
const Case kCases[] = {
    {"empty line", "", RunMode::Install, 0, 0, ""},
    {"silent install", "[SW]{SILENT}", RunMode::Install, 1, 0, ""},
    {"uninstall", "[OP]/U", RunMode::Uninstall, 0, 0, ""},
    {"second uninstall stage", "[OP]/B[SW]{SILENT}[FN]" + kFolder, RunMode::UninstallStage2, 1, 0, kFolder},
    {"lower-case option", "[OP]/v[FN]" + kFolder, RunMode::UpdateStage2, 0, 0, kFolder},
    {"clean-up", "[OP]/C", RunMode::CleanUp, 0, 0, ""},
    {"update", "[OP]/P", RunMode::Update, 0, 0, ""},
    {"blank before option", "[OP] /C", RunMode::Install, 0, 0, ""},
    {"name with blank, then switches", "[FN]C:\\My Folder[SW]{NOCAB}", RunMode::Install, 0, 1, "C:\\My Folder"},
    {"flag before marker", "{SILENT}[SW]", RunMode::Install, 0, 0, ""},
    {"both flags, any text between", "[SW]x{NOCAB}y{SILENT}", RunMode::Install, 1, 1, ""},
    {"name followed by bracket", "[FN][SW]{SILENT}", RunMode::Install, 1, 0, ""},
    {"name at end of line", "[OP]/U[FN]", RunMode::Uninstall, 0, 0, ""},
    {"trailing blanks kept", "[FN]C:\\P  [OP]/U", RunMode::Uninstall, 0, 0, "C:\\P  "},
    {"quotes kept", "[FN]\"C:\\P\"", RunMode::Install, 0, 0, "\"C:\\P\""},
    {"markers are case-sensitive", "[op]/C", RunMode::Install, 0, 0, ""},
    {"option upper-cased", "[OP]/c", RunMode::CleanUp, 0, 0, ""},
    {"only two characters read", "[OP]/CU", RunMode::CleanUp, 0, 0, ""},
    {"unknown option", "[OP]/X", RunMode::Install, 0, 0, ""},
    {"first marker counts", "[OP]/U [OP]/C", RunMode::Uninstall, 0, 0, ""},
    {"quoted program path with blanks, folder with brackets",
     "\"C:\\Documents and Settings\\Temp\\Setup.exe\" [OP]/B[SW]{SILENT}[FN]C:\\Apps [x]\\QM",
     RunMode::UninstallStage2, 1, 0, "C:\\Apps [x]\\QM"},
    {"program path around sections", "C:\\Temp\\Setup.exe [OP]/B[FN]C:\\P", RunMode::UninstallStage2, 0, 0, "C:\\P"},
    {"option cut by end of line", "[OP]/", RunMode::Install, 0, 0, ""},
    {"259-character name kept", "[FN]" + kLong259, RunMode::Install, 0, 0, kLong259},
    {"260-character name refused", "[FN]" + kLong259 + "y", RunMode::Install, 0, 0, ""},
    {"long name does not hide other sections", "[OP]/U[FN]" + std::string(400, 'x') + "[SW]{SILENT}",
     RunMode::Uninstall, 1, 0, ""},
    // Only the first 599 characters are read.
    {"switch past the limit ignored", std::string(599, ' ') + "[SW]{SILENT}", RunMode::Install, 0, 0, ""},
    {"switch within the limit", std::string(587, ' ') + "[SW]{SILENT}", RunMode::Install, 1, 0, ""},
    {"flag cut by the limit", std::string(588, ' ') + "[SW]{SILENT}", RunMode::Install, 0, 0, ""},
    {"name cut by the limit refused", std::string(400, ' ') + "[FN]" + std::string(250, 'x'), RunMode::Install, 0,
     0, ""},
    // The name ends only where a section begins: other brackets belong to it.
    {"bracket in the name", "[OP]/B[FN]C:\\Apps [x]\\Corvane\\QuillMapper", RunMode::UninstallStage2, 0, 0,
     "C:\\Apps [x]\\Corvane\\QuillMapper"},
    {"brackets, then switches", "[FN]C:\\A[1]\\[B[SW]{SILENT}", RunMode::Install, 1, 0, "C:\\A[1]\\[B"},
    {"name ends at a second name", "[FN]C:\\A[FN]C:\\B", RunMode::Install, 0, 0, "C:\\A"},
    {"name ends at an option", "[FN]C:\\A [OP]/U", RunMode::Uninstall, 0, 0, "C:\\A "},
    {"lower-case marker inside the name", "[FN]C:\\[sw]x", RunMode::Install, 0, 0, "C:\\[sw]x"},
    {"bracket at the end of the line", "[FN]C:\\A[", RunMode::Install, 0, 0, "C:\\A["},
    {"marker cut by the limit still ends the name", std::string(395, ' ') + "[FN]" + std::string(199, 'x') + "[SW]",
     RunMode::Install, 0, 0, std::string(199, 'x')},
    {"bracket at the limit does not end the name", std::string(395, ' ') + "[FN]" + std::string(200, 'x') + "[x]",
     RunMode::Install, 0, 0, ""},
    {"name ending at the limit kept", std::string(395, ' ') + "[FN]" + std::string(200, 'x') + "[SW]",
     RunMode::Install, 0, 0, std::string(200, 'x')},
};

// From the length cases: only the first 599 characters are read, and a flag or name counts only
// when it lies wholly within them. For example, 587 blanks plus the 12 characters of
// "[SW]{SILENT}" is exactly 599, while 588 cuts off the final brace. A name that reaches the limit
// is kept only when a section marker follows it, even one lying partly or wholly past the limit;
// after any other text it is taken as cut and refused.
TEST(SetupCommandLine, GrammarTable)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const CommandLineFields fields = ParseSetupCommandLine(c.line.c_str());
        EXPECT_EQ(c.mode, fields.mode);
        EXPECT_EQ(c.silent, fields.silent);
        EXPECT_EQ(c.noCab, fields.noCab);
        EXPECT_EQ(c.targetFile, fields.targetFile);
    }
}

// The sections that unattended runs add: {QUIET}, the run log, and the first
// uninstall stage's process id.
TEST(SetupCommandLine, QuietLogAndFirstStage)
{
    // A number written right after "/B" becomes firstStageId. Other options ignore it, and a value
    // above 4294967295 gives 0 without changing the mode. {QUIET} sets silent as well, [LOG] ends
    // a [FN] name, and quotes around the log path are removed, unlike a target name's.
    const struct {
        const char* name;
        std::string line;
        RunMode mode;
        int silent;
        int quiet;
        std::string logFile;
        // unsigned long always holds at least 32 bits, so 4294967295 fits.
        unsigned long firstStageId;
        std::string targetFile;
    } cases[] = {
        {"handed to the second stage", "[OP]/B4711[SW]{SILENT}{QUIET}[LOG]C:\\qm logs\\u.log[FN]" + kFolder,
         RunMode::UninstallStage2, 1, 1, "C:\\qm logs\\u.log", 4711, kFolder},
        {"quiet implies silent", "[SW]{QUIET}", RunMode::Install, 1, 1, "", 0, ""},
        {"log ends the name", "[FN]C:\\P[LOG]\"C:\\u.log\"", RunMode::Install, 0, 0, "C:\\u.log", 0, "C:\\P"},
        {"no id after the option", "[OP]/B[FN]C:\\P", RunMode::UninstallStage2, 0, 0, "", 0, "C:\\P"},
        {"id only for the second stage", "[OP]/U42", RunMode::Uninstall, 0, 0, "", 0, ""},
        {"id beyond 32 bits", "[OP]/B4294967296", RunMode::UninstallStage2, 0, 0, "", 0, ""},
        {"largest id", "[OP]/b4294967295", RunMode::UninstallStage2, 0, 0, "", 4294967295UL, ""},
        {"log cut by the limit refused", std::string(590, ' ') + "[LOG]C:\\qm\\u.log", RunMode::Install, 0, 0, "", 0,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLineFields fields = ParseSetupCommandLine(c.line.c_str());
        EXPECT_EQ(c.mode, fields.mode);
        EXPECT_EQ(c.silent, fields.silent);
        EXPECT_EQ(c.quiet, fields.quiet);
        EXPECT_EQ(c.logFile, fields.logFile);
        EXPECT_EQ(c.firstStageId, fields.firstStageId);
        EXPECT_EQ(c.targetFile, fields.targetFile);
    }
}

TEST(SetupCommandLine, NullLineIsEmpty)
{
    // A null pointer is parsed as an empty line.
    const CommandLineFields fields = ParseSetupCommandLine(nullptr);
    EXPECT_EQ(RunMode::Install, fields.mode);
    EXPECT_EQ(0, fields.silent);
    EXPECT_EQ(0, fields.noCab);
    // targetFile is a C string here, so its text is compared with STREQ.
    EXPECT_STREQ("", fields.targetFile);
}

}  // namespace
