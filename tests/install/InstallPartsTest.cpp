// The installation's parts called directly in the test's own process: bad
// installation folders, failures inside sub-folders, refused registry calls
// (through the registry table), the probes and the browser fallback.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include "Harness.h"
#include "DirectXProbe.h"
#include "InstallBench.h"
#include "InstallFlow.h"
#include "Prerequisites.h"
#include "ProductInstaller.h"
#include "ProductRegistry.h"
#include "RegistryCalls.h"

using harness::BoxRecorder;
using namespace install_bench;

namespace {

// The summary of the box that closes a failed run: the caption, a bar, then the text, in the form
// BoxRecorder::Summary reports.
const std::string kNotCompleted = "Installation Error | Installation could not be completed";

// ------------------------------------------------------------ registry fakes

// One registry call to refuse: which call, and the key or value name it is
// made with (for closes and opens: the root it concerns).
enum class Call { None, Open, Create, Set, Close };

// The refusal shared by the four fakes below. The tests read refused afterwards and expect exactly
// 1, which shows that the code under test made no further matching call after the first refusal.
struct Refusal {
    Call call = Call::None;
    std::string name;
    // For Call::Open, every open made under this root is refused. For Call::Close, nothing is
    // refused here; the root only tells FakeOpen which handle to remember.
    HKEY root = nullptr;       // Open and Close: the predefined root
    // Overwritten by each successful open under root, so only the latest handle is refused on
    // close.
    HKEY openedRoot = nullptr;  // the handle the open of that root returned
    int refused = 0;
};

// These are globals because the fakes are plain WINAPI function pointers with no context argument,
// so they can only find the refusal and the saved real calls this way.
Refusal refusal;
// Filled by FakeRegistry with the table that was active before the fakes went in; each fake
// forwards to it.
RegistryCalls realCalls;

// Refuses when the parent key is the chosen root. Otherwise it forwards the call, and on success
// under that root it records the returned handle so that FakeClose can refuse closing it later.
LONG WINAPI FakeOpen(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result)
{
    if (refusal.call == Call::Open && key == refusal.root) {
        ++refusal.refused;
        return ERROR_ACCESS_DENIED;
    }
    const LONG status = realCalls.openKey(key, subKey, options, access, result);
    if (status == ERROR_SUCCESS && key == refusal.root)
        refusal.openedRoot = *result;
    return status;
}

LONG WINAPI FakeCreate(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR className, DWORD options, REGSAM access,
                       LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition)
{
    // This is an exact, case-sensitive text match on the sub-key. "Software\\CLASSES\\QuillHeader"
    // only matches a create made with precisely that spelling.
    if (refusal.call == Call::Create && refusal.name == subKey) {
        ++refusal.refused;
        return ERROR_ACCESS_DENIED;
    }
    return realCalls.createKey(key, subKey, reserved, className, options, access, security, result, disposition);
}

LONG WINAPI FakeSet(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size)
{
    // A null name (the key's default value) is never refused, and the null check keeps it out of
    // the string comparison.
    if (refusal.call == Call::Set && name && refusal.name == name) {
        ++refusal.refused;
        return ERROR_ACCESS_DENIED;
    }
    return realCalls.setValue(key, name, reserved, type, data, size);
}

LONG WINAPI FakeClose(HKEY key)
{
    // The real close runs first, so the handle is released even when failure is reported. The
    // registration sees ERROR_ACCESS_DENIED, but the key is still closed.
    const LONG status = realCalls.closeKey(key);
    if (refusal.call == Call::Close && key == refusal.openedRoot) {
        ++refusal.refused;
        return ERROR_ACCESS_DENIED;
    }
    return status;
}

// Routes the registration's registry calls through the fakes for its lifetime.
class FakeRegistry {
public:
    // The order matters. registryCalls is saved into realCalls before being replaced; otherwise
    // the fakes would forward to themselves. The delete calls pass through unchanged.
    explicit FakeRegistry(const Refusal& wanted)
    {
        refusal = wanted;
        realCalls = registryCalls;
        registryCalls = {FakeOpen, FakeCreate, FakeSet, FakeClose, realCalls.deleteKey, realCalls.deleteValue};
    }
    // The real table comes back on scope exit, so callers put the fake in an inner block that ends
    // before any later FakeRegistry is built. A nested one would save the fakes as the real calls.
    ~FakeRegistry() { registryCalls = realCalls; }
};

const char kTrustKey[] = "Software\\Netscape\\Netscape Navigator\\User Trusted External Applications";

// Returns the number of values under the key. It returns 0 when the key cannot be opened, so a
// deleted key and an empty key look the same.
DWORD ValueCount(HKEY root, const char* key)
{
    HKEY opened = nullptr;
    DWORD values = 0;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &opened) == ERROR_SUCCESS) {
        RegQueryInfoKeyA(opened, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr);
        RegCloseKey(opened);
    }
    return values;
}

}  // namespace

