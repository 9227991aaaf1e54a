// Extracts every file of a cabinet into a folder through the platform's
// cabinet library (FDI), loaded by name for every extraction, or through
// another library with the same interface that the caller names.
#pragma once

// cabinetPath: a bare name (current folder) or a path with backslashes.
// destinationFolder: ends with a backslash, at most 255 characters.
// Returns 1 when every file was extracted, else 0 after its own message boxes.
int ExtractCabinet(const char* cabinetPath, const char* destinationFolder);

// How one extraction differs from the plain one above.
struct ExtractionOptions {
    // Full path of the cabinet library to load; null for the platform's own
    // (by name, from the system folder).
    const char* libraryPath;
    // A library that cannot read the cabinet (corrupt cabinet or unknown
    // compression type, as an older platform's library reports a newer
    // format) ends the extraction without a box, for the caller to try
    // another library.
    bool retryUnreadable;
};

enum class Extraction { Failed, Done, Unreadable };

// ExtractCabinet with options; Unreadable only with retryUnreadable.
Extraction ExtractCabinetWith(const char* cabinetPath, const char* destinationFolder,
                              const ExtractionOptions& options);

// The text for a cabinet error code of the FDI interface.
const char* FdiErrorText(int code);
