#include "UninstallPathRules.h"

#include <cstring>

#include "Bounded.h"
#include "CommandQuoting.h"
#include "FolderTreePath.h"

namespace {

// The options and the "[FN]" value of the second stage's command line.
constexpr std::size_t kStageArgumentsSize = 600;

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsNameCharacter(char c)
{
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

bool ContainsMarker(const char* text)
{
    return std::strstr(text, "[OP]") || std::strstr(text, "[SW]") || std::strstr(text, "[FN]");
}

}  // namespace

bool IsPlausibleInstallFolder(const char* folder)
{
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
    return IsSameOrInside(a, b) && IsSameOrInside(b, a);
}

StageCommand ComposeSecondStageCommand(char* buffer, std::size_t size, const char* copyPath, const char* installDir,
                                       int silent)
{
    if (size > 0)
        buffer[0] = '\0';
    if (ContainsMarker(installDir) || ContainsMarker(copyPath) || std::strchr(copyPath, '"'))
        return StageCommand::BreaksSections;
    char arguments[kStageArgumentsSize];
    if (!FormatBounded(arguments, sizeof(arguments), "%s[FN]%s", silent ? " [OP]/B[SW]{SILENT}" : " [OP]/B",
                       installDir) ||
        !ComposeCommandLine(buffer, size, copyPath, arguments))
        return StageCommand::TooLong;
    return StageCommand::Composed;
}
