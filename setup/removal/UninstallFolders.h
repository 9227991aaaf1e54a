// The folders the uninstall works with: special folders named by the shell,
// and the check that keeps the folder deletion away from the system's folders.
#pragma once
#include <windows.h>

// Path of a shell special folder (CSIDL); false when the shell cannot name it.
bool SpecialFolderPath(int csidl, char (&path)[MAX_PATH]);

// 1 when folder may be deleted as an installation folder: plausible in shape
// (IsPlausibleInstallFolder), not a link, and neither it nor its short form
// is or holds the Windows, system, temporary, Program Files or Common Files
// folder, a user or common shell folder, or the running program's folder.
int IsRemovableInstallFolder(const char* folder);
