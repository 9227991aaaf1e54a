// The uninstall run for real after a real installation: the uninstall entry's
// command starts the first stage from the installation folder, which hands
// over to its copy in the temporary folder; the test waits for both to end
// and checks the registry, shortcuts, folders, messages and the COM server.
#include <gtest/gtest.h>
#include <shlobj.h>

#include "Harness.h"
#include "InstallBench.h"
#include "ProductRegistry.h"

using harness::BoxRecorder;
using namespace install_bench;

namespace {

const char kTrustKey[] = "Software\\Netscape\\Netscape Navigator\\User Trusted External Applications";
const char kComServer[] = "CLSID\\{18D9C485-7EEC-4395-95DA-DC3875B10E81}\\InprocServer32";
const char kProgId[] = "QmInstaller.QuillmapperInstaller";

const std::string kComplete = "QuillMapper 3.0 Uninstall | Uninstall Complete";
const std::string kUnable = "Uninstall Error | Unable To Uninstall";

// Installs the product silently from a working folder, as the package
// launcher runs the setup program; returns the installation folder.
std::string Install()
{
    CaptureBrowser();
    const std::string work = MakeWorkFolder();
    const auto run = harness::RunProcess("\"" + work + "\\Setup.exe\" [SW]{SILENT}", work, 60000);
    EXPECT_TRUE(run.finished);
    const std::string dir = InstallFolder();
    EXPECT_TRUE(harness::FileExists(dir + "\\Setup.exe"));
    return dir;
}

bool SetupProcessesEnded()
{
    return harness::WaitUntil([] { return !harness::ProcessRunning("Setup.exe"); }, 30000);
}

// Runs the uninstall entry's command, with " [SW]{SILENT}" appended as the
// package launcher does when silent, and waits until the second stage ended;
// the command ends with exitCode.
void RunUninstallEntry(bool silent, DWORD exitCode = 0)
{
    std::string command;
    ASSERT_TRUE(harness::RegReadString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString", &command));
    const auto run = harness::RunProcess(command + (silent ? " [SW]{SILENT}" : ""), "C:\\", 30000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(exitCode, run.exitCode);
    ASSERT_TRUE(SetupProcessesEnded());
}

// Registers the probe COM server from a folder of its own under the class id
// the uninstall unregisters; the probe records whether watchedFolder still
// existed when it was unregistered. Returns the path of its record.
std::string RegisterProbeServer(const std::string& watchedFolder)
{
    const std::string folder = "C:\\ComServer";
    EXPECT_TRUE(harness::MakeFolders(folder));
    EXPECT_TRUE(harness::CopyFileTo(harness::FixturePath("ComServerProbe.dll"), folder + "\\ComServerProbe.dll"));
    EXPECT_TRUE(harness::RegWriteString(HKEY_CLASSES_ROOT, kComServer, "", folder + "\\ComServerProbe.dll"));
    // Handed on through the setup program's stages to regsvr32.
    SetEnvironmentVariableA("QM_PROBE_FOLDER", watchedFolder.c_str());
    return folder + "\\probe.txt";
}

void ExpectInstallationKeysGone()
{
    const struct {
        HKEY root;
        const char* key;
    } gone[] = {
        {HKEY_CLASSES_ROOT, ".fly"},
        {HKEY_CLASSES_ROOT, ".qmh"},
        {HKEY_CLASSES_ROOT, "MIME\\Database\\Content Type\\application/fly"},
        {HKEY_CLASSES_ROOT, "MIME\\Database\\Content Type\\application/qmh"},
        {HKEY_CLASSES_ROOT, "QmInstaller.QuillmapperInstaller\\CLSID"},
        {HKEY_CLASSES_ROOT, "QmInstaller.QuillmapperInstaller\\CurVer"},
        {HKEY_CLASSES_ROOT, "QmInstaller.QuillmapperInstaller.2"},
        // HKCR is HKLM "Software\Classes" on Wine, so the HKLM row removes it.
        {HKEY_CLASSES_ROOT, "QuillHeader"},
        {HKEY_LOCAL_MACHINE, "Software\\CLASSES\\.fly"},
        {HKEY_LOCAL_MACHINE, "Software\\CLASSES\\.qmh"},
        {HKEY_LOCAL_MACHINE, "Software\\CLASSES\\QuillHeader"},
        {HKEY_LOCAL_MACHINE, kUninstallKey},
    };
    for (const auto& key : gone)
        EXPECT_FALSE(harness::RegKeyExists(key.root, key.key)) << key.key;
    // The version-independent ProgID keeps its own key and value.
    std::string progId;
    EXPECT_TRUE(harness::RegReadString(HKEY_CLASSES_ROOT, kProgId, "", &progId));
    EXPECT_EQ("QuillMapperInstaller Class", progId);
}

void ExpectShortcutsGone()
{
    EXPECT_FALSE(harness::FileExists(DesktopLink()));
    EXPECT_FALSE(harness::FileExists(ProgramsMenuLink()));
    EXPECT_FALSE(harness::FolderExists(harness::SpecialFolder(CSIDL_PROGRAMS) + "\\Corvane"));
}

struct ScenarioCase {
    const char* name;
    bool silent;
    bool proEdition;          // the other edition's uninstall entry is present
    bool desktopLinkRemoved;  // by the user, before the uninstall
};

void PrintTo(const ScenarioCase& c, std::ostream* out)
{
    *out << c.name;
}

class UninstallScenario : public ::testing::TestWithParam<ScenarioCase> {};

}  // namespace

TEST_P(UninstallScenario, RemovesWhatTheInstallationWrote)
{
    const ScenarioCase& c = GetParam();
    const std::string dir = Install();
    // What the application leaves in the settings key, and the other edition.
    ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kGlobalsKey, "New QMH Name", "C:\\maps\\a.qmh"));
    if (c.proEdition) {
        ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kProUninstallKey, "DisplayName", "QuillMapper Pro"));
    }
    if (c.desktopLinkRemoved) {
        ASSERT_TRUE(DeleteFileA(DesktopLink().c_str()));
    }
    ASSERT_TRUE(SetFileAttributesA((dir + "\\qmap_default.htm").c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string copy = harness::TempFolder() + "\\Setup.exe";
    ASSERT_TRUE(harness::WriteFileBytes(copy, "an earlier uninstall's copy"));
    const std::string probe = RegisterProbeServer(dir + "\\QuillMapper.exe");
    const std::string installedSetup = harness::ReadFileBytes(dir + "\\Setup.exe");

    BoxRecorder boxes;
    RunUninstallEntry(c.silent);

    // A missing shortcut is reported, in silent runs too; the final message
    // is not.
    std::vector<std::string> expected;
    if (c.desktopLinkRemoved)
        expected = {"Uninstall Error 3 | " + SystemText(ERROR_FILE_NOT_FOUND), "Uninstall Error | Link"};
    if (!c.silent)
        expected.push_back(kComplete);
    EXPECT_EQ(expected, boxes.Summary());
    for (const auto& box : boxes.Boxes()) {
        EXPECT_FALSE(box.hasOwner) << box.Describe();
        EXPECT_FALSE(box.hasIcon) << box.Describe();
        EXPECT_EQ(std::vector<int>{IDOK}, box.buttons) << box.Describe();
    }
    ExpectInstallationKeysGone();
    EXPECT_FALSE(harness::RegValueExists(HKEY_CURRENT_USER, kTrustKey, dir + "\\QuillMapper.exe"));
    if (c.proEdition) {
        // Shared with the other edition: only this installation's values go.
        EXPECT_FALSE(harness::RegValueExists(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicDir"));
        EXPECT_FALSE(harness::RegValueExists(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicVer"));
        EXPECT_TRUE(harness::RegValueExists(HKEY_LOCAL_MACHINE, kGlobalsKey, "New QMH Name"));
        EXPECT_TRUE(harness::RegKeyExists(HKEY_LOCAL_MACHINE, kProUninstallKey));
    } else {
        EXPECT_FALSE(harness::RegKeyExists(HKEY_LOCAL_MACHINE, kGlobalsKey));
    }
    ExpectShortcutsGone();
    EXPECT_FALSE(harness::FolderExists(dir));
    EXPECT_TRUE(harness::FolderExists(dir.substr(0, dir.rfind('\\')))) << "the vendor folder is not the installation's";
    // The first stage's copy stays, over the earlier one.
    EXPECT_EQ(installedSetup, harness::ReadFileBytes(copy));
    // regsvr32 is not waited for, and runs after the installation's files are
    // gone (but the installed Setup.exe, the first stage's program).
    ASSERT_TRUE(harness::WaitUntil([&] { return harness::FileExists(probe); }, 15000));
    EXPECT_TRUE(harness::WaitUntil([&] { return harness::ReadFileBytes(probe) == "unregistered folder gone"; }, 5000))
        << harness::ReadFileBytes(probe);
}

INSTANTIATE_TEST_SUITE_P(UninstallRun, UninstallScenario,
                         ::testing::Values(ScenarioCase{"Reported", false, false, false},
                                           ScenarioCase{"SilentWithProEditionNoDesktopLink", true, true, true}),
                         [](const ::testing::TestParamInfo<ScenarioCase>& info) { return info.param.name; });

TEST(UninstallRun, FileHeldOpenIsRetriedThenTheFolderIsReported)
{
    const std::string dir = Install();
    const std::string held = dir + "\\qmap_default.htm";
    harness::FileHolder holder(held, 120000);
    ASSERT_TRUE(holder.Held());

    BoxRecorder boxes;
    const DWORD start = GetTickCount();
    // Something stayed: 24.
    RunUninstallEntry(false, 24);
    const DWORD elapsed = GetTickCount() - start;

    EXPECT_EQ(std::vector<std::string>{kUnable}, boxes.Summary());
    // 50 attempts 50 ms apart, then the walk goes on without waiting for the
    // holder.
    EXPECT_GE(elapsed, static_cast<DWORD>(50 * 50));
    EXPECT_TRUE(holder.Running());
    EXPECT_EQ(std::vector<std::string>{"qmap_default.htm"}, harness::ListFolder(dir));
    ExpectInstallationKeysGone();
    ExpectShortcutsGone();
}

TEST(UninstallRun, UnsafeFoldersAreRefusedAndNothingIsRemoved)
{
    // Something of an installation that a wrong deletion would take along.
    ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString",
                                      "C:\\Keep\\Setup.exe [OP]/U"));
    ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicDir", "C:\\Keep"));
    for (const char* folder : {"C:\\Keep", "C:\\Stage", "C:\\Apps", "C:\\Apps[1]\\QuillMapper"})
        ASSERT_TRUE(harness::MakeFolders(folder));
    for (const char* folder : {"C:\\Keep", "C:\\Stage", "C:\\Apps[1]\\QuillMapper"})
        ASSERT_TRUE(harness::CopyFileTo(harness::DistPath("Setup.exe"), std::string(folder) + "\\Setup.exe"));
    ASSERT_TRUE(harness::WriteFileBytes("C:\\Apps\\keep.txt", "keep"));
    char windows[MAX_PATH];
    ASSERT_TRUE(GetWindowsDirectoryA(windows, MAX_PATH));
    // A folder of the user's documents and one of the system's.
    const std::string letters = harness::SpecialFolder(CSIDL_PERSONAL) + "\\Letters";
    ASSERT_TRUE(harness::MakeFolders(letters));
    ASSERT_TRUE(harness::WriteFileBytes(letters + "\\letter.txt", "dear"));
    const std::string drivers = harness::SystemFolder() + "\\drivers";
    const std::vector<std::string> driverFiles = harness::ListFolder(drivers);
    ASSERT_FALSE(driverFiles.empty());

    const struct {
        std::string command;
        std::vector<std::string> boxes;
    } cases[] = {
        // A setup program outside the installation that "BasicDir" names.
        {"C:\\Apps[1]\\QuillMapper\\Setup.exe [OP]/U", {kUnable}},
        {"C:\\Stage\\Setup.exe [OP]/B[FN]C:\\", {kUnable}},
        {"C:\\Stage\\Setup.exe [OP]/B[FN]" + std::string(windows), {kUnable}},
        {"C:\\Stage\\Setup.exe [OP]/B[SW]{SILENT}[FN]C:\\Program Files", {}},
        {"C:\\Stage\\Setup.exe [OP]/B[FN]" + letters, {kUnable}},
        {"C:\\Stage\\Setup.exe [OP]/B[SW]{SILENT}[FN]" + drivers, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        BoxRecorder boxes;
        const auto run = harness::RunProcess(c.command, "C:\\Stage", 30000);
        ASSERT_TRUE(run.finished);
        ASSERT_TRUE(SetupProcessesEnded());
        EXPECT_EQ(c.boxes, boxes.Summary());
    }
    EXPECT_TRUE(harness::RegValueExists(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString"));
    EXPECT_TRUE(harness::RegValueExists(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicDir"));
    EXPECT_TRUE(harness::FileExists("C:\\Apps\\keep.txt"));
    EXPECT_TRUE(harness::FileExists("C:\\Apps[1]\\QuillMapper\\Setup.exe"));
    EXPECT_TRUE(harness::FolderExists(std::string(windows) + "\\system32"));
    EXPECT_EQ("dear", harness::ReadFileBytes(letters + "\\letter.txt"));
    EXPECT_EQ(driverFiles, harness::ListFolder(drivers));
}

TEST(UninstallRun, CopyThatCannotBeMadeEndsTheFirstStage)
{
    ASSERT_TRUE(harness::MakeFolders("C:\\Keep"));
    ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicDir", "C:\\Keep"));
    ASSERT_TRUE(harness::CopyFileTo(harness::DistPath("Setup.exe"), "C:\\Keep\\Setup.exe"));
    // A folder in the copy's place: the copy fails as the platform says.
    const std::string copy = harness::TempFolder() + "\\Setup.exe";
    ASSERT_TRUE(harness::MakeFolders(copy));
    ASSERT_FALSE(CopyFileA("C:\\Keep\\Setup.exe", copy.c_str(), FALSE));
    const std::string copyError = "Uninstall Error 2 | " + SystemText(GetLastError());

    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent" : "reported");
        BoxRecorder boxes;
        const auto run = harness::RunProcess(std::string("C:\\Keep\\Setup.exe [OP]/U") + (silent ? "[SW]{SILENT}" : ""),
                                           "C:\\", 30000);
        ASSERT_TRUE(run.finished);
        ASSERT_TRUE(SetupProcessesEnded());
        // The stage's own report shows in silent runs too.
        const std::vector<std::string> expected =
            silent ? std::vector<std::string>{copyError} : std::vector<std::string>{copyError, kUnable};
        EXPECT_EQ(expected, boxes.Summary());
        EXPECT_TRUE(harness::FileExists("C:\\Keep\\Setup.exe"));
    }
}

TEST(UninstallRun, CopyOutsideTheInstallationDeletesNothing)
{
    const std::string dir = Install();
    // A copy beside the user's own files, and one with the product program
    // beside it as well.
    const std::string letters = harness::SpecialFolder(CSIDL_PERSONAL) + "\\Letters";
    const std::string both = "C:\\Backup of QuillMapper";
    ASSERT_TRUE(harness::MakeFolders(letters));
    ASSERT_TRUE(harness::MakeFolders(both));
    ASSERT_TRUE(harness::CopyFileTo(dir + "\\Setup.exe", letters + "\\Setup.exe"));
    ASSERT_TRUE(harness::WriteFileBytes(letters + "\\to Anna.txt", "dear Anna"));
    ASSERT_TRUE(harness::WriteFileBytes(letters + "\\to Ben.txt", "dear Ben"));
    for (const char* file : {"\\Setup.exe", "\\QuillMapper.exe"})
        ASSERT_TRUE(harness::CopyFileTo(dir + file, both + file));
    const std::string tempCopy = harness::TempFolder() + "\\Setup.exe";
    DeleteFileA(tempCopy.c_str());

    const struct {
        const char* name;
        std::string folder;
        bool withBasicDir;
        bool silent;
    } cases[] = {
        {"documents folder", letters, true, false},
        {"documents folder, silent", letters, true, true},
        {"beside a product copy, no BasicDir", both, false, false},
        {"documents folder, no BasicDir", letters, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.withBasicDir) {
            ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicDir"));
        }
        BoxRecorder boxes;
        const auto run = harness::RunProcess("\"" + c.folder + "\\Setup.exe\" [OP]/U" + (c.silent ? " [SW]{SILENT}" : ""),
                                           c.folder, 30000);
        ASSERT_TRUE(run.finished);
        ASSERT_TRUE(SetupProcessesEnded());
        EXPECT_EQ(c.silent ? std::vector<std::string>{} : std::vector<std::string>{kUnable}, boxes.Summary());
        EXPECT_FALSE(harness::FileExists(tempCopy)) << "no second stage was prepared";
        // The installation and every file of the user's stay.
        if (!c.withBasicDir) {
            ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicDir", dir));
        }
        ExpectRegistryTable(dir, kVersion);
        EXPECT_TRUE(harness::FileExists(DesktopLink()));
        EXPECT_TRUE(harness::FileExists(dir + "\\QuillMapper.exe"));
        EXPECT_EQ("dear Anna", harness::ReadFileBytes(letters + "\\to Anna.txt"));
        EXPECT_EQ("dear Ben", harness::ReadFileBytes(letters + "\\to Ben.txt"));
        EXPECT_TRUE(harness::FileExists(letters + "\\Setup.exe"));
        EXPECT_TRUE(harness::FileExists(both + "\\QuillMapper.exe"));
    }
}

TEST(UninstallRun, InstalledProgramUninstallsByShortNameAndWithoutBasicDir)
{
    for (const bool withBasicDir : {true, false}) {
        SCOPED_TRACE(withBasicDir ? "short program path" : "no BasicDir");
        const std::string dir = Install();
        std::string command;
        ASSERT_TRUE(harness::RegReadString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString", &command));
        if (withBasicDir) {
            // The program's own path in 8.3 form, "BasicDir" in its long one.
            char shortPath[MAX_PATH];
            ASSERT_NE(0u, GetShortPathNameA((dir + "\\Setup.exe").c_str(), shortPath, MAX_PATH));
            command = std::string(shortPath) + " [OP]/U";
        } else {
            ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicDir"));
        }
        BoxRecorder boxes;
        const auto run = harness::RunProcess(command, "C:\\", 30000);
        ASSERT_TRUE(run.finished);
        ASSERT_TRUE(SetupProcessesEnded());
        EXPECT_EQ(std::vector<std::string>{kComplete}, boxes.Summary());
        EXPECT_FALSE(harness::FolderExists(dir));
        ExpectInstallationKeysGone();
        ExpectShortcutsGone();
    }
}
