// The check that keeps the uninstall's folder deletion away from the system's
// folders.
#pragma once
#include <windows.h>

// 1 when folder may be deleted as an installation folder: plausible in shape
// (IsPlausibleInstallFolder), not a link, and neither it nor its short form
// is or holds the Windows, system, temporary, Program Files or Common Files
// folder, a user or common shell folder, or the running program's folder.
int IsRemovableInstallFolder(const char* folder);
