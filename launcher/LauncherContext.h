// The package launcher's run-time record, its resource ids and buffer sizes,
// and the checks that run before its status window: switches and platform.
#pragma once
#include <windows.h>

constexpr int kPathSize = MAX_PATH;
constexpr int kStringSize = 100;   // string resources
constexpr int kCommandSize = 600;  // command lines and registry texts

// Resources of the package.
constexpr WORD kIdCabinet = 132;        // "CABFILE"
constexpr WORD kIdPackedLibrary = 134;  // "ZQMFILE"
constexpr WORD kIdVersion = 136;        // "QM_VERSION"
constexpr WORD kIdNtSwitch = 137;       // "NT"
constexpr int kIdTitle = 103;
constexpr int kIdIconLarge = 107;
constexpr int kIdIconSmall = 108;
constexpr int kIdClassName = 109;

class LauncherContext {
public:
    LauncherContext();
    virtual ~LauncherContext();
    LauncherContext(const LauncherContext&) = delete;
    LauncherContext& operator=(const LauncherContext&) = delete;

    int silent;
    // {QUIET}: no box, no window, a bounded wait for the installer lock.
    int quiet;
    // The "[LOG]" value as given; empty without one.
    char logFile[kPathSize];
    // Copy of "QM_VERSION"; null until CheckPlatform loads it.
    char* productVersion;
    // Temporary path followed by "QMInst"; set by CreateWorkFolder.
    char workFolder[kPathSize];
};

// Sets silent, quiet and logFile from the command line after the program
// name: "[SW]" followed somewhere by "{SILENT}" or "{QUIET}" (which implies
// "{SILENT}"), and "[LOG]" with a file path.
void ReadSwitches(LauncherContext& context, const char* commandLine);

// Loads productVersion and refuses Windows NT below 5.0 unless the "NT"
// resource says "Yes". 1: go on; 0: stop (after the refusal's box), exit code
// kExitUnsupportedPlatform.
int CheckPlatform(LauncherContext& context);
