// The registry entries of an installation removed row by row from one table:
// file types and ProgIDs under HKCR, the browser trust entry under HKCU, then
// the file types, the settings key and the uninstall entry under HKLM. The
// calls go through the registration's registry table.
#include "Bounded.h"
#include "ProductRegistry.h"
#include "Registry.h"
#include "RegistryCalls.h"
#include "SetupSizes.h"
#include "Uninstaller.h"

namespace {

constexpr REGSAM kAccess = KEY_READ | KEY_WRITE;

using Root = RegistryRoot;

enum class Action : unsigned char {
    DeleteKey,
    DeleteTrustValue,             // the value named after the program path
    DeleteKeyUnlessBothEditions,  // the settings key is shared by both editions
    DeleteInstallValues,          // "BasicDir" and "BasicVer" of a kept settings key
};

struct RemovalRow {
    Root root;
    const char* key;
    Action action;
};

// Keys go one level at a time, children before their parents.
constexpr RemovalRow kRows[] = {
    {Root::Classes, ".fly", Action::DeleteKey},
    {Root::Classes, ".qmh", Action::DeleteKey},
    {Root::Classes, "MIME\\Database\\Content Type\\application/fly", Action::DeleteKey},
    {Root::Classes, "MIME\\Database\\Content Type\\application/qmh", Action::DeleteKey},
    {Root::Classes, "QmInstaller.QuillmapperInstaller\\CurVer", Action::DeleteKey},
    {Root::Classes, "QmInstaller.QuillmapperInstaller\\CLSID", Action::DeleteKey},
    {Root::Classes, "QmInstaller.QuillmapperInstaller.2\\CLSID", Action::DeleteKey},
    {Root::Classes, "QmInstaller.QuillmapperInstaller.2", Action::DeleteKey},
    {Root::Classes, "QuillHeader\\Shell\\open\\command", Action::DeleteKey},
    {Root::Classes, "QuillHeader\\Shell\\open", Action::DeleteKey},
    {Root::Classes, "QuillHeader\\Shell", Action::DeleteKey},
    {Root::CurrentUser, kTrustedApplicationsKey, Action::DeleteTrustValue},
    {Root::LocalMachine, "Software\\CLASSES\\.fly", Action::DeleteKey},
    {Root::LocalMachine, "Software\\CLASSES\\.qmh", Action::DeleteKey},
    {Root::LocalMachine, "Software\\CLASSES\\QuillHeader\\Shell\\open\\command", Action::DeleteKey},
    {Root::LocalMachine, "Software\\CLASSES\\QuillHeader\\Shell\\open", Action::DeleteKey},
    {Root::LocalMachine, "Software\\CLASSES\\QuillHeader\\Shell", Action::DeleteKey},
    {Root::LocalMachine, "Software\\CLASSES\\QuillHeader", Action::DeleteKey},
    {Root::LocalMachine, "Software\\CLASSES\\QmInstaller.QuillmapperInstaller.2", Action::DeleteKey},
    {Root::LocalMachine, kGlobalsKey, Action::DeleteKeyUnlessBothEditions},
    {Root::LocalMachine, kGlobalsKey, Action::DeleteInstallValues},
    {Root::LocalMachine, kUninstallKey, Action::DeleteKey},
};

// Deletes the values named in the opened key; a key that is gone is skipped.
void DeleteValues(HKEY root, const char* key, const char* first, const char* second)
{
    TableKey opened;
    if (opened.Open(root, key, kAccess) != ERROR_SUCCESS)
        return;
    registryCalls.deleteValue(opened.Get(), first);
    if (second)
        registryCalls.deleteValue(opened.Get(), second);
}

void RemoveRow(HKEY root, const RemovalRow& row, const char* installDir, bool bothEditions)
{
    char programPath[kCommandSize];
    switch (row.action) {
    case Action::DeleteKey:
        registryCalls.deleteKey(root, row.key);
        break;
    case Action::DeleteTrustValue:
        // A name that would not fit names no value the installation wrote.
        if (FormatBounded(programPath, sizeof(programPath), "%s\\QuillMapper.exe", installDir))
            DeleteValues(root, row.key, programPath, nullptr);
        break;
    case Action::DeleteKeyUnlessBothEditions:
        if (!bothEditions)
            registryCalls.deleteKey(root, row.key);
        break;
    case Action::DeleteInstallValues:
        DeleteValues(root, row.key, kBasicDirValue, kBasicVerValue);
        break;
    }
}

}  // namespace

int Uninstaller::RemoveRegistryEntries(const char* installDir)
{
    const bool bothEditions = proEntryFound && mainEntryFound;
    TableKey root;
    bool rootOpen = false;
    const RemovalRow* previous = nullptr;
    for (const RemovalRow& row : kRows) {
        // Each root is closed before the next one is opened; rows of a root
        // that does not open are skipped.
        if (!previous || previous->root != row.root) {
            rootOpen = root.Open(RootKey(row.root), nullptr, kAccess) == ERROR_SUCCESS;
        }
        previous = &row;
        if (rootOpen)
            RemoveRow(root.Get(), row, installDir, bothEditions);
    }
    return 1;
}
