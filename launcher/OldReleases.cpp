/*
 * Text tests on registry strings: NamesProduct filters uninstall sub-key names, IsOldRelease picks
 * the listed releases' display names, and MakeOldUninstallSilent rewrites such an entry's
 * uninstall command.
 */
#include "OldReleases.h"

#include <cstring>

#include "Bounded.h"

bool NamesProduct(const char* keyName)
{
    return std::strstr(keyName, "QuillMapper") != nullptr;
}

bool IsOldRelease(const char* displayName)
{
    const bool listed = std::strstr(displayName, "2.06.") || std::strstr(displayName, "3.00.000") ||
                        std::strstr(displayName, "3.00.001");
    return listed && !std::strstr(displayName, "Pro");
}

bool MakeOldUninstallSilent(const char* command, char* result, std::size_t size)
{
    static const char kUninstaller[] = "UNWISE.EXE";
    const char* found = std::strstr(command, kUninstaller);
    if (!found)
        return CopyBounded(result, size, command);
    // head runs through "UNWISE.EXE": for "C:\UNWISE.EXE X" it is 13, giving "C:\UNWISE.EXE /S X".
    const int head = static_cast<int>(found - command) + static_cast<int>(sizeof(kUninstaller) - 1);
    return FormatBounded(result, size, "%.*s /S%s", head, command, command + head);
}
