/*
 * Uses FolderHolds in one or both directions to decide whether deleting a folder would reach a
 * protected one.
 */
#include "ProtectedFolders.h"

#include <cstring>

#include "UninstallPathRules.h"

namespace {

// "C:" or "C:\", with or without further backslashes.
bool IsDriveRoot(const char* path)
{
    if (!path[0] || path[1] != ':')
        return false;
    for (const char* c = path + 2; *c; ++c) {
        if (*c != '\\')
            return false;
    }
    return true;
}

}  // namespace

bool MeetsProtectedFolder(const char* folder, const char* protectedFolder, Reach reach)
{
    if (!folder[0] || !protectedFolder[0])
        return false;
    if (FolderHolds(folder, protectedFolder))
        return true;
    // A WholeTree drive root protects only itself: with "C:\", only a folder that holds it, such
    // as "C:\" itself, is refused.
    return reach == Reach::WholeTree && !IsDriveRoot(protectedFolder) && FolderHolds(protectedFolder, folder);
}
