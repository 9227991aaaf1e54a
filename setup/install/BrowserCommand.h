// The command line that starts the browser registered for web pages, built
// from that browser's open command and an address. Platform-free.
#pragma once
#include <cstddef>

// Size of the buffer the command line is built in.
constexpr std::size_t kBrowserCommandSize = 2000;

// Keeps the program path of openCommand, up to its first ".exe" (or, when it
// has none, its first ".EXE"), in quotation marks whether or not the command
// quoted it; drops the rest (the browser's own options and "%1"), then
// appends a blank and the address in quotation marks.
// Returns 1 and the result in commandLine (size bytes); 0 when the command
// names no program or the result would not fit.
int BuildBrowserCommand(const char* openCommand, const char* address, char* commandLine, std::size_t size);
