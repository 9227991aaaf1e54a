// The working folder under the temporary folder: created and made current,
// filled from the product cabinet, handed to the setup program, and deleted
// with everything in it once the setup program has ended.
#pragma once

class LauncherContext;

// Sets workFolder to the temporary path followed by "QMInst", removes
// whatever stands there (a link as a link) and creates the folder anew
// (MakeFreshFolder), then makes it the current folder; stops the run with the
// system's text under "Extraction Error" when the folder cannot be made, also
// when something at its path could not be removed.
void CreateWorkFolder(LauncherContext& context);

// Extracts cabinetName (a bare name in the working folder) into the working
// folder; when the platform's cabinet library cannot read it, tries once more
// with the library packed in packedLibraryName. Stops the run with
// "Corrupted Cabinet" on failure.
void ExtractPackage(LauncherContext& context, const char* cabinetName, const char* packedLibraryName);

// Runs the working folder's "Setup.exe", handing it the launcher's {SILENT},
// {QUIET} and log, waits for it, then deletes the working folder
// (RemoveWorkFolder). Returns the setup program's exit code; stops the run
// when it cannot be started or waited for.
int RunSetup(LauncherContext& context);

// Deletes the working folder with the one folder-tree deletion: 10 attempts
// 50 ms apart per file, the first 100 entries of each folder, links removed
// as links and never followed. Nonzero when the folder is gone.
int RemoveWorkFolder(const LauncherContext& context);
