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

// The platform's devices: a file name whose base name is one of these opens
// the device in every folder, so "sub\con.txt" would write to the console
// and "LPT1.log" to a printer port. A numbered name takes one digit of
// kDeviceDigits, including the Latin-1 superscripts one, two and three.
struct DeviceName {
    const char* name;
    bool numbered;
};
constexpr DeviceName kDeviceNames[] = {
    {"CON", false}, {"PRN", false}, {"AUX", false}, {"NUL", false},
    {"CONIN$", false}, {"CONOUT$", false}, {"COM", true}, {"LPT", true},
};
constexpr char kDeviceDigits[] = "0123456789\xB9\xB2\xB3";

char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether [begin, end) starts with name, ASCII letters in any case; the
// position after it, or null.
const char* AfterName(const char* begin, const char* end, const char* name)
{
    for (; *name; ++name, ++begin) {
        if (begin == end || Upper(*begin) != *name)
            return nullptr;
    }
    return begin;
}

bool IsDeviceBaseName(const char* begin, const char* end)
{
    for (const DeviceName& device : kDeviceNames) {
        const char* rest = AfterName(begin, end, device.name);
        if (!rest)
            continue;
        if (device.numbered) {
            if (rest == end || !std::strchr(kDeviceDigits, *rest))
                continue;
            ++rest;
        }
        if (rest == end)
            return true;
    }
    return false;
}

}  // namespace

bool IsDeviceComponent(const char* begin, const char* end)
{
    // The base name ends at the first dot; the platform drops trailing
    // blanks and dots from it ("nul .txt" is the device too).
    const char* dot = static_cast<const char*>(std::memchr(begin, '.', static_cast<std::size_t>(end - begin)));
    const char* baseEnd = dot ? dot : end;
    while (baseEnd != begin && (baseEnd[-1] == ' ' || baseEnd[-1] == '.'))
        --baseEnd;
    return IsDeviceBaseName(begin, baseEnd);
}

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
        if (end == begin || IsDotsAndSpaces(begin, end) || IsDeviceComponent(begin, end))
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
