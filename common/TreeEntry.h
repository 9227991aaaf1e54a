// One entry of a folder tree deleted as itself, never as what a link leads
// to. Where the platform names an open handle's final path (Vista and later,
// and Wine), an entry is opened without following a link and deleted through
// that handle only when the handle's final path is the entry's own: Wine
// follows every link whatever the flags, so its handle names the target and
// the entry is left. Elsewhere the listing's link attribute decides.
#pragma once
#include <windows.h>

#include "Handle.h"

// Final paths carry a "\\?\" or "\\?\UNC\" prefix before a MAX_PATH path.
constexpr int kFinalPathSize = MAX_PATH + 8;

enum class EntryState {
    Opened,   // the handle is the entry itself
    Gone,     // nothing of that name
    Busy,     // in use or denied for now: worth another attempt
    Foreign,  // the handle leads elsewhere: a link the platform followed
};

// The two handle calls, bound from kernel32 at run time, since they exist
// from Vista on: an entry is null where the platform lacks it. A test may
// point an entry at null to take the older systems' way, and must restore it.
struct TreeHandleCalls {
    DWORD(WINAPI* finalPath)(HANDLE, LPSTR, DWORD, DWORD);
    BOOL(WINAPI* setInformation)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);
};

extern TreeHandleCalls treeHandleCalls;

// Whether this platform can check an open handle's final path.
bool CanCheckFinalPaths();

// Opens path (a file or folder, without following a link where the platform
// allows) for deletion. expectedFinal, when not null, is the final path the
// entry must have; the handle's own final path goes to finalPath.
EntryState OpenOwnEntry(const char* path, const char* expectedFinal, FileHandle* handle,
                        char (&finalPath)[kFinalPathSize]);

// Clears the read-only attribute through the handle, never through a path a
// link could redirect.
void ClearReadOnlyThrough(HANDLE handle);

// Marks the entry of handle for deletion when the handle closes. Folders must
// be empty by then. False with the last error set when refused.
bool MarkForDeletion(HANDLE handle);
