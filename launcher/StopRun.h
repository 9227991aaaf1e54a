// How a step of the launcher ends the run: it shows its box, then the process
// ends with exit code 1. Nothing is cleaned up on that way out: the working
// folder and whatever was written into it stay behind.
#pragma once
#include <windows.h>

// Exit code of a run that a step stopped.
constexpr UINT kStoppedRunExitCode = 1;

[[noreturn]] void StopRun();

// Shows text under caption, then stops the run.
[[noreturn]] void StopWithMessage(const char* caption, const char* text);

// Shows the platform's text for code under "Extraction Error", then stops.
[[noreturn]] void StopWithSystemError(DWORD code);

// For a platform call that failed: stops with its last error, except that
// ERROR_ALREADY_EXISTS counts as success and the step goes on.
void StopUnlessAlreadyExists();
