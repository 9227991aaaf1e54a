#include "UninstallOwnership.h"

#include <windows.h>

#include <cstring>

#include "Bounded.h"
#include "CommandQuoting.h"
#include "Handle.h"
#include "ProductRegistry.h"
#include "Registry.h"
#include "UninstallPathRules.h"

namespace {

constexpr DWORD kTextSize = 600;

// Reads a text value of HKEY_LOCAL_MACHINE key into text; false when it is
// missing, empty or longer.
bool ReadMachineText(const char* key, const char* value, char (&text)[kTextSize])
{
    RegKey opened;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, opened.Out()) != ERROR_SUCCESS)
        return false;
    return ReadRegistryText(opened.Get(), value, text) && text[0];
}

// The same file or folder, by name or, since the program's own path may come
// as 8.3 names, by the short forms of both.
bool SamePath(const char* a, const char* b)
{
    if (SameFolder(a, b))
        return true;
    char shortA[MAX_PATH];
    char shortB[MAX_PATH];
    const DWORD lengthA = GetShortPathNameA(a, shortA, MAX_PATH);
    const DWORD lengthB = GetShortPathNameA(b, shortB, MAX_PATH);
    return lengthA > 0 && lengthA < MAX_PATH && lengthB > 0 && lengthB < MAX_PATH && SameFolder(shortA, shortB);
}

// Without "BasicDir": the product program beside this one, and the uninstall
// entry naming this program.
bool UninstallEntryRuns(const char* program, const char* folder)
{
    char application[MAX_PATH];
    if (!FormatBounded(application, sizeof(application), "%s\\QuillMapper.exe", folder) ||
        GetFileAttributesA(application) == INVALID_FILE_ATTRIBUTES)
        return false;
    char command[kTextSize];
    const char* start = nullptr;
    std::size_t length = 0;
    char entryProgram[MAX_PATH];
    if (!ReadMachineText(kUninstallKey, kUninstallStringValue, command) ||
        !StoredProgramPath(command, &start, &length) || length >= sizeof(entryProgram))
        return false;
    std::memcpy(entryProgram, start, length);
    entryProgram[length] = '\0';
    return SamePath(entryProgram, program);
}

}  // namespace

int IsInstalledSetupProgram(const char* program)
{
    char folder[MAX_PATH];
    if (!CopyBounded(folder, program))
        return 0;
    char* cut = std::strrchr(folder, '\\');
    if (!cut)
        return 0;
    *cut = '\0';
    char basicDir[kTextSize];
    if (ReadMachineText(kGlobalsKey, kBasicDirValue, basicDir))
        return SamePath(folder, basicDir) ? 1 : 0;
    return UninstallEntryRuns(program, folder) ? 1 : 0;
}
