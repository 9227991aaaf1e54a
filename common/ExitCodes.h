// Exit codes of QMv30.exe and Setup.exe: what a deployment service, a package
// manager or a script learns of a run. Where the Windows Installer has a code
// with the same meaning, it is that code, since such callers act on them
// (1618: retry later). No code asks for a restart (3010, 1641). Platform-free.
#pragma once

constexpr int kExitSuccess = 0;
// Installed, but DirectX or the web browser control is missing: a success
// with a warning.
constexpr int kExitPrerequisiteMissing = 2;
// The package could not unpack its payload: the working folder, a resource
// file, the packed cabinet library, or the product cabinet's extraction.
constexpr int kExitPayloadFailed = 20;
// The installation folder could not be made, or a file not copied into it.
constexpr int kExitDeploymentFailed = 21;
// A registry value or a shortcut could not be written.
constexpr int kExitRegistrationFailed = 22;
// The uninstall was refused: run from a copy, or for a folder that is not
// the product's.
constexpr int kExitUninstallRefused = 23;
// The uninstall finished but left files, folders, shortcuts or registry
// entries behind.
constexpr int kExitUninstallIncomplete = 24;
// Update: the vendor's server could not be reached or answered with an error.
constexpr int kExitUpdateServer = 30;
// Update: a download failed or was cut short.
constexpr int kExitUpdateDownload = 31;
// Update: the list or the cabinet failed verification (signature, size,
// contents).
constexpr int kExitUpdateVerification = 32;
// Update: refused (no update for this installation, or not accepted).
constexpr int kExitUpdateRefused = 33;
constexpr int kExitDiskFull = 112;
// A fatal error with no better code.
constexpr int kExitFatal = 1603;
// Another installation holds the installer lock; only {QUIET} runs give up.
constexpr int kExitInstallerBusy = 1618;
// Windows NT below 5.0 (unless the package allows it), or no MMX.
constexpr int kExitUnsupportedPlatform = 1633;
// A newer version of the product is installed.
constexpr int kExitNewerInstalled = 1638;

// The platform's error numbers that mean a full disk.
constexpr unsigned long kErrorHandleDiskFull = 39;
constexpr unsigned long kErrorDiskFull = 112;

// The exit code of a step that failed with systemError: kExitDiskFull for a
// full disk, else the step's own code.
constexpr int ExitCodeFor(unsigned long systemError, int stepCode)
{
    return systemError == kErrorDiskFull || systemError == kErrorHandleDiskFull ? kExitDiskFull : stepCode;
}

// A few words for a code, for the log ("success", "disk full", ...); "unknown"
// for a code not in the table.
const char* ExitCodeMeaning(int code);
