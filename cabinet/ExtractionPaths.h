// Where the files of a cabinet go: the checks and path compositions of the
// extractor that need no Windows, so they also build and test natively.
#pragma once

// Size of every path buffer of the extractor (255 characters and the NUL).
constexpr int kCabinetTextSize = 256;

// Whether a file name stored in a cabinet stays inside the destination folder:
// relative, no drive or stream colon, and no empty component or component made
// only of dots and spaces ("..", "." and the forms Windows trims to them), and
// no component that names a device (IsDeviceComponent). Both '\' and '/'
// separate components, as they do for the platform.
bool IsSafeEntryName(const char* name);

// Whether the path component [begin, end) names one of the platform's devices
// in every folder: its base name (up to the first ".", trailing blanks and dots
// removed, any case) is CON, PRN, AUX, NUL, CONIN$, CONOUT$, or COM or LPT with
// one digit 0-9 or superscript 1-3 (bytes 0xB9, 0xB2, 0xB3).
bool IsDeviceComponent(const char* begin, const char* end);

// target = folder followed by name. False (target left empty) when the name is
// not safe or the result would not fit.
bool ComposeTargetPath(char (&target)[kCabinetTextSize], const char* folder, const char* name);

// Cuts path at its last backslash after the first character, leaving the
// folder that holds it; leaves path whole when there is no such backslash.
void CutToParentFolder(char* path);

// Splits a cabinet path at its last backslash: name gets the text after it,
// folder the text up to and including it (empty without a backslash).
// False when either part would not fit.
bool SplitCabinetPath(const char* path, char (&name)[kCabinetTextSize], char (&folder)[kCabinetTextSize]);
