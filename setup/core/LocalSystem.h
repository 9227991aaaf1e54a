// Whether the setup program runs as the LocalSystem account, as software
// distribution services run it: per-user parts would land in that account's
// own profile, where no user ever sees them.
#pragma once
#include <windows.h>
#include <shlobj.h>

// The check, through a table that a test may point at a fake (Wine cannot
// start a program as LocalSystem) and must restore.
struct AccountCalls {
    bool (*runsAsLocalSystem)();
};
extern AccountCalls accountCalls;

// True when the process token's user is LocalSystem (S-1-5-18). False where
// the platform has no tokens (Windows 95, 98, Me).
bool RunsAsLocalSystem();

// The shell folders of the product's two shortcuts (CSIDL values).
struct ShortcutFolders {
    int desktop;
    int programs;
};
constexpr ShortcutFolders kUserShortcutFolders = {CSIDL_DESKTOP, CSIDL_PROGRAMS};
constexpr ShortcutFolders kAllUsersShortcutFolders = {CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_COMMON_PROGRAMS};

// Where this run puts the shortcuts: the current user's folders, or as
// LocalSystem the all-users ones.
ShortcutFolders RunShortcutFolders();
