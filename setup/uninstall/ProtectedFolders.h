// Which folders the uninstall must never delete because of a folder of the
// system or of a user: the rule, without the platform.
#pragma once

// How far a protected folder reaches.
enum class Reach {
    FolderAndParents,  // the folder itself and every folder that holds it
    WholeTree,         // that, and every folder inside it
};

// True when deleting folder would delete protectedFolder, or, for a folder
// protected as a WholeTree, something inside it. Letters compare without
// regard to case; a trailing backslash on either side is allowed. A drive
// root never reaches a whole tree (it would protect the whole drive, Program
// Files included), only itself.
bool MeetsProtectedFolder(const char* folder, const char* protectedFolder, Reach reach);
