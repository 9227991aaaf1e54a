// Which uninstall entries belong to the older releases that the package
// removes before it installs, and how their uninstall commands are made
// silent. Platform-free.
#pragma once
#include <cstddef>

// Whether an uninstall sub-key name may belong to the product ("QuillMapper",
// case-sensitive).
bool NamesProduct(const char* keyName);

// Whether a display name shows one of the releases 2.06, 3.00.000 or 3.00.001
// and not the "Pro" edition.
bool IsOldRelease(const char* displayName);

// Copies command into result, with " /S" inserted right after the first
// "UNWISE.EXE" (the old uninstaller's silent switch). False, result empty,
// when the outcome would not fit in size bytes.
bool MakeOldUninstallSilent(const char* command, char* result, std::size_t size);
