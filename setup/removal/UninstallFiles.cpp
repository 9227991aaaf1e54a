// The files of an installation removed: the two shortcuts with the menu's
// vendor folder, and the installation folder's tree.
#include <shlobj.h>

#include <cstring>
#include <new>

#include "Bounded.h"
#include "Handle.h"
#include "Report.h"
#include "SetupContext.h"
#include "ShellFolders.h"
#include "UninstallFolders.h"
#include "Uninstaller.h"

namespace {

constexpr char kShortcutName[] = "QuillMapper.LNK";
// Search pattern and sub-folder path buffers of the folder deletion.
constexpr int kPatternSize = 300;
constexpr int kSubFolderSize = 256;

// Deletes folder\QuillMapper.LNK; folder is null when the shell could not
// name it. Returns the error, ERROR_SUCCESS once the shortcut is deleted.
DWORD DeleteShortcutFile(const char* folder)
{
    if (!folder)
        return ERROR_PATH_NOT_FOUND;
    char link[kPathSize];
    if (!FormatBounded(link, sizeof(link), "%s\\%s", folder, kShortcutName))
        return ERROR_FILENAME_EXCED_RANGE;
    return DeleteFileA(link) ? ERROR_SUCCESS : GetLastError();
}

// A shortcut that could not be deleted shows the system's text under
// caption, then what.
void DeleteShortcut(const char* folder, const char* caption, const char* what)
{
    const DWORD error = DeleteShortcutFile(folder);
    if (error == ERROR_SUCCESS || error == ERROR_ALREADY_EXISTS)
        return;
    ShowSystemError(caption, error);
    ShowMessage("Uninstall Error", what);
}

struct FolderEntry {
    char name[MAX_PATH];
    bool folder;
    bool link;  // a reparse point: removed, never walked
};

// The entries of one folder, on the heap: a deep tree would otherwise need
// 26 KB of stack per level.
class FolderEntries {
public:
    FolderEntries() : entries(new (std::nothrow) FolderEntry[kRemovalEntriesPerFolder]), count(0) {}
    ~FolderEntries() { delete[] entries; }
    FolderEntries(const FolderEntries&) = delete;
    FolderEntries& operator=(const FolderEntries&) = delete;

    // Takes the entries of an open search, without "." and "..", up to the limit.
    void Collect(HANDLE search, const WIN32_FIND_DATAA& first)
    {
        WIN32_FIND_DATAA found = first;
        do {
            if (std::strcmp(found.cFileName, ".") == 0 || std::strcmp(found.cFileName, "..") == 0)
                continue;
            FolderEntry& entry = entries[count++];
            CopyBounded(entry.name, found.cFileName);
            entry.folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            entry.link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        } while (count < kRemovalEntriesPerFolder && FindNextFileA(search, &found));
    }

    FolderEntry* entries;
    int count;
};

// Deletes the file name of folder by its bare name, as the current folder.
// A folder that cannot be made current keeps its files: a bare name would
// then meet a file of another folder.
void DeleteFileInFolder(const char* folder, const char* name)
{
    if (SetCurrentDirectoryA(folder))
        DeleteFileWithRetry(name);
}

}  // namespace

int Uninstaller::RemoveShortcuts()
{
    // COM stays initialised for the rest of the run, as on the install side.
    CoInitialize(nullptr);
    char desktop[kPathSize];
    DeleteShortcut(SpecialFolderPath(CSIDL_DESKTOP, desktop) ? desktop : nullptr, "Uninstall Error 3", "Link");
    char programs[kPathSize];
    char menu[kPathSize];
    const bool menuKnown = SpecialFolderPath(CSIDL_PROGRAMS, programs) &&
                           FormatBounded(menu, sizeof(menu), "%s\\Corvane", programs);
    DeleteShortcut(menuKnown ? menu : nullptr, "Uninstall Error 4", "Start Link");
    // Fails, and is meant to, while other shortcuts of the vendor are there.
    if (menuKnown)
        RemoveDirectoryA(menu);
    return 1;
}

int Uninstaller::DeleteFolderTree(const char* folder)
{
    char pattern[kPatternSize];
    if (!FormatBounded(pattern, sizeof(pattern), "%s\\*.*", folder))
        return 0;
    WIN32_FIND_DATAA found;
    FindHandle search(FindFirstFileA(pattern, &found));
    // Only a folder that is not there counts as removed; one that cannot be
    // searched stays.
    if (!search)
        return GetFileAttributesA(folder) == INVALID_FILE_ATTRIBUTES ? 1 : 0;
    FolderEntries entries;
    if (!entries.entries)
        return 0;
    entries.Collect(search.Get(), found);
    search.Reset();
    for (int i = 0; i < entries.count; ++i) {
        const FolderEntry& entry = entries.entries[i];
        if (!entry.folder) {
            DeleteFileInFolder(folder, entry.name);
            continue;
        }
        char subFolder[kSubFolderSize];
        if (!FormatBounded(subFolder, sizeof(subFolder), "%s\\%s", folder, entry.name))
            return 0;
        const int removed = entry.link ? RemoveDirectoryA(subFolder) : DeleteFolderTree(subFolder);
        if (!removed)
            return 0;
    }
    // The folder must not stay in use as the current folder.
    SetCurrentDirectoryA("c:\\");
    return RemoveDirectoryA(folder) ? 1 : 0;
}

void DeleteFileWithRetry(const char* fileName)
{
    const DWORD attributes = GetFileAttributesA(fileName);
    if (attributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesA(fileName, attributes & 0xFFFE);  // without FILE_ATTRIBUTE_READONLY
    for (int attempt = 0; attempt < kDeleteAttempts; ++attempt) {
        if (DeleteFileA(fileName))
            break;
        Sleep(kDeleteRetryMs);
    }
    RefreshProgress();
}
