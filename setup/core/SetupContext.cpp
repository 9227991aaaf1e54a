#include "SetupContext.h"

#include <new>

#include "Bounded.h"
#include "Handle.h"
#include "ResourceText.h"

SetupContext* currentSetup = nullptr;
char windowTitle[kStringSize];
char windowClassName[kStringSize];

namespace {

const char kDefaultInstallDir[] = "C:\\Program Files\\Corvane\\QuillMapper";

// The default installation folder: "Corvane\QuillMapper" under the Program
// Files folder the platform names, or the built-in folder when that is
// unknown or would not fit.
void DefaultInstallDir(char (&installDir)[kPathSize])
{
    CopyBounded(installDir, kDefaultInstallDir);
    RegKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", 0, KEY_READ, key.Out()) !=
        ERROR_SUCCESS)
        return;
    char programFiles[2048] = {};
    DWORD size = sizeof(programFiles) - 1;
    if (RegQueryValueExA(key.Get(), "ProgramFilesDir", nullptr, nullptr, reinterpret_cast<BYTE*>(programFiles),
                         &size) == ERROR_SUCCESS) {
        if (!FormatBounded(installDir, sizeof(installDir), "%s\\Corvane\\QuillMapper", programFiles))
            CopyBounded(installDir, kDefaultInstallDir);
    }
}

char* CopyText(const char* text)
{
    const int length = lstrlenA(text);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy)
        lstrcpynA(copy, text, length + 1);
    return copy;
}

}  // namespace

SetupContext::SetupContext(HINSTANCE instance)
    : serverHost(nullptr),
      productVersion(nullptr),
      targetFile(nullptr),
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

SetupContext::~SetupContext()
{
    delete[] serverHost;
    delete[] productVersion;
    delete[] targetFile;
}

int SetupContext::LoadResources()
{
    if (!LoadResourceText("SERVER", kIdServer, &serverHost))
        return 0;
    if (!LoadResourceText("QM_VERSION", kIdVersion, &productVersion))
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
    if (fields.targetFile[0])
        targetFile = CopyText(fields.targetFile);
    return 1;
}

int SetupContext::LoadTitle(char* title)
{
    int id = kIdTitleSetup;
    if (mode == RunMode::Uninstall || mode == RunMode::UninstallStage2)
        id = kIdTitleUninstall;
    else if (mode == RunMode::Update || mode == RunMode::UpdateStage2)
        id = kIdTitleUpdate;
    return LoadStringA(instance, id, title, kStringSize);
}
