#include "FolderTreePath.h"

#include <cstring>

namespace {

// Length of path without its trailing backslashes.
std::size_t TrimmedLength(const char* path)
{
    std::size_t length = std::strlen(path);
    while (length > 0 && path[length - 1] == '\\')
        --length;
    return length;
}

char Folded(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Number of backslash-separated parts of path[0, length) after the leading
// backslashes; an empty part (two backslashes in a row) makes the path
// unusable and counts as -1.
int Parts(const char* path, std::size_t length)
{
    int parts = 0;
    bool inPart = false;
    for (std::size_t i = 0; i < length; ++i) {
        if (path[i] != '\\') {
            if (!inPart)
                ++parts;
            inPart = true;
        } else if (!inPart) {
            return -1;
        } else {
            inPart = false;
        }
    }
    return parts;
}

}  // namespace

bool IsDeletableTreePath(const char* path)
{
    if (!path)
        return false;
    const std::size_t length = TrimmedLength(path);
    if (length + 1 < std::strlen(path))
        return false;
    if (length >= 4 && IsDriveLetter(path[0]) && path[1] == ':' && path[2] == '\\')
        return Parts(path + 3, length - 3) >= 1;
    // "\\server\share" is the share; a folder below it has a third part.
    if (length >= 2 && path[0] == '\\' && path[1] == '\\')
        return Parts(path + 2, length - 2) >= 3;
    return false;
}

bool IsSameOrInside(const char* path, const char* folder)
{
    const std::size_t folderLength = TrimmedLength(folder);
    const std::size_t pathLength = TrimmedLength(path);
    if (folderLength == 0 || pathLength < folderLength)
        return false;
    for (std::size_t i = 0; i < folderLength; ++i)
        if (Folded(path[i]) != Folded(folder[i]))
            return false;
    return pathLength == folderLength || path[folderLength] == '\\';
}

bool ParentFolder(const char* folder, char* parent, std::size_t size)
{
    const std::size_t length = TrimmedLength(folder);
    std::size_t cut = length;
    while (cut > 0 && folder[cut - 1] != '\\')
        --cut;
    if (cut == 0)
        return false;
    // Keep the backslash of a drive root ("C:\"), drop any other.
    std::size_t keep = cut - 1;
    while (keep > 0 && folder[keep - 1] == '\\')
        --keep;
    if (keep == 0)
        return false;
    if (keep == 2 && folder[1] == ':')
        keep = 3;
    if (keep + 1 > size)
        return false;
    std::memcpy(parent, folder, keep);
    parent[keep] = '\0';
    return true;
}
