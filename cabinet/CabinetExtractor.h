// Extracts every file of a cabinet into a folder through the platform's
// cabinet library (FDI), loaded by name for every extraction.
#pragma once

// cabinetPath: a bare name (current folder) or a path with backslashes.
// destinationFolder: ends with a backslash, at most 255 characters.
// Returns 1 when every file was extracted, else 0 after its own message boxes.
int ExtractCabinet(const char* cabinetPath, const char* destinationFolder);

// The text for a cabinet error code of the FDI interface.
const char* FdiErrorText(int code);
