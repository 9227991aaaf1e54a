// The sections a run hands to a later stage it starts (the package to the
// setup program and to the installed version's uninstall, one uninstall or
// update stage to the next): the option, the switches, the run log and the
// folder, in that order and with no blank between them:
//   " [OP]/B[SW]{SILENT}{QUIET}[LOG]C:\qm logs\u.log[FN]C:\Program Files\..."
// Platform-free.
#pragma once
#include <cstddef>

// Characters of its arguments (after the program path) that the setup program
// reads.
constexpr std::size_t kSetupArgumentsLimit = 599;

struct StageArguments {
    const char* option = nullptr;   // after "[OP]" ("/B", "/V", "/C"); null: none
    int silent = 0;                 // "{SILENT}"
    int quiet = 0;                  // "{QUIET}", written after "{SILENT}", which it implies
    const char* logFile = nullptr;  // the "[LOG]" value; null or empty: none
    const char* folder = nullptr;   // the "[FN]" value; null: none
};

enum class StageLine {
    Composed,
    LogDropped,      // composed without the log section
    TooLong,         // does not fit even without the log; line unchanged
    BreaksSections,  // the folder holds a section marker; line unchanged
};

// Appends a blank and the sections (nothing at all when there are none) to
// line, a NUL-terminated text in a buffer of size bytes. The log section goes
// along only when its value holds no "[" (older setup programs end a value at
// any "[") and the line with it stays within logLimit characters, where the
// stage that reads it (or an older release's buffer) holds less than size;
// otherwise the line is composed without it (LogDropped).
StageLine AppendStageArguments(char* line, std::size_t size, std::size_t logLimit, const StageArguments& arguments);
