// The run log that "[LOG]" names: every process of a run (the package, the
// setup program and its later stages) appends its lines to the same file,
// each written at once (the file opened, appended to and closed per line), so
// that several processes share it and a killed run keeps every line it wrote.
// A log that cannot be written never stops a run, and logging leaves the
// platform's last error as it was.
#pragma once
#include <windows.h>

// Text of one entry before it is converted and stamped.
constexpr int kLogTextSize = 2400;

// Starts the log for this process: path made absolute against the current
// folder (the programs change their current folder as they run), program the
// name each line carries ("QMv30", "Setup"). A null or empty path: no log.
void StartRunLog(const char* path, const char* program);

// The log's absolute path, empty without a log: what later stages are handed.
const char* RunLogPath();

void LogText(const char* text);
void LogFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "what: system error N: the platform's text".
void LogSystemError(const char* what, DWORD code);

// Logs the run's end with its exit code and returns the code.
int LogExitCode(int code);
