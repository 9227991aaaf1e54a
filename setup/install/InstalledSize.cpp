/*
 * Totals the bytes of every file under a folder with a recursive FindFirstFileA/FindNextFileA
 * walk, skipping "." and ".." and reparse points so that links are not followed, then turns the
 * sum into kilobytes rounded up and capped at the largest DWORD.
 */
#include "InstalledSize.h"

#include <cstring>

#include "Bounded.h"
#include "Handle.h"
#include "SetupSizes.h"

namespace {

// Adds the sizes of folder's files, sub-folders included, to total.
void AddFolderSize(const char* folder, unsigned long long* total)
{
    char path[kPathSize];
    if (!FormatBounded(path, sizeof(path), "%s\\*", folder))
        return;
    WIN32_FIND_DATAA found;
    FindHandle search(FindFirstFileA(path, &found));
    if (!search)
        return;
    do {
        if (std::strcmp(found.cFileName, ".") == 0 || std::strcmp(found.cFileName, "..") == 0 ||
            (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            *total += (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
            continue;
        }
        if (FormatBounded(path, sizeof(path), "%s\\%s", folder, found.cFileName))
            AddFolderSize(path, total);
    } while (FindNextFileA(search.Get(), &found));
}

}  // namespace

DWORD InstalledSizeKb(const char* folder)
{
    unsigned long long bytes = 0;
    AddFolderSize(folder, &bytes);
    // Rounds up: 1025 bytes give (1025 + 1023) / 1024 = 2 KB, while an empty or unlistable folder
    // gives 0.
    const unsigned long long kb = (bytes + 1023) / 1024;
    return kb > 0xFFFFFFFFULL ? 0xFFFFFFFFUL : static_cast<DWORD>(kb);
}
