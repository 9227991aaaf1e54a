// The working folder under the temporary folder: created and made current,
// filled from the product cabinet, handed to the setup program, and deleted
// with everything in it once the setup program has ended.
#pragma once

class LauncherContext;

// Sets workFolder to the temporary path followed by "QMInst", creates it (an
// existing one is reused) and makes it the current folder; stops the run on
// failure.
void CreateWorkFolder(LauncherContext& context);

// Extracts cabinetName (a bare name in the working folder) into the working
// folder; stops the run with "Corrupted Cabinet" on failure.
void ExtractPackage(LauncherContext& context, const char* cabinetName);

// Runs the working folder's "Setup.exe" (silently when the launcher runs
// silently), waits for it, then deletes the working folder.
void RunSetup(LauncherContext& context);

// Deletes the first 100 entries of folder, sub-folders recursively, then the
// folder itself; nonzero when the folder is gone. Leaves "c:\" current.
int RemoveFolderTree(const char* folder);

// Deletes fileName, retrying while it is in use: 10 attempts, 50 ms apart.
// Nonzero when the file is gone.
int DeleteFileRetrying(const char* fileName);
