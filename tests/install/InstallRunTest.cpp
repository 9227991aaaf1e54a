// The setup program's install mode run for real from a working folder like
// the package launcher's: files, registry, shortcuts, the prerequisite
// outcomes with their messages and pages, and the deployment failures.
#include <gtest/gtest.h>

#include <algorithm>

#include "Harness.h"
#include "InstallBench.h"
#include "ProductRegistry.h"

using harness::BoxRecorder;
using namespace install_bench;

namespace {

const std::string kComplete = "QuillMapper 3.0 Install | Install Complete";
const std::string kNotCompleted = "Installation Error | Installation could not be completed";

std::string PageAddress(const std::string& linkId)
{
    return std::string("http://") + kServerHost + "/quillmapperlinks.asp?linkID=" + linkId;
}

// Runs the working folder's setup program there, as the launcher does; it
// ends with exitCode.
void RunSetup(const std::string& work, const std::string& arguments = "", DWORD exitCode = 0)
{
    // The setup path is quoted and arguments are appended as given, so they carry their own
    // leading blank, as in " [SW]{SILENT}". The run is bounded at 60000 ms, and a run that does
    // not finish fails the test.
    const auto run = harness::RunProcess("\"" + work + "\\Setup.exe\"" + arguments, work, 60000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(exitCode, run.exitCode);
}

// Checks the settings and uninstall keys, the ".fly" class and both shortcuts; a failed run must
// leave none of them.
void ExpectNothingRegistered()
{
    EXPECT_FALSE(harness::RegKeyExists(HKEY_LOCAL_MACHINE, kGlobalsKey));
    EXPECT_FALSE(harness::RegKeyExists(HKEY_LOCAL_MACHINE,
                                     kUninstallKey));
    EXPECT_FALSE(harness::RegKeyExists(HKEY_CLASSES_ROOT, ".fly"));
    EXPECT_FALSE(harness::FileExists(DesktopLink()));
    EXPECT_FALSE(harness::FileExists(ProgramsMenuLink()));
}

// When the last entry of a tree got its present form (a copy keeps its
// source's write time, so the change time tells when it was copied).
ULONGLONG LatestChange(const std::string& folder)
{
    // An empty tree gives 0, which is why the caller asserts a positive result before comparing
    // times.
    ULONGLONG latest = 0;
    for (const std::string& name : harness::ListFolder(folder)) {
        const std::string path = folder + "\\" + name;
        latest = std::max(latest, harness::FolderExists(path) ? LatestChange(path) : harness::ReadFileTimes(path).changed);
    }
    return latest;
}

}  // namespace

TEST(InstallRun, FreshInstallDeploysRegistersAndLinksThenRepeatsSilently)
{
    CaptureBrowser();
    const std::string work = MakeWorkFolder();
    const std::string dir = InstallFolder();
    BoxRecorder boxes;
    RunSetup(work);

    const auto seen = boxes.Boxes();
    // Exactly one box: no owner window, no icon, and only an OK button.
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(kComplete, seen[0].Describe());
    EXPECT_FALSE(seen[0].hasOwner);
    EXPECT_FALSE(seen[0].hasIcon);
    EXPECT_EQ(std::vector<int>{IDOK}, seen[0].buttons);

    for (const char* file : {"\\Setup.exe", "\\QuillMapper.exe", "\\qmap_default.htm", "\\docs\\readme.txt",
                             "\\docs\\img\\logo.bmp"})
        EXPECT_EQ(harness::ReadFileBytes(work + file), harness::ReadFileBytes(dir + file)) << file;
    // The package leftovers in the working folder are not deployed.
    for (const std::string& leftover : Leftovers())
        EXPECT_FALSE(harness::FileExists(dir + "\\" + leftover)) << leftover;
    // At most 100 entries of one folder are copied.
    EXPECT_EQ(100u, harness::ListFolder(dir + "\\pages").size());

    ExpectRegistryTable(dir, kVersion);
    for (const std::string& link : {DesktopLink(), ProgramsMenuLink()}) {
        const Shortcut shortcut = ReadShortcut(link);
        EXPECT_TRUE(shortcut.loaded) << link;
        EXPECT_EQ(dir + "\\QuillMapper.exe", shortcut.target) << link;
        EXPECT_EQ("Shortcut to QuillMapper", shortcut.description) << link;
    }
    EXPECT_EQ(harness::ReadFileBytes(DesktopLink()), harness::ReadFileBytes(ProgramsMenuLink()));
    EXPECT_TRUE(RecordedCommandLines().empty());
    // The deployment pauses 1000 ms between its last copy and the shortcuts
    // (bounded from below only).
    const ULONGLONG lastCopy = LatestChange(dir);
    const ULONGLONG firstLink =
        std::min(harness::ReadFileTimes(DesktopLink()).written, harness::ReadFileTimes(ProgramsMenuLink()).written);
    ASSERT_GT(lastCopy, 0u);
    // The signed cast matters. If the shortcuts predated the last copy, the unsigned difference
    // would wrap to a huge value and pass; signed, it is negative and fails. 800 leaves slack
    // below the 1000 ms pause.
    EXPECT_GE(static_cast<LONGLONG>(firstLink - lastCopy), 800) << "the shortcuts' distance from the last copy";

    // A second, silent run finds both folders, overwrites and shows nothing.
    ASSERT_TRUE(harness::WriteFileBytes(dir + "\\qmap_default.htm", "stale"));
    boxes.Clear();
    RunSetup(work, " [SW]{SILENT}");
    EXPECT_TRUE(boxes.Summary().empty());
    EXPECT_EQ(harness::ReadFileBytes(work + "\\qmap_default.htm"), harness::ReadFileBytes(dir + "\\qmap_default.htm"));
    ExpectRegistryTable(dir, kVersion);
    EXPECT_TRUE(RecordedCommandLines().empty());
}

// ------------------------------------------------------------ prerequisites

namespace {

enum class BrowserClasses { Both, NewerOnly, None };

struct OutcomeCase {
    const char* name;
    // An empty string disables ddraw, and null leaves the override alone. olderDirectDraw takes
    // precedence over this field in PrepareMachine.
    const char* ddrawOverride;  // null: Wine's DirectDraw
    bool olderDirectDraw;       // the fixture library in the system folder
    BrowserClasses browser;
    bool silent;
    std::string box;     // empty: none
    std::string linkId;  // empty: no page opened
};

// NewerOnly deletes only this class, and None deletes this one and kBrowser.
const char kBrowserV1[] = "CLSID\\{EAB22AC3-30C1-11CF-A7EB-0000C05BAE0B}";
const char kBrowser[] = "CLSID\\{8856F961-340A-11D0-A96B-00C04FD705A2}";

void PrepareMachine(const OutcomeCase& c)
{
    if (c.olderDirectDraw) {
        ASSERT_TRUE(harness::CopyFileTo(harness::FixturePath("OlderDirectDraw.dll"), harness::SystemFolder() + "\\ddraw.dll"));
        ASSERT_TRUE(harness::SetDllOverride("ddraw", "n"));
    } else if (c.ddrawOverride) {
        ASSERT_TRUE(harness::SetDllOverride("ddraw", c.ddrawOverride));
    }
    if (c.browser != BrowserClasses::Both) {
        harness::RegDeleteTree(HKEY_CLASSES_ROOT, kBrowserV1);
        ASSERT_FALSE(harness::RegKeyExists(HKEY_CLASSES_ROOT, kBrowserV1));
    }
    if (c.browser == BrowserClasses::None) {
        harness::RegDeleteTree(HKEY_CLASSES_ROOT, kBrowser);
        ASSERT_FALSE(harness::RegKeyExists(HKEY_CLASSES_ROOT, kBrowser));
    }
}

// gtest uses this to print a case by its name in failure messages.
void PrintTo(const OutcomeCase& c, std::ostream* out)
{
    *out << c.name;
}

class PrerequisiteOutcome : public ::testing::TestWithParam<OutcomeCase> {};

}  // namespace

TEST_P(PrerequisiteOutcome, ShowsMessageThenOpensPage)
{
    const OutcomeCase& c = GetParam();
    CaptureBrowser();
    PrepareMachine(c);
    const std::string work = MakeWorkFolder();
    BoxRecorder boxes;
    // A missing prerequisite is a success with a warning.
    RunSetup(work, c.silent ? " [SW]{SILENT}" : "", c.linkId.empty() ? 0 : 2);

    const std::vector<std::string> expectedBoxes = c.box.empty() ? std::vector<std::string>{}
                                                                 : std::vector<std::string>{c.box};
    EXPECT_EQ(expectedBoxes, boxes.Summary());
    // The product is installed whatever is missing.
    EXPECT_TRUE(harness::RegKeyExists(HKEY_LOCAL_MACHINE, kGlobalsKey));
    if (c.linkId.empty()) {
        EXPECT_TRUE(RecordedCommandLines().empty());
    } else {
        ASSERT_TRUE(WaitForRecordedCommandLines(1));
        const auto lines = RecordedCommandLines();
        ASSERT_EQ(1u, lines.size());
        // Only the last quoted text is compared, so the check holds however the recorder's own
        // path appears on its command line.
        EXPECT_EQ(PageAddress(c.linkId), LastQuoted(lines[0]));
    }
    if (c.olderDirectDraw) {
        // The fixture library was the one probed, and released all it made.
        EXPECT_EQ("alive=0 freed=1", harness::ReadFileBytes(harness::TempFolder() + "\\ddraw-fixture.txt"));
    }
}

// A silent run still shows the missing-prerequisite box and opens the page. An older DirectDraw
// and the newer browser class alone each count as present, so those runs complete with no page.
INSTANTIATE_TEST_SUITE_P(
    InstallRun, PrerequisiteOutcome,
    ::testing::Values(
        OutcomeCase{"DirectXMissingSilent", "", false, BrowserClasses::Both, true, "Installation Error | No DirectX",
                    "download_directx"},
        OutcomeCase{"BrowserMissing", nullptr, false, BrowserClasses::None, false,
                    "Installation Error | No Internet Explorer", "download_ie"},
        OutcomeCase{"NothingFound", "", false, BrowserClasses::None, false,
                    "Installation Error | No DirectX or Internet Explorer", "download_ie-directx"},
        OutcomeCase{"OlderDirectXCounts", nullptr, true, BrowserClasses::Both, false, kComplete, ""},
        OutcomeCase{"NewerBrowserClassOnly", nullptr, false, BrowserClasses::NewerOnly, false, kComplete, ""}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ failures

TEST(InstallRun, TargetHeldOpenFailsAfterRetries)
{
    CaptureBrowser();
    const std::string work = MakeWorkFolder();
    const std::string dir = InstallFolder();
    ASSERT_TRUE(harness::MakeFolders(dir));
    ASSERT_TRUE(harness::WriteFileBytes(dir + "\\qmap_default.htm", "held"));
    BoxRecorder boxes;
    {
        // The holder keeps the file open for 60000 ms, longer than the setup's retries, so the
        // copy ends with a sharing violation. The block releases the file before the checks read
        // it.
        harness::FileHolder holder(dir + "\\qmap_default.htm", 60000);
        ASSERT_TRUE(holder.Held());
        RunSetup(work, "", 21);
    }

    const std::vector<std::string> expected = {
        "File \"qmap_default.htm\" Copy Error | " + SystemText(ERROR_SHARING_VIOLATION), kNotCompleted};
    EXPECT_EQ(expected, boxes.Summary());
    // The held file keeps its old contents, and the failure stops the run before registry and
    // shortcuts.
    EXPECT_EQ("held", harness::ReadFileBytes(dir + "\\qmap_default.htm"));
    ExpectNothingRegistered();
    EXPECT_TRUE(RecordedCommandLines().empty());
}

TEST(InstallRun, TargetReleasedDuringRetriesIsCopied)
{
    CaptureBrowser();
    const std::string work = MakeWorkFolder();
    const std::string dir = InstallFolder();
    ASSERT_TRUE(harness::MakeFolders(dir));
    ASSERT_TRUE(harness::WriteFileBytes(dir + "\\qmap_default.htm", "held"));
    // Held for 1000 ms only, so it is released while the setup is still retrying and the copy then
    // succeeds.
    harness::FileHolder holder(dir + "\\qmap_default.htm", 1000);
    ASSERT_TRUE(holder.Held());
    BoxRecorder boxes;
    RunSetup(work);

    EXPECT_EQ(std::vector<std::string>{kComplete}, boxes.Summary());
    EXPECT_EQ(harness::ReadFileBytes(work + "\\qmap_default.htm"), harness::ReadFileBytes(dir + "\\qmap_default.htm"));
    ExpectRegistryTable(dir, kVersion);
}

namespace {

struct CabinetCase {
    const char* name;
    bool packageHasLibrary;  // "Cabinet.dll" in the working folder
    bool noCab;
    std::vector<std::string> boxes;
    bool systemCopyExpected;
};

void PrintTo(const CabinetCase& c, std::ostream* out)
{
    *out << c.name;
}

class CabinetLibraryMissing : public ::testing::TestWithParam<CabinetCase> {};

}  // namespace

TEST_P(CabinetLibraryMissing, IsCopiedFromThePackageUnlessSkipped)
{
    const CabinetCase& c = GetParam();
    CaptureBrowser();
    const std::string systemCopy = harness::SystemFolder() + "\\Cabinet.dll";
    // The ASSERT also requires that the system copy existed, so each case starts with the library
    // absent.
    ASSERT_TRUE(DeleteFileA(systemCopy.c_str()));
    const std::string work = MakeWorkFolder();
    const std::string library = "not really a cabinet library";
    if (c.packageHasLibrary) {
        ASSERT_TRUE(harness::WriteFileBytes(work + "\\Cabinet.dll", library));
    }
    BoxRecorder boxes;
    // The expected exit code follows from the last box: 21 when the run ends with kNotCompleted,
    // else 0.
    RunSetup(work, c.noCab ? " [SW]{NOCAB}" : "", c.boxes.back() == kNotCompleted ? 21 : 0);

    EXPECT_EQ(c.boxes, boxes.Summary());
    EXPECT_EQ(c.systemCopyExpected, harness::FileExists(systemCopy));
    if (c.systemCopyExpected) {
        EXPECT_EQ(library, harness::ReadFileBytes(systemCopy));
    }
    if (c.boxes.back() == kNotCompleted) {
        // The folders exist, but nothing was copied into them.
        EXPECT_TRUE(harness::ListFolder(InstallFolder()).empty());
        ExpectNothingRegistered();
    }
}

INSTANTIATE_TEST_SUITE_P(
    InstallRun, CabinetLibraryMissing,
    ::testing::Values(
        CabinetCase{"NotInPackage",
                    false,
                    false,
                    {"File \"Cabinet.dll\" Copy Error | " + SystemText(ERROR_FILE_NOT_FOUND), kNotCompleted},
                    false},
        CabinetCase{"InPackage", true, false, {kComplete}, true},
        CabinetCase{"SkippedWithNoCab", false, true, {kComplete}, false}),
    [](const ::testing::TestParamInfo<CabinetCase>& info) { return std::string(info.param.name); });

TEST(InstallRun, TargetPathTooLongIsRefused)
{
    CaptureBrowser();
    // An installation folder of 252 characters: it fits, "\Setup.exe" in it does not.
    const std::string programFiles = "C:\\" + std::string(100, 'd') + "\\" + std::string(128, 'e');
    ASSERT_TRUE(harness::MakeFolders(programFiles));
    // The setup derives its installation folder from ProgramFilesDir, so pointing it here yields
    // the 252-character folder.
    ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion",
                                      "ProgramFilesDir", programFiles));
    const std::string dir = programFiles + "\\Corvane\\QuillMapper";
    ASSERT_EQ(252u, dir.size());
    // This working folder holds only Setup.exe, so that is the first and only file the run tries
    // to copy.
    const std::string work = harness::TempFolder() + "\\QMInst";
    ASSERT_TRUE(harness::MakeFolders(work));
    ASSERT_TRUE(harness::CopyFileTo(harness::DistPath("Setup.exe"), work + "\\Setup.exe"));
    BoxRecorder boxes;
    RunSetup(work, "", 21);

    const std::vector<std::string> expected = {
        "File \"Setup.exe\" Copy Error | " + SystemText(ERROR_FILENAME_EXCED_RANGE), kNotCompleted};
    EXPECT_EQ(expected, boxes.Summary());
    // The folder itself is created, but it stays empty.
    EXPECT_TRUE(harness::FolderExists(dir));
    EXPECT_TRUE(harness::ListFolder(dir).empty());
    ExpectNothingRegistered();
}
