#include "InstallFlow.h"

#include <shellapi.h>

#include "Bounded.h"
#include "BrowserCommand.h"
#include "ExitCodes.h"
#include "Handle.h"
#include "Log.h"
#include "ProcessStart.h"
#include "Prerequisites.h"
#include "ProductInstaller.h"
#include "Registry.h"
#include "Report.h"
#include "RunOutcome.h"
#include "SetupSizes.h"

namespace {

constexpr char kInstallError[] = "Installation Error";
constexpr DWORD kAssociationAccess = KEY_READ | KEY_SET_VALUE;
// Registry texts read for the ".htm" association (199 characters and the NUL).
constexpr DWORD kAssociationTextSize = 200;

// What the user is told for each prerequisite result, and the page opened.
struct Outcome {
    const char* caption;
    const char* text;
    const char* addressFormat;  // null: no page
};

const Outcome kOutcomes[] = {
    {kInstallError, "No DirectX or Internet Explorer", "http://%s/quillmapperlinks.asp?linkID=download_ie-directx"},
    {kInstallError, "No Internet Explorer", "http://%s/quillmapperlinks.asp?linkID=download_ie"},
    {kInstallError, "No DirectX", "http://%s/quillmapperlinks.asp?linkID=download_directx"},
    {"QuillMapper 3.0 Install", "Install Complete", nullptr},
};

// Tells the user what the machine lacks and opens its download page (not
// under {QUIET}, where no one would see it); the completion message only when
// not silent. Returns the exit code of an installation that succeeded.
int ReportPrerequisites(const InstallRun& run)
{
    char address[kPathSize] = {};
    const Outcome& outcome = kOutcomes[static_cast<int>(CheckPrerequisites())];
    if (!outcome.addressFormat) {
        if (run.silent)
            SkipMessage(outcome.caption, outcome.text);
        else
            ShowMessage(outcome.caption, outcome.text);
        return kExitSuccess;
    }
    ShowMessage(outcome.caption, outcome.text);
    // Without a server name there is no page to open.
    if (run.serverHost && FormatBounded(address, sizeof(address), outcome.addressFormat, run.serverHost)) {
        if (run.quiet)
            LogFormat("download page not opened ({QUIET}): %s", address);
        else
            OpenUrl(address);
    }
    return kExitPrerequisiteMissing;
}

// Reads the default value of an HKCR key into text; false on any failure.
bool ReadClassText(const char* keyName, char (&text)[kAssociationTextSize])
{
    RegKey key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName, 0, kAssociationAccess, key.Out()) != ERROR_SUCCESS)
        return false;
    return ReadRegistryText(key.Get(), nullptr, text);
}

}  // namespace

int RunInstall(const InstallRun& run)
{
    // Without a window (under {QUIET}) there is nothing to repaint: a null
    // window would stand for every window.
    if (run.window)
        InvalidateRect(run.window, nullptr, FALSE);
    ProductInstaller installer(run.progress);
    int exitCode = kExitSuccess;
    if (!installer.Deploy(run.installDir, run.productVersion, run.noCab)) {
        ShowMessage(kInstallError, "Installation could not be completed");
        exitCode = NotedFailure(kExitFatal);
    } else {
        // A shortcut that could not be made fails the run, but not the steps
        // after it.
        exitCode = NotedFailure(ReportPrerequisites(run));
    }
    PostQuitMessage(exitCode);
    return exitCode;
}

int OpenUrl(const char* address)
{
    if (reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOW)) > 32)
        return 1;
    // The shell cannot open it: start the program registered for web pages.
    char progId[kAssociationTextSize];
    char keyName[kPathSize];
    char openCommand[kAssociationTextSize];
    char commandLine[kBrowserCommandSize];
    if (!ReadClassText(".htm", progId) ||
        !FormatBounded(keyName, sizeof(keyName), "%s\\shell\\open\\command", progId) ||
        !ReadClassText(keyName, openCommand) ||
        !BuildBrowserCommand(openCommand, address, commandLine, sizeof(commandLine)))
        return 0;
    StartOptions shown;
    shown.useShow = true;
    shown.show = SW_SHOW;
    return StartStoredCommand(commandLine, shown) ? 1 : 0;
}
