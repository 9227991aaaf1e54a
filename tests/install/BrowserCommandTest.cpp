// The command line built from the ".htm" browser's open command: the program
// path cut after its ".exe" and quoted, then the quoted address.
#include <gtest/gtest.h>

#include <string>

#include "BrowserCommand.h"

namespace {

struct CutCase {
    const char* openCommand;
    const char* expected;  // null: refused
};

const char kAddress[] = "http://host/quillmapperlinks.asp?linkID=download_ie";

const CutCase kCases[] = {
    // Quoted browser path with its own options: the options are dropped.
    {"\"C:\\Program Files\\Web\\browse.exe\" -nohome \"%1\"",
     "\"C:\\Program Files\\Web\\browse.exe\" \"http://host/quillmapperlinks.asp?linkID=download_ie\""},
    // Unquoted path: quoted, so that its blanks cannot end it early.
    {"C:\\Web\\browse.exe -url %1", "\"C:\\Web\\browse.exe\" \"http://host/quillmapperlinks.asp?linkID=download_ie\""},
    {"C:\\Program Files\\Web\\browse.exe %1",
     "\"C:\\Program Files\\Web\\browse.exe\" \"http://host/quillmapperlinks.asp?linkID=download_ie\""},
    // Upper-case extension.
    {"\"C:\\WEB\\BROWSE.EXE\" %1", "\"C:\\WEB\\BROWSE.EXE\" \"http://host/quillmapperlinks.asp?linkID=download_ie\""},
    // The lower-case form wins even when the upper-case one comes first.
    {"C:\\TOOLS.EXE\\browse.exe\" %1",
     "\"C:\\TOOLS.EXE\\browse.exe\" \"http://host/quillmapperlinks.asp?linkID=download_ie\""},
    // ".exe" at the very end: nothing after it to keep.
    {"C:\\Web\\browse.exe", "\"C:\\Web\\browse.exe\" \"http://host/quillmapperlinks.asp?linkID=download_ie\""},
    {"\"C:\\Web\\browse.exe", "\"C:\\Web\\browse.exe\" \"http://host/quillmapperlinks.asp?linkID=download_ie\""},
    // Mixed case and no extension name no program.
    {"\"C:\\Web\\browse.Exe\" %1", nullptr},
    {"browse %1", nullptr},
    {"", nullptr},
};

}  // namespace

TEST(BrowserCommand, CutsAfterProgramAndQuotesAddress)
{
    for (const CutCase& c : kCases) {
        SCOPED_TRACE(c.openCommand);
        char line[kBrowserCommandSize];
        const int built = BuildBrowserCommand(c.openCommand, kAddress, line, sizeof(line));
        if (!c.expected) {
            EXPECT_EQ(0, built);
            EXPECT_STREQ("", line);
        } else {
            EXPECT_EQ(1, built);
            EXPECT_STREQ(c.expected, line);
        }
    }
}

TEST(BrowserCommand, RefusesWhatDoesNotFit)
{
    const std::string program = "\"C:\\Web\\browse.exe\"";
    const std::string address(kBrowserCommandSize - program.size() - 4, 'a');
    char line[kBrowserCommandSize];
    // program, blank, two quotation marks and the NUL fill the buffer exactly.
    EXPECT_EQ(1, BuildBrowserCommand((program + " %1").c_str(), address.c_str(), line, sizeof(line)));
    EXPECT_EQ(kBrowserCommandSize - 1, std::string(line).size());
    const std::string longer = address + "a";
    EXPECT_EQ(0, BuildBrowserCommand((program + " %1").c_str(), longer.c_str(), line, sizeof(line)));
    EXPECT_STREQ("", line);
}
