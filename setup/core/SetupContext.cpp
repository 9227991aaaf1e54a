#include "SetupContext.h"

#include <new>

#include "Bounded.h"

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
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return;
    char programFiles[2048] = {};
    DWORD size = sizeof(programFiles) - 1;
    if (RegQueryValueExA(key, "ProgramFilesDir", nullptr, nullptr, reinterpret_cast<BYTE*>(programFiles), &size) ==
        ERROR_SUCCESS) {
        if (!FormatBounded(installDir, sizeof(installDir), "%s\\Corvane\\QuillMapper", programFiles))
            CopyBounded(installDir, kDefaultInstallDir);
    }
    RegCloseKey(key);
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
    mode = fields.mode;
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

int LoadResourceText(const char* type, int id, char** text, HMODULE module)
{
    if (!module)
        module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (!found)
        return 0;
    const DWORD size = SizeofResource(module, found);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    char* copy = new (std::nothrow) char[size + 1];
    if (!copy)
        return 0;
    if (bytes)
        CopyMemory(copy, bytes, size);
    copy[bytes ? size : 0] = '\0';
    *text = copy;
    return 1;
}