// Registering the same folder twice must not add a second trust value. A second folder adds its
// own trust value and leaves the first folder's value in place.
TEST(RegisterProduct, RewritesTheSameEntriesAndTrustsEachProgramPath)
{
    ProductInstaller installer;
    const std::string first = "C:\\Apps\\Quill Mapper";
    EXPECT_EQ(1, installer.RegisterProduct(first.c_str(), kVersion));
    EXPECT_EQ(1, installer.RegisterProduct(first.c_str(), kVersion));
    ExpectRegistryTable(first, kVersion);
    // Still one value after two registrations of the same folder, because the value named after
    // the program path is rewritten, not duplicated.
    EXPECT_EQ(1u, ValueCount(HKEY_CURRENT_USER, kTrustKey));

    const std::string second = "D:\\QM";
    EXPECT_EQ(1, installer.RegisterProduct(second.c_str(), "3.00.006.01"));
    ExpectRegistryTable(second, "3.00.006.01");
    EXPECT_EQ(2u, ValueCount(HKEY_CURRENT_USER, kTrustKey));
    EXPECT_TRUE(harness::RegValueExists(HKEY_CURRENT_USER, kTrustKey, first + "\\QuillMapper.exe"));

    // A null installation folder makes the registration return 0.
    EXPECT_EQ(0, installer.RegisterProduct(nullptr, kVersion));
}

namespace {

// Each case gives the refusal, the return code expected, and which of the four checked values must
// exist afterwards. The flags together trace the order of writes: trust, then DisplayName,
// UninstallString and the settings key.
struct RefusalCase {
    const char* name;
    Refusal refusal;
    int result;
    bool trustWritten;
    bool displayNameWritten;
    bool uninstallStringWritten;
    bool settingsWritten;
};

// root only matters for Call::Open and Call::Close. Set and Create match on name.
Refusal Refuse(Call call, const std::string& name, HKEY root = nullptr)
{
    Refusal r;
    r.call = call;
    r.name = name;
    r.root = root;
    return r;
}

// Read across the rows: the machine root is opened after the trust value is written, and the
// classes-root handle is closed before the trust value is written.
const RefusalCase kRefusals[] = {
    // The first refused call ends the registration with what was written.
    {"UninstallStringSet", Refuse(Call::Set, "UninstallString"), 0, true, true, false, false},
    {"MachineRootOpen", Refuse(Call::Open, "", HKEY_LOCAL_MACHINE), 0, true, false, false, false},
    {"ClassesRootClose", Refuse(Call::Close, "", HKEY_CLASSES_ROOT), 0, false, false, false, false},
    {"SettingsKeyCreate", Refuse(Call::Create, kGlobalsKey), 0, true, true, true, false},
    // Except the machine's header file type: its values are skipped.
    {"MachineHeaderTypeCreate", Refuse(Call::Create, "Software\\CLASSES\\QuillHeader"), 1, true, true, true, true},
};

}  // namespace

