// The one deletion of a folder tree in both programs: every file and
// sub-folder depth first, then the folder. A link (any reparse point) is
// removed as a link and never walked into, so nothing outside the tree is
// touched. The callers' differences are the options below.
#pragma once
#include "Retry.h"

// Each caller sets the fields that differ from these defaults by name.
struct FolderTreeOptions {
    int fileAttempts = 1;                   // deletion attempts per file (at least one)
    int folderAttempts = 1;                 // removal attempts per emptied folder (at least one)
    unsigned retryPauseMs = kInUsePauseMs;  // pause after each failed attempt but the last
    int entriesPerFolder = 0;               // entries taken on in each folder, in listing order; 0: all
    bool stopAtStuckFolder = false;         // a sub-folder that stays ends the walk of its parent
    bool clearReadOnly = false;             // read-only files and folders lose the attribute first
    void (*afterFile)() = nullptr;          // called after each file's attempts (a repaint); may be null
    // A file directly in the folder that is left in place (the uninstall's
    // running first stage); null: none. The folder then stays, and the
    // result is 1 when everything else in it is gone.
    const char* keptFile = nullptr;
};

// Deletes folder and everything in it. folder must be an absolute path below
// a drive root or share (IsDeletableTreePath); anything else is refused with
// 0. A current folder inside the tree is moved to folder's parent first, as a
// current folder cannot be removed.
//
// Links: a directory link is removed with RemoveDirectoryA, its target left
// alone; where the platform cannot remove it (Wine removes no link), it stays.
// A file link is never deleted: DeleteFileA on one deletes the target file on
// Wine. Either way the folder holding it stays and the result is 0.
//
// Returns 1 when folder is gone (or was never there), else 0.
int DeleteFolderTree(const char* folder, const FolderTreeOptions& options);
