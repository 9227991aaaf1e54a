// What is already on the machine before the package unpacks: a running
// application is asked to close, older releases are uninstalled, a newer
// installed version stops the run, and the installed version is uninstalled
// silently before it is installed again.
#pragma once

class LauncherContext;

// Posts WM_CLOSE to the application's main window when the application runs
// (its event "Quill is Running" is signalled). Does not wait.
void CloseRunningApplication();

// Runs, one after the other, the uninstallers of the releases 2.06, 3.00.000
// and 3.00.001 found among the platform's uninstall entries.
void RemoveOldVersions();

// RemoveOldVersions, then: stops the run when the installed version is newer
// than the package; otherwise runs the installed version's uninstall command
// silently from the installed folder and waits until it and every process it
// started have ended.
void CheckInstalledVersion(LauncherContext& context);
