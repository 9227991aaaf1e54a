// The setup program's one run-time record and the operations that belong to
// it: its resources, its command line, its progress window.
#pragma once
#include <windows.h>

#include "CommandLine.h"
#include "OwnedText.h"
#include "SetupSizes.h"

class SetupContext {
public:
    explicit SetupContext(HINSTANCE instance);
    SetupContext(const SetupContext&) = delete;
    SetupContext& operator=(const SetupContext&) = delete;

    // Reads "SERVER" and then "QM_VERSION"; 1 when both were found.
    int LoadResources();
    // Sets silent, noCab, quiet, mode, firstStageId, targetFile and logFile;
    // always 1.
    int ParseCommandLine(const char* commandLine);
    // Loads the title of the current mode into a 100-character buffer;
    // returns LoadStringA's result.
    int LoadTitle(char* title);

    // Progress window.
    int CreateProgressWindow(HINSTANCE instance);
    void Paint();
    void Refresh();
    void DestroyProgressWindow();

    // Copies of "SERVER" and "QM_VERSION", and of the "[FN]" value; empty
    // when missing.
    OwnedText serverHost;
    OwnedText productVersion;
    OwnedText targetFile;
    int silent;
    int noCab;
    // {QUIET}: no box, no window, and the installer lock waited for at most
    // a minute.
    int quiet;
    // The uninstall's first stage, as its second stage is told it; 0: none.
    unsigned long firstStageId;
    // The "[LOG]" value as given; empty without one.
    char logFile[kPathSize];
    int showExtracting;
    HINSTANCE instance;
    char installDir[kPathSize];
    HWND window;
    RunMode mode;
};

// The run's context for the progress window's procedure and RefreshProgress;
// set by the entry point for the context's life. Only the entry point, the
// dispatcher and the window code read it: the modes are handed what they need.
extern SetupContext* currentSetup;

void RegisterProgressClass(HINSTANCE instance);

// Refreshes the progress window when the run has one: the progress callback
// the dispatcher hands the modes.
void RefreshProgress();
