// Path rules of the folder-tree deletion, without the platform: which paths
// name a folder that may be deleted as a tree, whether a path lies inside a
// folder, and a folder's parent.
#pragma once
#include <cstddef>

// True for an absolute path below a drive root or a network share
// ("C:\Temp\QMInst", "\\server\share\folder"): never a drive root, a share
// itself, or a relative path, whose meaning changes with the current folder.
// One trailing backslash is allowed.
bool IsDeletableTreePath(const char* path);

// True when path is folder itself or lies inside it, comparing ASCII letters
// without regard to case; a trailing backslash on either side is ignored.
bool IsSameOrInside(const char* path, const char* folder);

// Writes folder's parent into parent (size bytes): "C:\Temp" for
// "C:\Temp\QMInst", "C:\" for "C:\Temp". False when folder has no parent or
// it does not fit.
bool ParentFolder(const char* folder, char* parent, std::size_t size);