TEST(RegisterProduct, StopsAtTheFirstRefusedCall)
{
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.name);
        // Every case starts from deleted keys, so a value left by the previous case cannot pass
        // for one written now. The classes keys are checked to exist again below, which shows that
        // part is rewritten every time.
        for (const char* key : {".fly", "QuillHeader"})
            harness::RegDeleteTree(HKEY_CLASSES_ROOT, key);
        for (const char* key : {kUninstallKey, kGlobalsKey})
            harness::RegDeleteTree(HKEY_LOCAL_MACHINE, key);
        harness::RegDeleteTree(HKEY_CURRENT_USER, kTrustKey);
        int result = -1;
        {
            // The fake lives only for the call, so the checks and the next iteration's
            // FakeRegistry see the real table.
            FakeRegistry fake(c.refusal);
            result = ProductInstaller().RegisterProduct("C:\\P", kVersion);
        }
        EXPECT_EQ(1, refusal.refused);
        EXPECT_EQ(c.result, result);
        // The classes part always comes first.
        EXPECT_TRUE(harness::RegValueExists(HKEY_CLASSES_ROOT, ".fly", ""));
        EXPECT_TRUE(harness::RegValueExists(HKEY_CLASSES_ROOT, "QuillHeader\\Shell\\open\\command", ""));
        EXPECT_EQ(c.trustWritten, harness::RegValueExists(HKEY_CURRENT_USER, kTrustKey, "C:\\P\\QuillMapper.exe"));
        EXPECT_EQ(c.displayNameWritten, harness::RegValueExists(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName"));
        EXPECT_EQ(c.uninstallStringWritten,
                  harness::RegValueExists(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString"));
        EXPECT_EQ(c.settingsWritten, harness::RegValueExists(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicVer"));
    }
}

TEST(RegisterProduct, WithoutProductVersionFailsAtItsValue)
{
    // A null version fails at BasicVer after BasicDir is already written, so the settings values
    // are written directory first.
    EXPECT_EQ(0, ProductInstaller().RegisterProduct("C:\\P", nullptr));
    EXPECT_TRUE(harness::RegValueExists(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicDir"));
    EXPECT_FALSE(harness::RegValueExists(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicVer"));
}

TEST(RunInstall, RefusedRegistryWriteReportsIncompleteInstallation)
{
    CaptureBrowser();
    const std::string work = MakeWorkFolder();
    const std::string dir = harness::TempFolder() + "\\Vendor\\Product";
    ASSERT_TRUE(SetCurrentDirectoryA(work.c_str()));
    // The working folder is made current before the run, as for the setup program started by the
    // launcher.
    const InstallRun run = {nullptr, dir.c_str(), kVersion, kServerHost, 0, 0, 0, nullptr};
    BoxRecorder boxes(true);
    {
        FakeRegistry fake(Refuse(Call::Set, "UninstallString"));
        // The registration failure ends the run with 22, while the deployment failures in the run
        // tests end with 21.
        EXPECT_EQ(22, RunInstall(run)) << "registration failed";
    }
    EXPECT_EQ(std::vector<std::string>{kNotCompleted}, boxes.Summary());
    MSG quit;
    // The run posts WM_QUIT on the calling thread. PM_REMOVE takes it off the queue here, so it is
    // also gone before later tests on this thread.
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // Files and shortcuts came before the registry; its settings key did not.
    EXPECT_TRUE(harness::FileExists(dir + "\\Setup.exe"));
    EXPECT_EQ(dir + "\\QuillMapper.exe", ReadShortcut(DesktopLink()).target);
    EXPECT_TRUE(harness::RegValueExists(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName"));
    EXPECT_FALSE(harness::RegKeyExists(HKEY_LOCAL_MACHINE, kGlobalsKey));
    // No page is opened after a failed registration.
    EXPECT_TRUE(RecordedCommandLines().empty());
}

// ------------------------------------------------------------ file deployment

TEST(DeployFiles, RefusesInstallationFoldersItCannotCreate)
{
    struct Case {
        const char* installDir;
        std::vector<std::string> boxes;
    };
    // "C:\\" plus 257 characters makes 260 characters. With the terminating null that needs 261,
    // one over MAX_PATH, hence ERROR_FILENAME_EXCED_RANGE.
    const std::string tooLong = "C:\\" + std::string(257, 'x');
    const Case cases[] = {
        {nullptr, {}},
        {"QuillMapper", {"Directory Creation Error | " + SystemText(ERROR_INVALID_NAME)}},
        // Only the parent is created, not a missing grandparent.
        {"C:\\NoSuchVendorRoot\\Corvane\\QuillMapper", {"Directory Creation Error | " + SystemText(ERROR_PATH_NOT_FOUND)}},
        {tooLong.c_str(), {"Directory Creation Error | " + SystemText(ERROR_FILENAME_EXCED_RANGE)}},
    };
    const std::string work = MakeWorkFolder();
    ASSERT_TRUE(SetCurrentDirectoryA(work.c_str()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installDir ? c.installDir : "(null)");
        BoxRecorder boxes(true);
        EXPECT_EQ(0, ProductInstaller().DeployFiles(1, c.installDir));
        EXPECT_EQ(c.boxes, boxes.Summary());
    }
    EXPECT_FALSE(harness::FolderExists(work + "\\QuillMapper"));
    EXPECT_FALSE(harness::FolderExists("C:\\NoSuchVendorRoot"));
}

TEST(CopyFolderTree, FailureInOneSubFolderIsNotHiddenByLaterOnes)
{
    // Source: "a\inner.txt", "b\later.txt", "top.txt". The target has a file
    // where folder "a" belongs, so "a" cannot be created and its file fails.
    const std::string source = "C:\\src";
    const std::string target = "C:\\dst";
    ASSERT_TRUE(harness::MakeFolders(source + "\\a"));
    ASSERT_TRUE(harness::MakeFolders(source + "\\b"));
    ASSERT_TRUE(harness::MakeFolders(target));
    ASSERT_TRUE(harness::WriteFileBytes(source + "\\a\\inner.txt", "inner"));
    ASSERT_TRUE(harness::WriteFileBytes(source + "\\b\\later.txt", "later"));
    ASSERT_TRUE(harness::WriteFileBytes(source + "\\top.txt", "top"));
    // A plain file named "a" in the target blocks the folder of that name. Copying "a\\inner.txt"
    // then fails with path-not-found, while "b" and "top.txt" still copy.
    ASSERT_TRUE(harness::WriteFileBytes(target + "\\a", "in the way"));
    BoxRecorder boxes(true);
    // The result stays 0 although later entries succeed, so one failed sub-folder is not
    // overwritten by later successes.
    EXPECT_EQ(0, ProductInstaller().CopyFolderTree(source.c_str(), target.c_str()));

    EXPECT_EQ(std::vector<std::string>{"File \"inner.txt\" Copy Error | " + SystemText(ERROR_PATH_NOT_FOUND)},
              boxes.Summary());
    // The walk went on after the failed sub-folder.
    EXPECT_EQ("later", harness::ReadFileBytes(target + "\\b\\later.txt"));
    EXPECT_EQ("top", harness::ReadFileBytes(target + "\\top.txt"));
}

TEST(CopyFolderTree, NameTooLongForTheCaptionStillReportsTheFailure)
{
    const std::string source = "C:\\s";
    const std::string name = std::string(245, 'n');
    ASSERT_TRUE(harness::MakeFolders(source));
    ASSERT_TRUE(harness::WriteFileBytes(source + "\\" + name, "long"));
    BoxRecorder boxes(true);
    // The caption expected for the 245-character name has no quoted file name, only the generic
    // one. The missing target folder supplies the path-not-found error.
    EXPECT_EQ(0, ProductInstaller().CopyFolderTree(source.c_str(), "C:\\missing"));
    EXPECT_EQ(std::vector<std::string>{"File Copy Error | " + SystemText(ERROR_PATH_NOT_FOUND)}, boxes.Summary());
}

// ------------------------------------------------------------ probes

TEST(ProbeDirectX, FiveWithWineDirectDraw)
{
    EXPECT_EQ(5, ProbeDirectX());
}

TEST(ProbeDirectX, ZeroWithoutDirectDraw)
{
    // An empty Wine DLL override disables ddraw, so the probe finds no DirectDraw at all.
    ASSERT_TRUE(harness::SetDllOverride("ddraw", ""));
    EXPECT_EQ(0, ProbeDirectX());
}

namespace {

void InstallOlderDirectDraw()
{
    // The fixture library replaces ddraw in the system folder, and the "n" override makes Wine
    // load that native copy instead of its built-in one.
    ASSERT_TRUE(harness::CopyFileTo(harness::FixturePath("OlderDirectDraw.dll"), harness::SystemFolder() + "\\ddraw.dll"));
    ASSERT_TRUE(harness::SetDllOverride("ddraw", "n"));
}

std::string FixtureReport()
{
    // The report file the fixture library writes. The tests expect "alive=0 freed=1" after each
    // probe.
    return harness::ReadFileBytes(harness::TempFolder() + "\\ddraw-fixture.txt");
}

}  // namespace

TEST(ProbeDirectX, ThreeWhenSurfacesAnswerOnlySurface2)
{
    InstallOlderDirectDraw();
    EXPECT_EQ(3, ProbeDirectX());
    EXPECT_EQ("alive=0 freed=1", FixtureReport());
}

TEST(ProbeDirectX, ZeroWhenSurfacesAnswerNeither)
{
    InstallOlderDirectDraw();
    // The probe runs in this process, so the variable set here reaches the fixture library loaded
    // into it, and its surfaces then refuse Surface2 too.
    ASSERT_TRUE(SetEnvironmentVariableA("QM_FAKE_DDRAW_NO_SURFACE2", "1"));
    EXPECT_EQ(0, ProbeDirectX());
    EXPECT_EQ("alive=0 freed=1", FixtureReport());
}

TEST(ProbeBrowser, EitherClassCountsAndComIsBalanced)
{
    struct Step {
        const char* deleteClass;
        int expected;
    };
    // The deletions accumulate across steps. The steps run with both classes present, then only
    // the newer class, then none, and the probe answers 1 while either class remains.
    const Step steps[] = {
        {nullptr, 1},
        {"CLSID\\{EAB22AC3-30C1-11CF-A7EB-0000C05BAE0B}", 1},  // only the newer class left
        {"CLSID\\{8856F961-340A-11D0-A96B-00C04FD705A2}", 0},  // none left
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.deleteClass ? step.deleteClass : "both classes");
        if (step.deleteClass) {
            harness::RegDeleteTree(HKEY_CLASSES_ROOT, step.deleteClass);
            ASSERT_FALSE(harness::RegKeyExists(HKEY_CLASSES_ROOT, step.deleteClass));
        }
        EXPECT_EQ(step.expected, ProbeBrowser());
        // S_OK: the probe left COM uninitialised on this thread, as it found it.
        EXPECT_EQ(S_OK, CoInitialize(nullptr));
        CoUninitialize();
    }
}

// ------------------------------------------------------------ browser fallback

TEST(OpenUrl, FallsBackToTheHtmBrowserWithoutItsOptions)
{
    // Without an "http" class the shell cannot open an address.
    harness::RegDeleteTree(HKEY_CLASSES_ROOT, "http");
    ASSERT_FALSE(harness::RegKeyExists(HKEY_CLASSES_ROOT, "http"));
    const std::string recorder = harness::FixturePath("UrlRecorder.exe");
    // The same recorder path with its extension in capitals. It must still be recognised, while
    // the mixed-case ".Exe" in the last case is not, and nothing starts.
    const std::string upperCase = recorder.substr(0, recorder.size() - 4) + ".EXE";
    const std::string address = "http://127.0.0.1/quillmapperlinks.asp?linkID=download_ie";
    struct Case {
        std::string openCommand;  // empty: ".htm" has no association
        std::string expected;     // empty: nothing started
    };
    // In each started case the expected command holds only the browser path and the address, each
    // quoted. The association's options, such as -nohome or -url, and its %1 are dropped.
    const Case cases[] = {
        {"", ""},
        {"\"" + recorder + "\" -nohome -new-window \"%1\"", "\"" + recorder + "\" \"" + address + "\""},
        {recorder + " -url %1", "\"" + recorder + "\" \"" + address + "\""},
        {"\"" + upperCase + "\" /x %1", "\"" + upperCase + "\" \"" + address + "\""},
        {"\"" + recorder.substr(0, recorder.size() - 4) + ".Exe\" %1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.openCommand);
        ForgetRecordedCommandLines();
        if (!c.openCommand.empty()) {
            // The association is rewritten for each case that has one. The empty first case runs
            // before any is written.
            ASSERT_TRUE(harness::RegWriteString(HKEY_CLASSES_ROOT, ".htm", "", "QmTest.Page"));
            ASSERT_TRUE(harness::RegWriteString(HKEY_CLASSES_ROOT, "QmTest.Page\\shell\\open\\command", "",
                                              c.openCommand));
        }
        // OpenUrl returns 1 when it started a browser and 0 when it found none to start.
        EXPECT_EQ(c.expected.empty() ? 0 : 1, OpenUrl(address.c_str()));
        if (!c.expected.empty()) {
            // The recorder is a separate process, so its command line arrives after OpenUrl
            // returns; the wait is bounded.
            ASSERT_TRUE(WaitForRecordedCommandLines(1));
            EXPECT_EQ(std::vector<std::string>{c.expected}, RecordedCommandLines());
        } else {
            EXPECT_TRUE(RecordedCommandLines().empty());
        }
    }
}

TEST(OpenUrl, UnquotedBrowserPathWithBlanksStartsThatBrowser)
{
    // A program planted where the first word of the path leads.
    ASSERT_TRUE(harness::CopyFileTo(harness::FixturePath("PlantedProgram.exe"), "C:\\Program.exe"));
    const std::string browser = "C:\\Program Files\\Web Browser\\browse.exe";
    ASSERT_TRUE(harness::MakeFolders("C:\\Program Files\\Web Browser"));
    ASSERT_TRUE(harness::CopyFileTo(harness::FixturePath("UrlRecorder.exe"), browser));
    harness::RegDeleteTree(HKEY_CLASSES_ROOT, "http");
    ASSERT_TRUE(harness::RegWriteString(HKEY_CLASSES_ROOT, ".htm", "", "QmTest.Page"));
    ASSERT_TRUE(harness::RegWriteString(HKEY_CLASSES_ROOT, "QmTest.Page\\shell\\open\\command", "", browser + " %1"));
    const std::string address = "http://127.0.0.1/quillmapperlinks.asp?linkID=download_ie";
    ForgetRecordedCommandLines();

    EXPECT_EQ(1, OpenUrl(address.c_str()));
    ASSERT_TRUE(WaitForRecordedCommandLines(1));
    EXPECT_EQ(std::vector<std::string>{"\"" + browser + "\" \"" + address + "\""}, RecordedCommandLines());
    // The planted program's report file must not exist. If it does, its contents are printed with
    // the failure.
    EXPECT_FALSE(harness::FileExists("C:\\planted-runs.txt")) << harness::ReadFileBytes("C:\\planted-runs.txt");
}
