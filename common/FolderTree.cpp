#include "FolderTree.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <new>

#include "Bounded.h"
#include "FolderTreePath.h"
#include "Handle.h"
#include "Retry.h"
#include "TreeEntry.h"

namespace {

// The retry of one entry: the options' attempts, their pause between them.
RetryOptions Attempts(int attempts, const FolderTreeOptions& options)
{
    RetryOptions retry;
    retry.attempts = attempts;
    retry.pauseMs = options.retryPauseMs;
    return retry;
}

Attempt Outcome(BOOL succeeded)
{
    if (succeeded)
        return Attempt::Done;
    const DWORD error = GetLastError();
    return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? Attempt::Done : Attempt::Again;
}

// One entry deleted through a handle checked to be the entry itself.
Attempt DeleteOwnEntry(const char* path, const char* expectedFinal, bool clearReadOnly)
{
    FileHandle handle;
    char finalPath[kFinalPathSize];
    switch (OpenOwnEntry(path, expectedFinal, &handle, finalPath)) {
    case EntryState::Gone:
        return Attempt::Done;
    case EntryState::Busy:
        return Attempt::Again;
    case EntryState::Foreign:
        return Attempt::GiveUp;
    case EntryState::Opened:
        break;
    }
    if (clearReadOnly)
        ClearReadOnlyThrough(handle.Get());
    return MarkForDeletion(handle.Get()) ? Attempt::Done : Attempt::Again;
}

// What the walk knows of one entry besides its path: its attributes from the
// listing, and the final path it must have (empty where the platform cannot
// tell).
struct Entry {
    const char* path;
    DWORD attributes;
    const char* expectedFinal;
    bool root;  // the folder the deletion was asked for
};

void ClearReadOnlyByPath(const Entry& entry, const FolderTreeOptions& options)
{
    if (options.clearReadOnly && (entry.attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesA(entry.path, entry.attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

bool DeleteFileEntry(const Entry& entry, const FolderTreeOptions& options)
{
    bool deleted = false;
    if (entry.expectedFinal[0]) {
        deleted = Retry(Attempts(options.fileAttempts, options),
                        [&] { return DeleteOwnEntry(entry.path, entry.expectedFinal, options.clearReadOnly); });
    } else {
        ClearReadOnlyByPath(entry, options);
        deleted = Retry(Attempts(options.fileAttempts, options),
                        [&] { return Outcome(DeleteFileA(entry.path)); });
    }
    if (options.afterFile)
        options.afterFile();
    return deleted;
}

// A link is never walked and its attributes never changed (that would change
// the target's). One attempt: what keeps a link is no passing lock. Without
// final paths only a directory link is removed: older systems remove the link
// itself, and DeleteFileA on a file link is not trusted.
bool RemoveLink(const Entry& entry)
{
    if (entry.expectedFinal[0])
        return DeleteOwnEntry(entry.path, entry.expectedFinal, false) == Attempt::Done;
    if (!(entry.attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    return Outcome(RemoveDirectoryA(entry.path)) == Attempt::Done;
}

bool DeleteTree(const Entry& folder, const FolderTreeOptions& options);

// One level of the walk, on the heap: a deep tree would otherwise cost a
// search record and four paths of stack per level.
struct Level {
    char pattern[MAX_PATH];
    char child[MAX_PATH];
    char finalPath[kFinalPathSize];  // the folder's own; empty without final paths
    char childFinal[kFinalPathSize];
    WIN32_FIND_DATAA found;
};

bool DeleteListedEntry(Level& level, const char* folder, const FolderTreeOptions& options)
{
    const char* name = level.found.cFileName;
    if (!FormatBounded(level.child, sizeof(level.child), "%s\\%s", folder, name))
        return false;
    level.childFinal[0] = '\0';
    if (level.finalPath[0] &&
        !FormatBounded(level.childFinal, sizeof(level.childFinal), "%s\\%s", level.finalPath, name))
        return false;
    const Entry entry = {level.child, level.found.dwFileAttributes, level.childFinal, false};
    if (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return RemoveLink(entry);
    if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY)
        return DeleteTree(entry, options);
    return DeleteFileEntry(entry, options);
}

// Whether the listed entry is the file the deletion leaves in place.
bool IsKept(const Level& level, const char* kept)
{
    return kept && !(level.found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
           lstrcmpiA(level.found.cFileName, kept) == 0;
}

// Deletes the entries of folder while listing them but kept (a file left in
// place, which then sets *keptSeen); true when every other entry taken on is
// gone and none was left over the entry limit.
bool DeleteEntries(Level& level, const char* folder, const FolderTreeOptions& options, const char* kept,
                   bool* keptSeen)
{
    if (!FormatBounded(level.pattern, sizeof(level.pattern), "%s\\*", folder))
        return false;
    FindHandle search(FindFirstFileA(level.pattern, &level.found));
    if (!search)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    bool allGone = true;
    int taken = 0;
    do {
        const char* name = level.found.cFileName;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (options.entriesPerFolder > 0 && taken == options.entriesPerFolder)
            return false;
        ++taken;
        if (IsKept(level, kept)) {
            *keptSeen = true;
            continue;
        }
        const bool isFolder = (level.found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!DeleteListedEntry(level, folder, options)) {
            allGone = false;
            if (isFolder && options.stopAtStuckFolder)
                return false;
        }
    } while (FindNextFileA(search.Get(), &level.found));
    return allGone;
}

// The folder is checked to be itself before the walk and again when it is
// removed. Its handle is not held through the walk: a search does not share
// a folder opened for deletion.
bool DeleteTreeThroughHandle(const Entry& folder, Level& level, const FolderTreeOptions& options)
{
    FileHandle handle;
    switch (OpenOwnEntry(folder.path, folder.expectedFinal[0] ? folder.expectedFinal : nullptr, &handle,
                         level.finalPath)) {
    case EntryState::Gone:
        return true;
    case EntryState::Busy:
    case EntryState::Foreign:
        return false;
    case EntryState::Opened:
        break;
    }
    handle.Reset();
    // A folder that kept an entry is not tried: it cannot be empty.
    bool keptSeen = false;
    if (!DeleteEntries(level, folder.path, options, folder.root ? options.keptFile : nullptr, &keptSeen))
        return false;
    if (keptSeen)
        return true;
    return Retry(Attempts(options.folderAttempts, options),
                 [&] { return DeleteOwnEntry(folder.path, level.finalPath, options.clearReadOnly); });
}

// The same where the platform names no final paths.
bool DeleteTreeByPath(const Entry& folder, Level& level, const FolderTreeOptions& options)
{
    bool keptSeen = false;
    if (!DeleteEntries(level, folder.path, options, folder.root ? options.keptFile : nullptr, &keptSeen))
        return false;
    if (keptSeen)
        return true;
    ClearReadOnlyByPath(folder, options);
    return Retry(Attempts(options.folderAttempts, options), [&] { return Outcome(RemoveDirectoryA(folder.path)); });
}

bool DeleteTree(const Entry& folder, const FolderTreeOptions& options)
{
    const std::unique_ptr<Level> level(new (std::nothrow) Level);
    if (!level)
        return false;
    level->finalPath[0] = '\0';
    const bool deleted = CanCheckFinalPaths() ? DeleteTreeThroughHandle(folder, *level, options)
                                              : DeleteTreeByPath(folder, *level, options);
    return deleted;
}

// Moves the current folder out of the tree, to the tree's parent: a current
// folder cannot be removed.
void LeaveTree(const char* folder)
{
    char current[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, current);
    if (length == 0 || length >= MAX_PATH || !IsSameOrInside(current, folder))
        return;
    char parent[MAX_PATH];
    if (ParentFolder(folder, parent, sizeof(parent)))
        SetCurrentDirectoryA(parent);
}

}  // namespace

int DeleteFolderTree(const char* folder, const FolderTreeOptions& options)
{
    if (!IsDeletableTreePath(folder))
        return 0;
    char root[MAX_PATH];
    if (!CopyBounded(root, folder))
        return 0;
    // The walk joins names with one backslash.
    const std::size_t length = std::strlen(root);
    if (root[length - 1] == '\\')
        root[length - 1] = '\0';
    const DWORD attributes = GetFileAttributesA(root);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? 1 : 0;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    LeaveTree(root);
    // A root that is a link is removed as a link only when its handle, opened
    // by the plain path, is the link itself.
    char rootFinal[kFinalPathSize] = "";
    if (CanCheckFinalPaths() && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
        !FormatBounded(rootFinal, sizeof(rootFinal), "\\\\?\\%s", root))
        return 0;
    const Entry entry = {root, attributes, rootFinal, true};
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return RemoveLink(entry) ? 1 : 0;
    return DeleteTree(entry, options) ? 1 : 0;
}
