// The registry entries of an installation, written row by row from one table
// in a fixed order: file types and ProgIDs under HKCR, the browser trust entry
// under HKCU (not as LocalSystem, whose profile no user sees), then the file
// types again, the uninstall entry and the settings key under HKLM.
#include "Bounded.h"
#include "InstalledSize.h"
#include "LocalSystem.h"
#include "Log.h"
#include "ProductInstaller.h"
#include "ProductRegistry.h"
#include "Registry.h"
#include "RegistryCalls.h"
#include "SetupSizes.h"

namespace {

constexpr REGSAM kAccess = KEY_READ | KEY_WRITE;

// What a value name or value data of the table is.
enum class Text : unsigned char {
    None,              // no further value in the row
    Literal,           // the text given with it
    Default,           // (name only) the key's default value
    OpenCommand,       // "DIR\QuillMapper.exe" "%1"
    ProgramPath,       // DIR\QuillMapper.exe
    UninstallCommand,  // "DIR\Setup.exe" [OP]/U
    QuietUninstall,    // the uninstall command + " [SW]{SILENT}{QUIET}"
    DisplayIcon,       // DIR\QuillMapper.exe,0
    InstallDir,        // DIR
    Version,           // the product version
    OpenIsSafeFlags,   // REG_BINARY 00 00 01 00
    OpenVerbFlags,     // REG_BINARY 01 00 00 00
    SizeKb,            // REG_DWORD: the installed files' size in KB
    One,               // REG_DWORD 1
};

struct Part {
    Text kind;
    const char* literal;
};
struct ValueEntry {
    Part name;
    Part data;
};

using Root = RegistryRoot;

struct KeyEntry {
    Root root;
    const char* key;
    bool optional;  // a key that cannot be created only loses its values
    ValueEntry values[5];
};

constexpr Part L(const char* text) { return {Text::Literal, text}; }
constexpr Part T(Text kind) { return {kind, nullptr}; }
constexpr Part kDefault = {Text::Default, nullptr};

constexpr char kProgId[] = "QmInstaller.QuillmapperInstaller";
constexpr char kClassName[] = "QuillMapperInstaller Class";
constexpr char kInstallerClsid[] = "{06DD38D3-D187-11CF-A80D-00C04FD74AD8}";

constexpr KeyEntry kTable[] = {
    {Root::Classes, ".fly", false, {{kDefault, L("QuillHeader")}, {L("Content Type"), L("application/fly")}}},
    {Root::Classes, ".qmh", false, {{kDefault, L("QuillHeader")}, {L("Content Type"), L("application/qmh")}}},
    {Root::Classes, "MIME\\Database\\Content Type\\application/fly", false, {{L("Extension"), L(".fly")}}},
    {Root::Classes, "MIME\\Database\\Content Type\\application/qmh", false, {{L("Extension"), L(".qmh")}}},
    {Root::Classes, kProgId, false, {{kDefault, L(kClassName)}}},
    {Root::Classes, "QmInstaller.QuillmapperInstaller\\CLSID", false, {{kDefault, L(kInstallerClsid)}}},
    {Root::Classes, "QmInstaller.QuillmapperInstaller\\CurVer", false,
     {{kDefault, L("QmInstaller.QuillMapperInstaller.2")}}},
    {Root::Classes, "QmInstaller.QuillmapperInstaller.2", false, {{kDefault, L(kClassName)}}},
    {Root::Classes, "QmInstaller.QuillmapperInstaller.2\\CLSID", false, {{kDefault, L(kInstallerClsid)}}},
    {Root::Classes, kHeaderFileType, false,
     {{kDefault, L("QuillMapper Header")}, {L("EditFlags"), T(Text::OpenIsSafeFlags)}}},
    {Root::Classes, "QuillHeader\\Shell\\open", false, {{L("EditFlags"), T(Text::OpenVerbFlags)}}},
    {Root::Classes, "QuillHeader\\Shell\\open\\command", false, {{kDefault, T(Text::OpenCommand)}}},
    {Root::CurrentUser, kTrustedApplicationsKey, false, {{T(Text::ProgramPath), L("Yes")}}},
    {Root::LocalMachine, "Software\\CLASSES\\.fly", false,
     {{kDefault, L("QuillHeader")}, {L("Content Type"), L("application/fly")}}},
    {Root::LocalMachine, "Software\\CLASSES\\.qmh", false,
     {{kDefault, L("QuillHeader")}, {L("Content Type"), L("application/qmh")}}},
    {Root::LocalMachine, "Software\\CLASSES\\QuillHeader", true,
     {{kDefault, L("QuillMapper Header")}, {L("EditFlags"), T(Text::OpenIsSafeFlags)}}},
    {Root::LocalMachine, "Software\\CLASSES\\QuillHeader\\Shell\\open\\command", false,
     {{kDefault, T(Text::OpenCommand)}}},
    {Root::LocalMachine, kUninstallKey, false,
     {{L(kDisplayNameValue), L(kProductName)}, {L(kUninstallStringValue), T(Text::UninstallCommand)}}},
    {Root::LocalMachine, kGlobalsKey, false,
     {{L(kBasicDirValue), T(Text::InstallDir)}, {L(kBasicVerValue), T(Text::Version)}}},
    // What "Apps & features", inventory tools and package managers read.
    {Root::LocalMachine, kUninstallKey, false,
     {{L(kQuietUninstallStringValue), T(Text::QuietUninstall)},
      {L(kDisplayVersionValue), T(Text::Version)},
      {L(kPublisherValue), L(kPublisherName)},
      {L(kDisplayIconValue), T(Text::DisplayIcon)},
      {L(kInstallLocationValue), T(Text::InstallDir)}}},
    {Root::LocalMachine, kUninstallKey, false,
     {{L(kEstimatedSizeValue), T(Text::SizeKb)}, {L(kNoModifyValue), T(Text::One)}, {L(kNoRepairValue), T(Text::One)}}},
};

const BYTE kOpenIsSafeBytes[4] = {0x00, 0x00, 0x01, 0x00};  // FTA_OpenIsSafe
const BYTE kOpenVerbBytes[4] = {0x01, 0x00, 0x00, 0x00};

// The texts and numbers of one installation that the table refers to.
struct InstallTexts {
    const char* installDir;
    const char* version;
    char openCommand[kCommandSize];
    char programPath[kCommandSize];
    char displayIcon[kCommandSize];
    char uninstallCommand[kCommandSize];
    char quietUninstall[kCommandSize];
    DWORD sizeKb;
};

bool ComposeTexts(const char* installDir, const char* version, InstallTexts& texts)
{
    texts.installDir = installDir;
    texts.version = version;
    texts.sizeKb = InstalledSizeKb(installDir);
    return FormatBounded(texts.openCommand, sizeof(texts.openCommand), "\"%s\\QuillMapper.exe\" \"%%1\"",
                         installDir) &&
           FormatBounded(texts.programPath, sizeof(texts.programPath), "%s\\QuillMapper.exe", installDir) &&
           FormatBounded(texts.displayIcon, sizeof(texts.displayIcon), "%s,0", texts.programPath) &&
           FormatBounded(texts.uninstallCommand, sizeof(texts.uninstallCommand), "\"%s\\Setup.exe\" [OP]/U",
                         installDir) &&
           FormatBounded(texts.quietUninstall, sizeof(texts.quietUninstall), "%s%s", texts.uninstallCommand,
                         kQuietUninstallSwitches);
}

// The text a part stands for; null for the default value's name and for a
// text the run does not have (no product version).
const char* Resolve(const Part& part, const InstallTexts& texts)
{
    switch (part.kind) {
    case Text::Literal:
        return part.literal;
    case Text::OpenCommand:
        return texts.openCommand;
    case Text::ProgramPath:
        return texts.programPath;
    case Text::UninstallCommand:
        return texts.uninstallCommand;
    case Text::QuietUninstall:
        return texts.quietUninstall;
    case Text::DisplayIcon:
        return texts.displayIcon;
    case Text::InstallDir:
        return texts.installDir;
    case Text::Version:
        return texts.version;
    default:
        return nullptr;
    }
}

// Sets one value of the table on key; false when it could not be written.
bool SetValue(HKEY key, const ValueEntry& value, const InstallTexts& texts)
{
    const char* name = Resolve(value.name, texts);
    if (value.data.kind == Text::OpenIsSafeFlags || value.data.kind == Text::OpenVerbFlags) {
        const BYTE* bytes = value.data.kind == Text::OpenIsSafeFlags ? kOpenIsSafeBytes : kOpenVerbBytes;
        return registryCalls.setValue(key, name, 0, REG_BINARY, bytes, 4) == ERROR_SUCCESS;
    }
    if (value.data.kind == Text::SizeKb || value.data.kind == Text::One) {
        const DWORD number = value.data.kind == Text::SizeKb ? texts.sizeKb : 1;
        return registryCalls.setValue(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                                      sizeof(number)) == ERROR_SUCCESS;
    }
    const char* data = Resolve(value.data, texts);
    if (!data)
        return false;
    // Text values are stored with their terminating zero.
    return registryCalls.setValue(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                                  static_cast<DWORD>(lstrlenA(data) + 1)) == ERROR_SUCCESS;
}

// Creates the row's key, sets its values in order and closes it. What fails
// goes to the log.
bool WriteRow(HKEY root, const KeyEntry& row, const InstallTexts& texts)
{
    TableKey key;
    const LONG created = key.Create(root, row.key, kAccess);
    if (created != ERROR_SUCCESS) {
        LogSystemError(row.key, static_cast<DWORD>(created));
        return row.optional;
    }
    for (const ValueEntry& value : row.values) {
        if (value.name.kind != Text::None && !SetValue(key.Get(), value, texts)) {
            const char* name = Resolve(value.name, texts);
            LogFormat("registry value not written: %s, %s", row.key, name ? name : "(default)");
            return false;
        }
    }
    if (key.Close())
        return true;
    LogFormat("registry key not closed: %s", row.key);
    return false;
}

}  // namespace

int ProductInstaller::RegisterProduct(const char* installDir, const char* productVersion)
{
    InstallTexts texts;
    if (!installDir || !ComposeTexts(installDir, productVersion, texts))
        return 0;
    TableKey root;
    const KeyEntry* previous = nullptr;
    const bool localSystem = RunsAsLocalSystem();
    if (localSystem)
        LogText("running as LocalSystem: no values under HKEY_CURRENT_USER");
    for (const KeyEntry& row : kTable) {
        if (localSystem && row.root == Root::CurrentUser)
            continue;
        if (!previous || previous->root != row.root) {
            if (previous && !root.Close())
                return 0;
            if (root.Open(RootKey(row.root), nullptr, kAccess) != ERROR_SUCCESS)
                return 0;
        }
        previous = &row;
        if (!WriteRow(root.Get(), row, texts))
            return 0;
    }
    return root.Close() ? 1 : 0;
}
