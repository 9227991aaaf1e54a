// What both programs share of their resources and fixed buffers: the sizes of
// their texts, the ids of their status window's strings and icons, and the
// window's title and class name loaded from them.
#pragma once
#include <windows.h>

constexpr int kPathSize = MAX_PATH;  // paths
constexpr int kStringSize = 100;     // string resources
constexpr int kCommandSize = 600;    // command lines and registry texts

// String and icon resources of both programs.
constexpr int kIdTitle = 103;  // the status window's title (the setup program's install title)
constexpr int kIdIconLarge = 107;
constexpr int kIdIconSmall = 108;
constexpr int kIdClassName = 109;

// Title and class name of the program's status window, loaded from the
// string resources before the class is registered.
extern char windowTitle[kStringSize];
extern char windowClassName[kStringSize];
