/*
 * Holds the run's context. The constructor fills a default installation folder from the registry;
 * the entry point then loads the server and version resources, copies the parsed command line in
 * and loads the mode's title. LoadTitle reads mode, so it must follow ParseCommandLine.
 */
#include "SetupContext.h"

#include "Bounded.h"
#include "Handle.h"
#include "ProductRegistry.h"
#include "Registry.h"

SetupContext* currentSetup = nullptr;

namespace {

const char kDefaultInstallDir[] = "C:\\Program Files\\Corvane\\QuillMapper";

// The default installation folder: "Corvane\QuillMapper" under the Program
// Files folder the platform names, or the built-in folder when that is
// unknown or would not fit.
void DefaultInstallDir(char (&installDir)[kPathSize])
{
    // The built-in folder goes in first, so each early return leaves a usable path.
    CopyBounded(installDir, kDefaultInstallDir);
    RegKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCurrentVersionKey, 0, KEY_READ, key.Out()) != ERROR_SUCCESS)
        return;
    char programFiles[2047];
    // With a Program Files folder of "D:\Apps", the result is "D:\Apps" followed by the product's
    // two sub-folders; a result too long for the buffer falls back to the built-in folder.
    if (ReadRegistryText(key.Get(), kProgramFilesDirValue, programFiles) &&
        !FormatBounded(installDir, sizeof(installDir), "%s\\Corvane\\QuillMapper", programFiles))
        CopyBounded(installDir, kDefaultInstallDir);
}

}  // namespace

SetupContext::SetupContext(HINSTANCE instance)
    : serverHost(),
      productVersion(),
      targetFile(),
      silent(0),
      noCab(0),
      quiet(0),
      firstStageId(0),
      logFile(),
      showExtracting(0),
      instance(instance),
      installDir(),
      window(nullptr),
      mode(RunMode::Install)
{
    DefaultInstallDir(installDir);
}

int SetupContext::LoadResources()
{
    // The version is not read when the server is missing.
    serverHost = LoadResourceText("SERVER", kIdServer);
    if (!serverHost)
        return 0;
    productVersion = LoadResourceText("QM_VERSION", kIdVersion);
    if (!productVersion)
        return 0;
    showExtracting = 0;
    return 1;
}

int SetupContext::ParseCommandLine(const char* commandLine)
{
    const CommandLineFields fields = ParseSetupCommandLine(commandLine);
    silent = fields.silent;
    noCab = fields.noCab;
    quiet = fields.quiet;
    mode = fields.mode;
    firstStageId = fields.firstStageId;
    CopyBounded(logFile, fields.logFile);
    // An empty "[FN]" leaves targetFile as it was.
    if (fields.targetFile[0])
        targetFile = CopyText(fields.targetFile);
    return 1;
}

int SetupContext::LoadTitle(char* title)
{
    int id = kIdTitle;
    if (mode == RunMode::Uninstall || mode == RunMode::UninstallStage2)
        id = kIdTitleUninstall;
    else if (mode == RunMode::Update || mode == RunMode::UpdateStage2)
        id = kIdTitleUpdate;
    return LoadStringA(instance, id, title, kStringSize);
}
