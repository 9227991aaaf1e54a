#include "ExtractionPaths.h"

#include <cstring>

#include "Bounded.h"

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// A component of only dots and spaces is "." or "..", or becomes one when
// the platform trims trailing dots and spaces from it.
bool IsDotsAndSpaces(const char* begin, const char* end)
{
    for (const char* c = begin; c != end; ++c) {
        if (*c != '.' && *c != ' ')
            return false;
    }
    return true;
}

}  // namespace

bool IsSafeEntryName(const char* name)
{
    // A colon names a drive ("C:") or an alternate data stream; neither is a
    // file inside the destination folder.
    if (std::strchr(name, ':'))
        return false;
    const char* begin = name;
    for (;;) {
        const char* end = begin;
        while (*end && !IsSeparator(*end))
            ++end;
        // Empty components cover a leading separator (rooted or UNC paths),
        // doubled separators and a trailing one.
        if (end == begin || IsDotsAndSpaces(begin, end))
            return false;
        if (!*end)
            return true;
        begin = end + 1;
    }
}

bool ComposeTargetPath(char (&target)[kCabinetTextSize], const char* folder, const char* name)
{
    if (!IsSafeEntryName(name)) {
        target[0] = '\0';
        return false;
    }
    return FormatBounded(target, sizeof(target), "%s%s", folder, name);
}

void CutToParentFolder(char* path)
{
    for (std::size_t i = std::strlen(path); i > 1; --i) {
        if (path[i - 1] == '\\') {
            path[i - 1] = '\0';
            return;
        }
    }
}

bool SplitCabinetPath(const char* path, char (&name)[kCabinetTextSize], char (&folder)[kCabinetTextSize])
{
    const char* lastBackslash = std::strrchr(path, '\\');
    const std::size_t folderLength = lastBackslash ? static_cast<std::size_t>(lastBackslash - path) + 1 : 0;
    if (folderLength >= sizeof(folder)) {
        name[0] = folder[0] = '\0';
        return false;
    }
    std::memcpy(folder, path, folderLength);
    folder[folderLength] = '\0';
    if (!CopyBounded(name, path + folderLength)) {
        folder[0] = '\0';
        return false;
    }
    return true;
}
