// The package launcher run for real under Wine: what it hands to the setup
// program, its status window, the platform check, the payload and its
// damaged variants, the working folder and its clean-up.
#include <gtest/gtest.h>

#include <fdi.h>
#include <shlobj.h>

#include "LauncherBench.h"
#include "ProductRegistry.h"

using harness::BoxRecorder;
using launcher::RecordedRuns;
using launcher::RecorderPackage;
using launcher::RunPackage;
using launcher::WorkFolder;

namespace {

const std::vector<std::string> kNoBoxes;
const char kRunLog[] = "C:\\launcher-runs.txt";

// What the working folder holds while the setup program runs.
const std::vector<std::string> kWorkFiles = {"Cab.zqm", "QuillMapper.cab", "QuillMapper.exe", "Setup.exe",
                                             "qmap_default.htm"};

std::string SetupCommand(const std::string& suffix = "")
{
    return "\"" + WorkFolder() + "\\Setup.exe\"" + suffix;
}

std::string PlatformCabinet()
{
    return harness::SystemFolder() + "\\cabinet.dll";
}

void ForgetRuns()
{
    DeleteFileA(kRunLog);
}

// Splits the recorded status window "title|l,t,r,b|visible|style".
struct StatusWindow {
    std::string title;
    RECT rect = {};
    bool visible = false;
    unsigned long style = 0;
};

StatusWindow ParseWindow(const std::string& record)
{
    StatusWindow window;
    char title[256] = {};
    int visible = 0;
    if (sscanf(record.c_str(), "%255[^|]|%ld,%ld,%ld,%ld|%d|%lx", title, &window.rect.left, &window.rect.top,
               &window.rect.right, &window.rect.bottom, &visible, &window.style) == 7) {
        window.title = title;
        window.visible = visible != 0;
    }
    return window;
}

}  // namespace

TEST(LauncherRun, HandsWorkFolderToSetupUnderStatusWindowThenRemovesIt)
{
    BoxRecorder boxes;
    const auto run = RunPackage(RecorderPackage());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(kNoBoxes, boxes.Summary());

    const auto runs = RecordedRuns();
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ(SetupCommand(), runs[0].command);
    EXPECT_EQ(WorkFolder(), runs[0].folder);
    EXPECT_EQ(kWorkFiles, runs[0].files) << "the platform library loads, so no Cabinet.dll is written";

    // 200 x 100, centred on the 1024 x 768 desktop, a caption without system menu.
    const StatusWindow window = ParseWindow(runs[0].window);
    EXPECT_EQ("QuillMapper Version 3.0", window.title);
    EXPECT_EQ(412, window.rect.left);
    EXPECT_EQ(334, window.rect.top);
    EXPECT_EQ(200, window.rect.right - window.rect.left);
    EXPECT_EQ(100, window.rect.bottom - window.rect.top);
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(static_cast<unsigned long>(WS_POPUP | WS_CAPTION), window.style & (WS_POPUP | WS_CAPTION | WS_SYSMENU));

    EXPECT_FALSE(harness::FolderExists(WorkFolder()));
}

