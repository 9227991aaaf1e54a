/*
 * Checks folder paths text by text and composes the second stage's command line.
 * IsPlausibleInstallFolder walks the components between backslashes, FolderHolds and SameFolder
 * both rest on IsSameOrInside, and ComposeSecondStageCommand quotes the copy path before appending
 * the marked arguments.
 */
#include "UninstallPathRules.h"

#include <cstring>

#include "Bounded.h"
#include "CommandQuoting.h"
#include "CommandSections.h"
#include "FolderTreePath.h"

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsNameCharacter(char c)
{
    // Control characters and the listed characters fail; bytes of 128 and above pass because of
    // the unsigned cast, and the backslash never reaches here since it separates components.
    return static_cast<unsigned char>(c) >= 32 && !std::strchr("*?/:\"<>|", c);
}

// One component of a folder, [begin, end).
bool IsPlausibleComponent(const char* begin, const char* end)
{
    if (begin == end)
        return false;
    for (const char* c = begin; c != end; ++c) {
        if (!IsNameCharacter(*c))
            return false;
    }
    // Covers "." and ".." as well.
    return end[-1] != '.' && end[-1] != ' ';
}

}  // namespace

bool IsPlausibleInstallFolder(const char* folder)
{
    // "C:\" or "C:\Tools\" fails, because the walk then meets an empty component.
    if (!folder || !IsAsciiLetter(folder[0]) || folder[1] != ':' || folder[2] != '\\')
        return false;
    const char* component = folder + 3;
    for (;;) {
        const char* end = component;
        while (*end && *end != '\\')
            ++end;
        if (!IsPlausibleComponent(component, end))
            return false;
        if (!*end)
            return true;
        component = end + 1;
    }
}

// The rule is the folder-tree deletion's own, so that the uninstall and the
// deletion never disagree on what lies inside a folder.
bool FolderHolds(const char* folder, const char* path)
{
    return IsSameOrInside(path, folder);
}

bool SameFolder(const char* a, const char* b)
{
    // Each lying inside the other leaves only the same folder.
    return IsSameOrInside(a, b) && IsSameOrInside(b, a);
}

StageLine ComposeSecondStageCommand(char* buffer, std::size_t size, const char* copyPath, const char* installDir,
                                    unsigned long firstStageId, const StageArguments& switches)
{
    if (size > 0)
        buffer[0] = '\0';
    if (ContainsSectionMarker(installDir) || ContainsSectionMarker(copyPath) || std::strchr(copyPath, '"'))
        return StageLine::BreaksSections;
    // With id 0 the option stays "/B"; "/B" followed by any unsigned long's digits fits in 16
    // bytes.
    char option[16] = "/B";
    if ((firstStageId && !FormatBounded(option, sizeof(option), "/B%lu", firstStageId)) ||
        !ComposeCommandLine(buffer, size, copyPath, ""))
        return StageLine::TooLong;
    StageArguments arguments = switches;
    arguments.option = option;
    arguments.folder = installDir;
    const StageLine composed = AppendStageArguments(buffer, size, size - 1, arguments);
    // Clearing the buffer leaves no partial command behind for a text that would not fit.
    if (composed == StageLine::TooLong && size > 0)
        buffer[0] = '\0';
    return composed;
}
