// How a step of the launcher ends the run: it shows its box, then raises the
// integer 1, which only the main routine catches (exit code 1). Nothing is
// cleaned up on that way out.
#pragma once
#include <windows.h>

[[noreturn]] void StopRun();

// Shows text under caption, then stops the run.
[[noreturn]] void StopWithMessage(const char* caption, const char* text);

// Shows the platform's text for code under "Extraction Error", then stops.
[[noreturn]] void StopWithSystemError(DWORD code);

// For a platform call that failed: stops with its last error, except that
// ERROR_ALREADY_EXISTS counts as success and the step goes on.
void StopUnlessAlreadyExists();
