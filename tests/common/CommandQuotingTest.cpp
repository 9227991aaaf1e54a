// Command lines whose program path is the first, quoted token: composed ones,
// and stored ones (uninstall entries) quoted before they are started.
#include <gtest/gtest.h>

#include <string>

#include "CommandQuoting.h"

TEST(CommandQuoting, ComposedProgramPathIsQuoted)
{
    const struct {
        const char* program;
        const char* arguments;
        const char* expected;  // null: refused
    } cases[] = {
        {"C:\\Program Files\\Corvane\\QuillMapper\\Setup.exe", " [OP]/C",
         "\"C:\\Program Files\\Corvane\\QuillMapper\\Setup.exe\" [OP]/C"},
        {"C:\\Temp\\Setup.exe", "", "\"C:\\Temp\\Setup.exe\""},
        {"C:\\Temp\\Setup.exe", nullptr, "\"C:\\Temp\\Setup.exe\""},
        {"C:\\A\\QuillMapper.exe", " \"C:\\My Maps\\a.qmh\"", "\"C:\\A\\QuillMapper.exe\" \"C:\\My Maps\\a.qmh\""},
        // A quotation mark would end the program path early.
        {"C:\\A\"B\\Setup.exe", "", nullptr},
        {"", " [OP]/C", nullptr},
        {nullptr, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program ? c.program : "(null)");
        char line[100];
        const bool composed = ComposeCommandLine(line, sizeof(line), c.program, c.arguments);
        EXPECT_EQ(c.expected != nullptr, composed);
        EXPECT_STREQ(c.expected ? c.expected : "", line);
    }
}

TEST(CommandQuoting, ComposedLineThatDoesNotFitIsRefused)
{
    const std::string program(7, 'p');
    char line[12];
    // Two quotation marks, seven characters, two of arguments and the NUL.
    EXPECT_TRUE(ComposeCommandLine(line, sizeof(line), program.c_str(), " a"));
    EXPECT_FALSE(ComposeCommandLine(line, sizeof(line), program.c_str(), " ab"));
    EXPECT_STREQ("", line);
}

TEST(CommandQuoting, StoredCommandGetsItsProgramPathQuoted)
{
    const struct {
        const char* command;
        const char* expected;
    } cases[] = {
        // What an earlier build wrote into the uninstall entry, with the
        // launcher's silent switch.
        {"C:\\Program Files\\Corvane\\QuillMapper\\Setup.exe [OP]/U [SW]{SILENT}",
         "\"C:\\Program Files\\Corvane\\QuillMapper\\Setup.exe\" [OP]/U [SW]{SILENT}"},
        // An old release's uninstaller after the " /S" insertion; any case.
        {"C:\\Program Files\\QM\\UNWISE.EXE /S C:\\Program Files\\QM\\INSTALL.LOG",
         "\"C:\\Program Files\\QM\\UNWISE.EXE\" /S C:\\Program Files\\QM\\INSTALL.LOG"},
        {"C:\\My Apps\\Un.Exe", "\"C:\\My Apps\\Un.Exe\""},
        // ".exe" inside a folder name does not end the path.
        {"C:\\Old Tools.exe.d\\uninst.exe /x", "\"C:\\Old Tools.exe.d\\uninst.exe\" /x"},
        // Already quoted, or no blank in the path: left as it is.
        {"\"C:\\Program Files\\QM\\Setup.exe\" [OP]/U", "\"C:\\Program Files\\QM\\Setup.exe\" [OP]/U"},
        {"C:\\WINDOWS\\UNWISE.EXE /S C:\\Program Files\\QM\\INSTALL.LOG",
         "C:\\WINDOWS\\UNWISE.EXE /S C:\\Program Files\\QM\\INSTALL.LOG"},
        {"C:\\PROGRA~1\\QM\\Setup.exe [OP]/U", "C:\\PROGRA~1\\QM\\Setup.exe [OP]/U"},
        // No program path to find: nothing to quote.
        {"rundll32 setupapi,InstallHinfSection x", "rundll32 setupapi,InstallHinfSection x"},
        {"C:\\Program Files\\QM\\uninstall.bat", "C:\\Program Files\\QM\\uninstall.bat"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        char line[200];
        ASSERT_TRUE(QuoteStoredCommand(c.command, line, sizeof(line)));
        EXPECT_STREQ(c.expected, line);
    }
}

TEST(CommandQuoting, StoredCommandThatDoesNotFitIsRefused)
{
    const std::string command = "C:\\A B\\u.exe x";  // 14 characters, 16 quoted
    char line[17];
    EXPECT_TRUE(QuoteStoredCommand(command.c_str(), line, sizeof(line)));
    EXPECT_STREQ("\"C:\\A B\\u.exe\" x", line);
    EXPECT_FALSE(QuoteStoredCommand(command.c_str(), line, sizeof(line) - 1));
    EXPECT_STREQ("", line);
}

TEST(CommandQuoting, StoredProgramPath)
{
    const struct {
        const char* command;
        const char* program;  // null: none found
    } cases[] = {
        {"\"C:\\Program Files\\QM\\Setup.exe\" [OP]/U", "C:\\Program Files\\QM\\Setup.exe"},
        {"C:\\Program Files\\QM\\Setup.exe [OP]/U", "C:\\Program Files\\QM\\Setup.exe"},
        {"C:\\QM\\SETUP.EXE", "C:\\QM\\SETUP.EXE"},
        {"\"C:\\QM\\Setup.exe", nullptr},
        {"\"\" [OP]/U", nullptr},
        {"C:\\QM\\Setup [OP]/U", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const char* start = nullptr;
        std::size_t length = 0;
        const bool found = StoredProgramPath(c.command, &start, &length);
        ASSERT_EQ(c.program != nullptr, found);
        if (found) {
            EXPECT_EQ(c.program, std::string(start, length));
        }
    }
}