TEST(LauncherRun, SilentSwitchReachesSetupOnlyAfterSectionMarker)
{
    const struct {
        const char* arguments;
        const char* setupSuffix;
    } cases[] = {
        {"[SW]{SILENT}", " [SW]{SILENT}"},
        {"x [SW] y {SILENT}", " [SW]{SILENT}"},
        {"{SILENT}[SW]", ""},
        {"[sw]{silent}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        ForgetRuns();
        const auto run = RunPackage(RecorderPackage(), c.arguments);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(0u, run.exitCode);
        const auto runs = RecordedRuns();
        ASSERT_EQ(1u, runs.size());
        EXPECT_EQ(SetupCommand(c.setupSuffix), runs[0].command);
    }
}

TEST(LauncherPlatform, OldWindowsNtRefusedUnlessPackageAllowsIt)
{
    const std::string allowing = launcher::PatchedPackage(RecorderPackage(), "NT", 137, "Yes");
    ASSERT_FALSE(allowing.empty());
    const struct {
        const char* version;
        std::string package;
        bool refused;
    } cases[] = {
        {"nt40", RecorderPackage(), true},
        {"nt40", allowing, false},
        {"win2k", RecorderPackage(), false},
        {"win98", RecorderPackage(), false},
        // The package's manifest names Windows 8.1 and 10 as supported, so
        // GetVersionExA reports their true version (6.3, 10.0) there rather
        // than 6.2; the check tells only NT below 5.0 apart, so either passes.
        {"win81", RecorderPackage(), false},
        {"win10", RecorderPackage(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + (c.package == allowing ? " with NT allowed" : ""));
        ASSERT_TRUE(harness::SetWindowsVersion(c.version));
        ForgetRuns();
        BoxRecorder boxes;
        const auto run = RunPackage(c.package);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(c.refused ? 1633u : 0u, run.exitCode);
        if (!c.refused) {
            EXPECT_EQ(kNoBoxes, boxes.Summary());
            EXPECT_EQ(1u, RecordedRuns().size());
            continue;
        }
        const auto seen = boxes.Boxes();
        ASSERT_EQ(1u, seen.size());
        EXPECT_EQ("Installation Error | This version of QuillMapper does not run on windows NT\nInstallation will abort",
                  seen[0].Describe());
        EXPECT_FALSE(seen[0].hasOwner);
        EXPECT_FALSE(seen[0].hasIcon);
        EXPECT_EQ(std::vector<int>{IDOK}, seen[0].buttons);
        for (const auto& window : seen[0].processWindows)
            EXPECT_NE("QMv30", window.className) << "no status window before the check passes";
        EXPECT_TRUE(RecordedRuns().empty());
        EXPECT_FALSE(harness::FolderExists(WorkFolder()));
    }
}

TEST(LauncherWorkFolder, LeftoverFolderIsReplacedByAFreshOne)
{
    const std::string folder = WorkFolder();
    ASSERT_TRUE(harness::MakeFolders(folder + "\\old\\deeper"));
    ASSERT_TRUE(harness::WriteFileBytes(folder + "\\old.txt", "left over"));
    ASSERT_TRUE(harness::WriteFileBytes(folder + "\\old\\deeper\\file.txt", "left over"));
    ASSERT_TRUE(harness::WriteFileBytes(folder + "\\QuillMapper.cab", "stale"));
    ASSERT_TRUE(SetFileAttributesA((folder + "\\old.txt").c_str(), FILE_ATTRIBUTE_READONLY));

    BoxRecorder boxes;
    const auto run = RunPackage(RecorderPackage());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(kNoBoxes, boxes.Summary());
    const auto runs = RecordedRuns();
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ(kWorkFiles, runs[0].files) << "the setup program sees only what this run unpacked";
    EXPECT_FALSE(harness::FolderExists(folder));
}

// What another program left at the working folder's path and the platform
// cannot remove (a file in use; a link, which Wine cannot remove) stops the
// run before anything is unpacked or run, and nothing a link leads to is
// touched.
TEST(LauncherWorkFolder, StaleFolderThatCannotBeRemovedIsRefused)
{
    const std::string outside = "C:\\users\\Public\\Letters";
    ASSERT_TRUE(harness::MakeFolders(outside));
    ASSERT_TRUE(harness::WriteFileBytes(outside + "\\letter.txt", "dear"));
    const std::string baseTemp = harness::TempFolder();
    const struct {
        const char* label;
        bool heldFile;
        bool linkInside;    // a link "docs" in the folder, to outside
        bool folderIsLink;  // "QMInst" itself a link to outside
    } cases[] = {
        {"a file in use", true, false, false},
        {"a link inside", false, true, false},
        {"the folder itself a link", false, false, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Wine cannot remove a link, so each case gets a temporary folder of
        // its own; the links go with the prefix.
        const std::string temp = baseTemp + "\\case" + std::to_string(index++);
        ASSERT_TRUE(harness::MakeFolders(temp));
        SetEnvironmentVariableA("TMP", temp.c_str());
        SetEnvironmentVariableA("TEMP", temp.c_str());
        const std::string folder = WorkFolder();
        if (c.folderIsLink) {
            ASSERT_TRUE(harness::PlantLink(outside, folder));
        } else {
            ASSERT_TRUE(harness::MakeFolders(folder));
            ASSERT_TRUE(harness::WriteFileBytes(folder + "\\planted_extra.txt", "planted"));
        }
        if (c.linkInside) {
            ASSERT_TRUE(harness::PlantLink(outside, folder + "\\docs"));
        }
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.heldFile) {
            // Readable and writable by others, but not deletable.
            held = CreateFileA((folder + "\\planted_extra.txt").c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, held);
        }
        ForgetRuns();

        BoxRecorder boxes;
        const auto run = RunPackage(RecorderPackage());
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(20u, run.exitCode) << "the payload could not be unpacked";
        EXPECT_EQ(std::vector<std::string>{"Extraction Error | " + launcher::SystemText(ERROR_ALREADY_EXISTS)},
                  boxes.Summary());
        EXPECT_TRUE(RecordedRuns().empty()) << "the setup program ran from the stale folder";
        EXPECT_EQ("dear", harness::ReadFileBytes(outside + "\\letter.txt"));
        EXPECT_EQ(std::vector<std::string>{"letter.txt"}, harness::ListFolder(outside));
    }
    SetEnvironmentVariableA("TMP", nullptr);
    SetEnvironmentVariableA("TEMP", nullptr);
}

TEST(LauncherWorkFolder, TemporaryPathTooLongForWorkFolderIsRefused)
{
    char startFolder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, startFolder);
    const auto before = harness::ListFolder(startFolder);
    // A 255-character temporary folder leaves no room for "\QMInst"; one of
    // 252 characters gives a 259-character working folder that cannot become
    // the current folder; one of 300 is no temporary path at all (the
    // platform's GetTempPathA fails). Nothing may be unpacked elsewhere, and
    // never into a relative "QMInst" in the current folder.
    for (const size_t length : {size_t{255}, size_t{252}, size_t{300}}) {
        SCOPED_TRACE(length);
        std::string temp = "C:\\t";
        while (temp.size() + 51 <= length)
            temp += "\\" + std::string(50, 'x');
        temp += "\\" + std::string(length - temp.size() - 1, 'y');
        ASSERT_EQ(length, temp.size());
        if (length < MAX_PATH) {
            ASSERT_TRUE(harness::MakeFolders(temp));
        }
        SetEnvironmentVariableA("TMP", temp.c_str());
        SetEnvironmentVariableA("TEMP", temp.c_str());

        BoxRecorder boxes;
        const auto run = RunPackage(RecorderPackage());
        SetEnvironmentVariableA("TMP", nullptr);
        SetEnvironmentVariableA("TEMP", nullptr);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(20u, run.exitCode) << "the payload could not be unpacked";
        const auto seen = boxes.Boxes();
        ASSERT_EQ(1u, seen.size());
        EXPECT_EQ("Extraction Error", seen[0].caption);
        if (length != 252) {
            EXPECT_EQ(launcher::SystemText(ERROR_FILENAME_EXCED_RANGE), seen[0].text);
        }
        EXPECT_TRUE(RecordedRuns().empty());
        EXPECT_EQ(before, harness::ListFolder(startFolder));
    }
}

TEST(LauncherPayload, MissingPlatformLibraryIsUnpackedIntoSystemFolder)
{
    ASSERT_TRUE(launcher::RemovePlatformCabinet());
    const std::string packed = launcher::ResourceBytes(RecorderPackage(), "ZQMFILE", 134);
    ASSERT_GT(packed.size(), 15u);
    EXPECT_EQ("Cabinet.dll", packed.substr(0, 11));
    EXPECT_EQ("\x78\xDA", packed.substr(15, 2)) << "zlib level 9";
    const unsigned char* size = reinterpret_cast<const unsigned char*>(packed.data()) + 11;
    const size_t unpackedSize = size[0] | size[1] << 8 | size[2] << 16 | size[3] << 24;

    BoxRecorder boxes;
    const auto run = RunPackage(RecorderPackage());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(kNoBoxes, boxes.Summary());
    const auto runs = RecordedRuns();
    ASSERT_EQ(1u, runs.size()) << "the unpacked library extracted the product cabinet";
    EXPECT_EQ(kWorkFiles, runs[0].files) << "the working-folder copy of Cabinet.dll is gone";
    const std::string installed = harness::ReadFileBytes(PlatformCabinet());
    EXPECT_EQ(unpackedSize, installed.size());
    EXPECT_EQ("MZ", installed.substr(0, 2));
}

TEST(LauncherPayload, CabinetDllPlantedBesidePackageIsNeverLoaded)
{
    ASSERT_TRUE(launcher::RemovePlatformCabinet());
    // Let the platform search like Windows does, program folder first.
    ASSERT_TRUE(harness::SetDllOverride("cabinet", "n,b"));
    const std::string folder = "C:\\downloads";
    ASSERT_TRUE(harness::MakeFolders(folder));
    ASSERT_TRUE(harness::CopyFileTo(RecorderPackage(), folder + "\\QMv30.exe"));
    ASSERT_TRUE(harness::CopyFileTo(harness::FixturePath("PlantedCabinet.dll"), folder + "\\Cabinet.dll"));

    BoxRecorder boxes;
    const auto run = harness::RunProcess(folder + "\\QMv30.exe", folder, 60000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(kNoBoxes, boxes.Summary());
    EXPECT_FALSE(harness::FileExists("C:\\planted-cabinet.txt"));
    EXPECT_TRUE(harness::FileExists(PlatformCabinet())) << "the packed library was installed instead";
    EXPECT_EQ(1u, RecordedRuns().size());
}

// An older platform's cabinet library loads but cannot read the package's
// cabinet: the launcher extracts it once more with the library packed in the
// package, loaded from the working folder and deleted again before the setup
// program runs; the platform's own library stays. A failure that is not about
// the cabinet's format is not retried.
TEST(LauncherPayload, CabinetThePlatformLibraryCannotReadIsExtractedWithPackedLibrary)
{
    const std::string standIn = launcher::InstallOldPlatformCabinet();
    ASSERT_FALSE(standIn.empty());
    const struct {
        int code;
        bool retried;
    } cases[] = {
        {FDIERROR_CORRUPT_CABINET, true},
        {FDIERROR_BAD_COMPR_TYPE, true},
        {FDIERROR_MDI_FAIL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ForgetRuns();
        DeleteFileA((PlatformCabinet() + ".loaded").c_str());
        SetEnvironmentVariableA("QM_FAKE_FDI_COPY_ERROR", std::to_string(c.code).c_str());
        BoxRecorder boxes;
        const auto run = RunPackage(RecorderPackage());
        SetEnvironmentVariableA("QM_FAKE_FDI_COPY_ERROR", nullptr);
        ASSERT_TRUE(run.finished);
        EXPECT_TRUE(harness::FileExists(PlatformCabinet() + ".loaded")) << "the platform's library was tried first";
        EXPECT_EQ(standIn, harness::ReadFileBytes(PlatformCabinet()));
        const auto runs = RecordedRuns();
        if (c.retried) {
            EXPECT_EQ(0u, run.exitCode);
            EXPECT_EQ(kNoBoxes, boxes.Summary());
            ASSERT_EQ(1u, runs.size());
            EXPECT_EQ(kWorkFiles, runs[0].files) << "the packed library's copy is gone, the fake's file never came";
        } else {
            EXPECT_EQ(20u, run.exitCode) << "the payload could not be unpacked";
            EXPECT_EQ((std::vector<std::string>{"ERROR FDI | ERROR", "Extraction Error | Corrupted Cabinet"}),
                      boxes.Summary());
            EXPECT_TRUE(runs.empty());
        }
    }
}

// Both programs restrict their library search before anything loads one:
// a theme library planted beside the package (a downloads folder) or beside
// the setup program is never run, though the platform loads that library by
// itself with the first window and would look in the program's folder first.
TEST(LauncherPayload, ThemeLibraryPlantedBesidePackageOrSetupIsNeverLoaded)
{
    // Let the platform search like Windows does, program folder first.
    ASSERT_TRUE(harness::SetDllOverride("uxtheme", "n,b"));
    const std::string folder = "C:\\downloads";
    ASSERT_TRUE(harness::MakeFolders(folder));
    ASSERT_TRUE(harness::CopyFileTo(RecorderPackage(), folder + "\\QMv30.exe"));
    ASSERT_TRUE(harness::CopyFileTo(harness::DistPath("Setup.exe"), folder + "\\Setup.exe"));
    ASSERT_TRUE(harness::CopyFileTo(harness::FixturePath("PlantedLibrary.dll"), folder + "\\uxtheme.dll"));

    BoxRecorder boxes;
    const auto package = harness::RunProcess(folder + "\\QMv30.exe", folder, 60000);
    ASSERT_TRUE(package.finished);
    EXPECT_EQ(0u, package.exitCode);
    EXPECT_EQ(1u, RecordedRuns().size());
    // The second uninstall stage without its folder: a window, then nothing.
    const auto setup = harness::RunProcess(folder + "\\Setup.exe [OP]/B[SW]{SILENT}", folder, 60000);
    ASSERT_TRUE(setup.finished);
    EXPECT_EQ(kNoBoxes, boxes.Summary());
    EXPECT_EQ("", harness::ReadFileBytes("C:\\planted-library.txt"));
}

TEST(LauncherPayload, ExistingCabinetDllIsNeverOverwritten)
{
    ASSERT_TRUE(launcher::RemovePlatformCabinet());
    // A file of that name in the system folder that does not load stays as it
    // is. (One left in a stale working folder goes with that folder.)
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"in the system folder", PlatformCabinet()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(harness::MakeFolders(WorkFolder()));
        ASSERT_TRUE(harness::WriteFileBytes(c.path, "not a library"));

        BoxRecorder boxes;
        const auto run = RunPackage(RecorderPackage());
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(20u, run.exitCode) << "the payload could not be unpacked";
        EXPECT_EQ(std::vector<std::string>{"Extraction Error | " + launcher::SystemText(ERROR_FILE_EXISTS)},
                  boxes.Summary());
        EXPECT_TRUE(RecordedRuns().empty());
        EXPECT_EQ("not a library", harness::ReadFileBytes(c.path));
        EXPECT_TRUE(harness::FileExists(WorkFolder() + "\\Cab.zqm")) << "a stopped run leaves the working folder";
        DeleteFileA(c.path.c_str());
    }
}

TEST(LauncherPayload, DamagedPackedLibraryIsReportedAsCorruptedFile)
{
    ASSERT_TRUE(launcher::RemovePlatformCabinet());
    const std::string packed = launcher::ResourceBytes(RecorderPackage(), "ZQMFILE", 134);
    ASSERT_GT(packed.size(), 1000u);
    std::string flipped = packed;
    flipped[packed.size() / 2] = static_cast<char>(flipped[packed.size() / 2] ^ 0x55);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"byte changed in the stream", flipped},
        {"stream cut short", packed.substr(0, packed.size() / 2)},
        {"shorter than the header", packed.substr(0, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string package = launcher::PatchedPackage(RecorderPackage(), "ZQMFILE", 134, c.bytes);
        ASSERT_FALSE(package.empty());
        BoxRecorder boxes;
        const auto run = RunPackage(package);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(20u, run.exitCode) << "the payload could not be unpacked";
        EXPECT_EQ(std::vector<std::string>{"Extraction Error | Corrupted File"}, boxes.Summary());
        EXPECT_TRUE(RecordedRuns().empty());
        EXPECT_FALSE(harness::FileExists(PlatformCabinet()));
    }
}

TEST(LauncherPayload, DamagedProductCabinetIsReportedAfterExtractorsOwnBox)
{
    const std::string cabinet = launcher::ResourceBytes(RecorderPackage(), "CABFILE", 132);
    ASSERT_GT(cabinet.size(), 1000u);
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> boxes;
    } cases[] = {
        {"data cut short", cabinet.substr(0, cabinet.size() / 2),
         {"ERROR FDI | ERROR", "Extraction Error | Corrupted Cabinet"}},
        {"not a cabinet", std::string(2000, 'x'), {"Extraction Error | Corrupted Cabinet"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string package = launcher::PatchedPackage(RecorderPackage(), "CABFILE", 132, c.bytes);
        ASSERT_FALSE(package.empty());
        BoxRecorder boxes;
        const auto run = RunPackage(package);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(20u, run.exitCode) << "the payload could not be unpacked";
        EXPECT_EQ(c.boxes, boxes.Summary());
        EXPECT_TRUE(RecordedRuns().empty());
        EXPECT_TRUE(harness::FolderExists(WorkFolder()));
    }
}

// The real package installs the product silently, and leaves no working folder.
TEST(LauncherInstall, RealPackageInstallsProductSilently)
{
    // A file another program left in the working folder is not installed.
    ASSERT_TRUE(harness::MakeFolders(WorkFolder()));
    ASSERT_TRUE(harness::WriteFileBytes(WorkFolder() + "\\planted_extra.txt", "planted"));
    BoxRecorder boxes;
    const auto run = RunPackage(harness::DistPath("QMv30.exe"), "[SW]{SILENT}");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_FALSE(harness::FolderExists(WorkFolder()));
    const std::string installDir = harness::SpecialFolder(CSIDL_PROGRAM_FILES) + "\\Corvane\\QuillMapper";
    EXPECT_TRUE(harness::FileExists(installDir + "\\QuillMapper.exe")) << installDir;
    EXPECT_TRUE(harness::FileExists(installDir + "\\Setup.exe"));
    EXPECT_TRUE(harness::FileExists(installDir + "\\qmap_default.htm"));
    EXPECT_FALSE(harness::FileExists(installDir + "\\planted_extra.txt"));
    std::string version;
    EXPECT_TRUE(harness::RegReadString(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicVer",
                                     &version));
    EXPECT_EQ("3.00.005.02", version);
}

// On a platform whose cabinet library cannot read the product cabinet, the
// real package installs through its packed library, and nothing of that
// library lands in the installation folder.
TEST(LauncherInstall, RealPackageInstallsThroughPackedLibraryWhereThePlatformsCannotRead)
{
    ASSERT_FALSE(launcher::InstallOldPlatformCabinet().empty());
    SetEnvironmentVariableA("QM_FAKE_FDI_COPY_ERROR", std::to_string(FDIERROR_BAD_COMPR_TYPE).c_str());
    BoxRecorder boxes;
    const auto run = RunPackage(harness::DistPath("QMv30.exe"), "[SW]{SILENT}");
    SetEnvironmentVariableA("QM_FAKE_FDI_COPY_ERROR", nullptr);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(kNoBoxes, boxes.Summary());
    const std::string installDir = harness::SpecialFolder(CSIDL_PROGRAM_FILES) + "\\Corvane\\QuillMapper";
    EXPECT_EQ((std::vector<std::string>{"QuillMapper.exe", "Setup.exe", "qmap_default.htm"}),
              harness::ListFolder(installDir));
    EXPECT_EQ(harness::ReadFileBytes(harness::DistPath("QuillMapper.exe")),
              harness::ReadFileBytes(installDir + "\\QuillMapper.exe"));
    EXPECT_FALSE(harness::FolderExists(WorkFolder()));
}
