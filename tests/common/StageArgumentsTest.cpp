// The sections a run hands to its later stages, and when the log must stay
// behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "StageArguments.h"

namespace {

// One row of the table: the text already in the buffer, the buffer size passed to
// AppendStageArguments, the log limit, the stage's fields, and the result and buffer text the row
// expects.
struct Case {
    const char* name;
    std::string start;  // the line before the sections (program path)
    // Each row asserts that start is shorter than this, and that the finished line stays shorter
    // too.
    std::size_t size;
    // The log is kept only while the whole line, log included, is no longer than this: with an
    // empty start, " [LOG]" plus the 16-character log is 22 characters, so a limit of 22 composes
    // and a limit of 21 drops the log.
    std::size_t logLimit;
    const char* option;
    int silent;
    int quiet;
    std::string log;
    const char* folder;
    StageLine result;
    std::string line;
};

const std::string kFolder = "C:\\Program Files\\Corvane\\QuillMapper";
const std::string kLog = "C:\\qm logs\\u.log";
const std::string kCopy = "\"C:\\Temp\\Setup.exe\"";

TEST(StageArguments, SectionsInOrderWithoutBlanksBetween)
{
    // This prefix shows the order of the sections: " [OP]" gets the one leading blank, and [SW],
    // then [LOG], then [FN] follow with no blank between them.
    const std::string copyAndStage = kCopy + " [OP]/B[SW]{SILENT}{QUIET}";
    // In "log beyond the buffer", the line without the log is 45 + 40 = 85 characters, which fits
    // in 90; adding the 21-character log section would not, so only the log is dropped. At a size
    // of 60 even 85 does not fit, so the row expects TooLong and the start left unchanged.
    const Case cases[] = {
        {"second uninstall stage", kCopy, 260, 259, "/B1234", 1, 1, kLog, kFolder.c_str(), StageLine::Composed,
         kCopy + " [OP]/B1234[SW]{SILENT}{QUIET}[LOG]" + kLog + "[FN]" + kFolder},
        {"no switches", kCopy, 260, 259, "/B", 0, 0, "", kFolder.c_str(), StageLine::Composed,
         kCopy + " [OP]/B[FN]" + kFolder},
        {"quiet alone writes both flags", "", 600, 599, nullptr, 0, 1, "", nullptr, StageLine::Composed,
         " [SW]{SILENT}{QUIET}"},
        {"nothing to hand", "\"C:\\QMInst\\Setup.exe\"", 600, 599, nullptr, 0, 0, "", nullptr, StageLine::Composed,
         "\"C:\\QMInst\\Setup.exe\""},
        {"log alone", "", 600, 599, nullptr, 0, 0, kLog, nullptr, StageLine::Composed, " [LOG]" + kLog},
        {"after a stored command", "C:\\P\\Setup.exe [OP]/U", 600, 255, nullptr, 1, 0, kLog, nullptr,
         StageLine::Composed, "C:\\P\\Setup.exe [OP]/U [SW]{SILENT}[LOG]" + kLog},
        {"log with a bracket dropped", kCopy, 260, 259, "/B", 1, 1, "C:\\logs[1]\\u.log", kFolder.c_str(),
         StageLine::LogDropped, copyAndStage + "[FN]" + kFolder},
        {"log beyond the log limit dropped", "C:\\P\\Setup.exe [OP]/U", 600, 40, nullptr, 1, 0, kLog, nullptr,
         StageLine::LogDropped, "C:\\P\\Setup.exe [OP]/U [SW]{SILENT}"},
        {"log that fills the limit exactly", "", 600, 6 + kLog.size(), nullptr, 0, 0, kLog, nullptr,
         StageLine::Composed, " [LOG]" + kLog},
        {"log one character over the limit", "", 600, 5 + kLog.size(), nullptr, 0, 0, kLog, nullptr,
         StageLine::LogDropped, ""},
        {"log beyond the buffer dropped", kCopy, 90, 599, "/B", 1, 1, kLog, kFolder.c_str(), StageLine::LogDropped,
         copyAndStage + "[FN]" + kFolder},
        {"too long even without the log", kCopy, 60, 599, "/B", 1, 1, kLog, kFolder.c_str(), StageLine::TooLong,
         kCopy},
        {"folder holding the log marker", kCopy, 260, 259, "/B", 0, 0, "", "C:\\a[LOG]b", StageLine::BreaksSections,
         kCopy},
        {"folder with a plain bracket", kCopy, 260, 259, "/B", 0, 0, "", "C:\\Apps [x]", StageLine::Composed,
         kCopy + " [OP]/B[FN]C:\\Apps [x]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.start.size(), c.size);
        // The buffer is as large as the largest size in the table, so a row can never overrun it.
        char line[600] = {};
        // The copy includes the terminator, which the assert above guarantees fits.
        std::memcpy(line, c.start.c_str(), c.start.size() + 1);
        StageArguments arguments;
        arguments.option = c.option;
        arguments.silent = c.silent;
        arguments.quiet = c.quiet;
        arguments.logFile = c.log.c_str();
        arguments.folder = c.folder;
        EXPECT_EQ(c.result, AppendStageArguments(line, c.size, c.logLimit, arguments));
        // The buffer text is checked for every result, including failures, which must leave the
        // start intact.
        EXPECT_EQ(c.line, line);
        EXPECT_LT(std::strlen(line), c.size);
    }
}

}  // namespace
