// The check that keeps the uninstall's folder deletion away from the system's
// folders.
#pragma once
#include <windows.h>

// 1 when folder may be deleted as an installation folder: plausible in shape
// (IsPlausibleInstallFolder), not a link, and neither it nor its short form
// is, holds or lies inside the Windows or system folder, the folder of all
// profiles (the user's profile and other users' with it) or a shell folder of
// the user or of all users (desktop, documents, application data, start
// menu); nor is or holds the temporary, Program Files or Common Files folder
// or the running program's folder. Folders inside Program Files pass.
int IsRemovableInstallFolder(const char* folder);
