// The setup program's command-line grammar: sections "[OP]", "[SW]", "[LOG]"
// and "[FN]" found anywhere in a flat line (CommandSections.h). Platform-free.
#pragma once

#include "StageArguments.h"

enum class RunMode : int {
    Install = 0,
    CleanUp = 1,
    Uninstall = 2,
    UninstallStage2 = 3,
    Update = 4,
    UpdateStage2 = 5,
};

// Characters of the command line that are looked at (a buffer of 600).
constexpr int kCommandLineLimit = static_cast<int>(kSetupArgumentsLimit);
// Characters of a "[FN]" or "[LOG]" value that are kept (a buffer of 260).
constexpr int kFileNameLimit = 259;

struct CommandLineFields {
    int silent = 0;
    int noCab = 0;
    // {QUIET}: no box and no window; implies silent.
    int quiet = 0;
    RunMode mode = RunMode::Install;
    // The process id that the uninstall's first stage hands its second stage
    // right after the option ("[OP]/B1234"); 0 when none follows.
    unsigned long firstStageId = 0;
    // Empty when "[FN]" is absent, empty, or refused for its length.
    char targetFile[kFileNameLimit + 1] = {};
    // The "[LOG]" value without surrounding blanks and quotation marks; empty
    // when absent or refused for its length.
    char logFile[kFileNameLimit + 1] = {};
};

// Reads the switches, the option, the log and the file name from a command
// line (null counts as empty). A "[FN]" or "[LOG]" value longer than 259
// characters, or one cut by the 599-character limit, is refused rather than
// truncated: the folder is one that later stages delete.
CommandLineFields ParseSetupCommandLine(const char* commandLine);
