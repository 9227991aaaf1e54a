// A working folder that the program has just made itself, so that nothing
// another program left or planted at its path (files, libraries, links) is
// installed or loaded from it.
#pragma once
#include <windows.h>

#include "Handle.h"

// Deletes whatever stands at folder with the one folder-tree deletion (a link
// is removed as a link, never followed; read-only files included; files in
// use get 10 attempts 50 ms apart), then creates folder anew. On
// Windows NT, when the program runs with administrator rights, the new folder
// admits only Administrators and SYSTEM to write (the owner may only read,
// where the platform knows owner rights), so that a program of the same user
// without those rights cannot change the files between their check and their
// use. Returns ERROR_SUCCESS, or the creation's error: ERROR_ALREADY_EXISTS
// when something at the path could not be removed (a link Wine cannot remove)
// or was made again in between.
DWORD MakeFreshFolder(const char* folder);

// The security descriptor MakeFreshFolder gives the new folder, or an empty
// holder (the platform's default) when the program does not run as
// administrator on NT or the platform cannot build it.
LocalMemory AdminOnlyFolderDescriptor();
