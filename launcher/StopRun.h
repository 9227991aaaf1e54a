// How a step of the launcher ends the run: it shows its box, then the process
// ends with the step's exit code (ExitCodes.h), logged. Nothing is cleaned up
// on that way out: the working folder and whatever was written into it stay
// behind.
#pragma once
#include <windows.h>

[[noreturn]] void StopRun(int exitCode);

// Shows text under caption, then stops the run with exitCode.
[[noreturn]] void StopWithMessage(int exitCode, const char* caption, const char* text);

// Shows the platform's text for code under "Extraction Error", then stops with
// kExitPayloadFailed (kExitDiskFull for a full disk).
[[noreturn]] void StopWithSystemError(DWORD code);

// For a platform call that failed: stops with its last error, except that
// ERROR_ALREADY_EXISTS counts as success and the step goes on.
void StopUnlessAlreadyExists();
