#include "LauncherContext.h"

#include <cstring>

#include "Report.h"
#include "Switches.h"

LauncherContext::LauncherContext() : silent(0), productVersion(), workFolder() {}

void ReadSwitches(LauncherContext& context, const char* commandLine)
{
    context.silent = ReadSilentSwitch(commandLine);
}

namespace {

// Whether the package allows old Windows NT versions; a package without the
// switch does not.
bool OldNtAllowed()
{
    const OwnedText ntSwitch = LoadResourceText("NT", kIdNtSwitch);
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
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion < 5 && !ntAllowed) {
        ShowMessage("Installation Error",
                    "This version of QuillMapper does not run on windows NT\nInstallation will abort");
        return 0;
    }
    return 1;
}
