// The uninstall's registry removal observed call by call through the registry
// table: on Wine HKCR is HKLM "Software\Classes", so the registry left behind
// cannot tell a classes row from the machine row of the same key; the calls
// can. Nothing here touches the prefix's registry.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ProductRegistry.h"
#include "RegistryCalls.h"
#include "Uninstaller.h"

namespace {

const char kInstallDir[] = "C:\\Apps\\Quill Maps";
const char kTrustKey[] = "Software\\Netscape\\Netscape Navigator\\User Trusted External Applications";

// What the fakes saw, one line per call, keys named from their root down.
struct Recording {
    std::vector<std::string> calls;
    std::map<HKEY, std::string> names;  // keys the fake open handed out
    HKEY refusedRoot = nullptr;         // a root whose open is refused
    std::uintptr_t nextKey = 0x4000;
};
Recording recording;

std::string Name(HKEY key)
{
    if (key == HKEY_CLASSES_ROOT)
        return "HKCR";
    if (key == HKEY_CURRENT_USER)
        return "HKCU";
    if (key == HKEY_LOCAL_MACHINE)
        return "HKLM";
    const auto found = recording.names.find(key);
    return found == recording.names.end() ? "(a key never opened)" : found->second;
}

LONG WINAPI RecordOpen(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    const std::string name = subKey ? Name(key) + "\\" + subKey : Name(key);
    recording.calls.push_back("open " + name + (access == (KEY_READ | KEY_WRITE) ? "" : " (other access)"));
    if (key == recording.refusedRoot)
        return ERROR_ACCESS_DENIED;
    *result = reinterpret_cast<HKEY>(recording.nextKey++);
    recording.names[*result] = name;
    return ERROR_SUCCESS;
}

LONG WINAPI RecordCreate(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY,
                         LPDWORD)
{
    recording.calls.push_back("create " + Name(key) + "\\" + subKey);
    return ERROR_ACCESS_DENIED;
}

LONG WINAPI RecordSet(HKEY key, LPCSTR name, DWORD, DWORD, const BYTE*, DWORD)
{
    recording.calls.push_back("set " + Name(key) + " : " + (name ? name : "(default)"));
    return ERROR_ACCESS_DENIED;
}

LONG WINAPI RecordClose(HKEY key)
{
    recording.calls.push_back("close " + Name(key));
    return ERROR_SUCCESS;
}

LONG WINAPI RecordDeleteKey(HKEY key, LPCSTR subKey)
{
    recording.calls.push_back("delete key " + Name(key) + "\\" + subKey);
    return ERROR_SUCCESS;
}

LONG WINAPI RecordDeleteValue(HKEY key, LPCSTR name)
{
    recording.calls.push_back("delete value " + Name(key) + " : " + (name ? name : "(default)"));
    return ERROR_SUCCESS;
}

// Routes the registry table to the recorders for its lifetime.
class RecordedRegistry {
public:
    explicit RecordedRegistry(HKEY refusedRoot) : real_(registryCalls)
    {
        recording = Recording();
        recording.refusedRoot = refusedRoot;
        registryCalls = {RecordOpen, RecordCreate, RecordSet, RecordClose, RecordDeleteKey, RecordDeleteValue};
    }
    ~RecordedRegistry() { registryCalls = real_; }
    RecordedRegistry(const RecordedRegistry&) = delete;
    RecordedRegistry& operator=(const RecordedRegistry&) = delete;

private:
    RegistryCalls real_;
};

using Lines = std::vector<std::string>;

Lines operator+(Lines first, const Lines& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The classes root's rows, children before parents.
const Lines kClassesRows = {
    "open HKCR",
    "delete key HKCR\\.fly",
    "delete key HKCR\\.qmh",
    "delete key HKCR\\MIME\\Database\\Content Type\\application/fly",
    "delete key HKCR\\MIME\\Database\\Content Type\\application/qmh",
    "delete key HKCR\\QmInstaller.QuillmapperInstaller\\CurVer",
    "delete key HKCR\\QmInstaller.QuillmapperInstaller\\CLSID",
    "delete key HKCR\\QmInstaller.QuillmapperInstaller.2\\CLSID",
    "delete key HKCR\\QmInstaller.QuillmapperInstaller.2",
    "delete key HKCR\\QuillHeader\\Shell\\open\\command",
    "delete key HKCR\\QuillHeader\\Shell\\open",
    "delete key HKCR\\QuillHeader\\Shell",
    "close HKCR",
};

// The browser's trust entry for the installation's program.
const Lines kUserRows = {
    "open HKCU",
    std::string("open HKCU\\") + kTrustKey,
    std::string("delete value HKCU\\") + kTrustKey + " : " + kInstallDir + "\\QuillMapper.exe",
    std::string("close HKCU\\") + kTrustKey,
    "close HKCU",
};

Lines MachineRows(bool bothEditions)
{
    Lines rows = {
        "open HKLM",
        "delete key HKLM\\Software\\CLASSES\\.fly",
        "delete key HKLM\\Software\\CLASSES\\.qmh",
        "delete key HKLM\\Software\\CLASSES\\QuillHeader\\Shell\\open\\command",
        "delete key HKLM\\Software\\CLASSES\\QuillHeader\\Shell\\open",
        "delete key HKLM\\Software\\CLASSES\\QuillHeader\\Shell",
        "delete key HKLM\\Software\\CLASSES\\QuillHeader",
        "delete key HKLM\\Software\\CLASSES\\QmInstaller.QuillmapperInstaller.2",
    };
    // The settings key is shared while the other edition is installed too.
    if (!bothEditions)
        rows.push_back(std::string("delete key HKLM\\") + kGlobalsKey);
    return rows + Lines{
                      std::string("open HKLM\\") + kGlobalsKey,
                      std::string("delete value HKLM\\") + kGlobalsKey + " : BasicDir",
                      std::string("delete value HKLM\\") + kGlobalsKey + " : BasicVer",
                      std::string("close HKLM\\") + kGlobalsKey,
                      std::string("delete key HKLM\\") + kUninstallKey,
                      "close HKLM",
                  };
}

struct RemovalCase {
    const char* name;
    int mainEntryFound;
    int proEntryFound;
    HKEY refusedRoot;
    Lines calls;
};

}  // namespace

TEST(UninstallRegistry, EveryRowIsRemovedInOrderUnderItsOwnRoot)
{
    const RemovalCase cases[] = {
        {"neither edition found", 0, 0, nullptr, kClassesRows + kUserRows + MachineRows(false)},
        {"this edition only", 1, 0, nullptr, kClassesRows + kUserRows + MachineRows(false)},
        {"the other edition only", 0, 1, nullptr, kClassesRows + kUserRows + MachineRows(false)},
        {"both editions", 1, 1, nullptr, kClassesRows + kUserRows + MachineRows(true)},
        // A root that does not open is skipped with its rows; the others go on.
        {"classes root refused", 0, 0, HKEY_CLASSES_ROOT, Lines{"open HKCR"} + kUserRows + MachineRows(false)},
        {"user root refused", 0, 0, HKEY_CURRENT_USER, kClassesRows + Lines{"open HKCU"} + MachineRows(false)},
        {"machine root refused", 1, 1, HKEY_LOCAL_MACHINE, kClassesRows + kUserRows + Lines{"open HKLM"}},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Uninstaller uninstaller;
        uninstaller.mainEntryFound = c.mainEntryFound;
        uninstaller.proEntryFound = c.proEntryFound;
        int result = 0;
        {
            RecordedRegistry recorded(c.refusedRoot);
            result = uninstaller.RemoveRegistryEntries(kInstallDir);
        }
        EXPECT_EQ(1, result);
        EXPECT_EQ(c.calls, recording.calls);
    }
}

// The trust entry is named after the program's path; a path that does not
// fit names no value the installation could have written, and no other
// value is deleted in its place.
TEST(UninstallRegistry, TrustEntryOfAPathTooLongIsLeftAlone)
{
    const std::string longDir = "C:\\" + std::string(4000, 'q');
    Uninstaller uninstaller;
    {
        RecordedRegistry recorded(nullptr);
        EXPECT_EQ(1, uninstaller.RemoveRegistryEntries(longDir.c_str()));
    }
    const Lines expected = kClassesRows + Lines{"open HKCU", "close HKCU"} + MachineRows(false);
    EXPECT_EQ(expected, recording.calls);
}
