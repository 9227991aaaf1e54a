// The package launcher's run-time record, its resource ids and buffer sizes,
// and the checks that run before its status window: switches and platform.
#pragma once
#include <windows.h>

#include "OwnedText.h"
#include "ProgramResources.h"

// Resources of the package besides those of its status window.
constexpr WORD kIdCabinet = 132;        // "CABFILE"
constexpr WORD kIdPackedLibrary = 134;  // "ZQMFILE"
constexpr WORD kIdVersion = 136;        // "QM_VERSION"
constexpr WORD kIdNtSwitch = 137;       // "NT"

class LauncherContext {
public:
    LauncherContext();
    virtual ~LauncherContext() = default;
    LauncherContext(const LauncherContext&) = delete;
    LauncherContext& operator=(const LauncherContext&) = delete;

    int silent;
    // {QUIET}: no box, no window, a bounded wait for the installer lock.
    int quiet;
    // The "[LOG]" value as given; empty without one.
    char logFile[kPathSize];
    // Copy of "QM_VERSION"; empty until CheckPlatform loads it.
    OwnedText productVersion;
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
