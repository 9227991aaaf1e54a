// The setup program's command-line grammar: sections "[OP]", "[SW]" and "[FN]"
// found anywhere in a flat line. Platform-free.
#pragma once

enum class RunMode : int {
    Install = 0,
    CleanUp = 1,
    Uninstall = 2,
    UninstallStage2 = 3,
    Update = 4,
    UpdateStage2 = 5,
};

// Characters of the command line that are looked at (a buffer of 600).
constexpr int kCommandLineLimit = 599;
// Characters of a "[FN]" value that are kept (a buffer of 260).
constexpr int kFileNameLimit = 259;

struct CommandLineFields {
    int silent = 0;
    int noCab = 0;
    RunMode mode = RunMode::Install;
    // Empty when "[FN]" is absent, empty, or refused for its length.
    char targetFile[kFileNameLimit + 1] = {};
};

// Reads the switches, the option and the file name from a command line (null
// counts as empty). A "[FN]" value longer than 259 characters, or one cut by
// the 599-character limit, is refused rather than truncated: it names a folder
// that later stages delete.
CommandLineFields ParseSetupCommandLine(const char* commandLine);
