// The package's payload: its own resources read into memory or written out as
// files of the working folder, and the platform's cabinet library unpacked
// from the packed-file resource when the platform cannot load its own.
#pragma once
#include <windows.h>

#include "CabinetExtractor.h"

class LauncherContext;

// Writes the resource as fileName (replacing an existing file); stops the run
// with the platform's text when that fails or the resource is missing.
void WriteResourceFile(LauncherContext& context, const char* type, WORD id, const char* fileName);

// When the platform's cabinet library does not load from the system folder:
// unpacks "Cabinet.dll" from packedFileName (current folder) and copies it
// into the system folder, where it stays. Stops the run on failure.
void InstallCabinetLibrary(LauncherContext& context, const char* packedFileName);

// For a platform whose own cabinet library loads but cannot read the product
// cabinet: extracts cabinetName into destination once more with the library
// unpacked from packedFileName into the working folder, loaded from there and
// deleted again afterwards. Stops the run when the library cannot be unpacked.
Extraction ExtractWithPackedLibrary(LauncherContext& context, const char* packedFileName, const char* cabinetName,
                                    const char* destination);
