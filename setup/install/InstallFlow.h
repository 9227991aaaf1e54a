// The install mode of the setup program: deployment, the prerequisite checks
// with their messages and download pages, and opening a page in a browser.
#pragma once
#include <windows.h>

#include "Progress.h"

// What the install mode takes from the run.
struct InstallRun {
    HWND window;                 // the progress window (may be null)
    const char* installDir;      // where the product goes
    const char* productVersion;  // written as "BasicVer"
    const char* serverHost;      // of the download pages; null: none opened
    int noCab;                   // the platform's cabinet library is left alone
    int silent;                  // "Install Complete" is not shown
    int quiet;                   // no box, and no download page opened
    ProgressCallback progress;   // repaints the progress window; may be null
};

// Deploys, checks the prerequisites, reports, and posts the quit message.
// Returns the run's exit code: kExitSuccess, kExitPrerequisiteMissing, or the
// first failure noted (kExitFatal when none was).
int RunInstall(const InstallRun& run);

// Opens address in a browser; 1 when one was started.
int OpenUrl(const char* address);
