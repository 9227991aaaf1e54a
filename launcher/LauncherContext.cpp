/*
 * Fills the launcher's run-time record before its status window opens. ReadSwitches reads silent,
 * quiet and the log path from the command line, so the run log can start. CheckPlatform then loads
 * the package version, which the installed-version check compares later, and refuses old Windows
 * NT.
 */
#include "LauncherContext.h"

#include <cstring>

#include "CommandSections.h"
#include "Log.h"
#include "Report.h"

// Each field starts zero or empty, so a line without switches runs with a window and no log.
LauncherContext::LauncherContext() : silent(0), quiet(0), logFile(), productVersion(), workFolder() {}

void ReadSwitches(LauncherContext& context, const char* commandLine)
{
    const RunSwitches switches = ReadRunSwitches(commandLine);
    context.silent = switches.silent;
    context.quiet = switches.quiet;
    // The launcher reads its whole line.
    ReadLogSection(commandLine, static_cast<std::size_t>(-1), context.logFile, sizeof(context.logFile));
}

namespace {

// Whether the package allows old Windows NT versions; a package without the
// switch does not.
bool OldNtAllowed()
{
    const OwnedText ntSwitch = LoadResourceText("NT", kIdNtSwitch);
    // A missing resource tests false; otherwise any text containing "Yes" allows NT.
    return ntSwitch && std::strstr(ntSwitch.Get(), "Yes") != nullptr;
}

}  // namespace

int CheckPlatform(LauncherContext& context)
{
    context.productVersion = LoadResourceText("QM_VERSION", kIdVersion);
    const bool ntAllowed = OldNtAllowed();

    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExA(&version);
    LogFormat("package version %s, Windows %lu.%lu.%lu, platform %lu",
              context.productVersion ? context.productVersion.Get() : "(none)", version.dwMajorVersion,
              version.dwMinorVersion, version.dwBuildNumber, version.dwPlatformId);
    // Only NT-family systems below 5, such as NT 4.0, are refused; Windows 9x has another platform
    // id.
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion < 5 && !ntAllowed) {
        ShowMessage("Installation Error",
                    "This version of QuillMapper does not run on windows NT\nInstallation will abort");
        return 0;
    }
    return 1;
}
