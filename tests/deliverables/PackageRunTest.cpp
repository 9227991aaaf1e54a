// The package of dist/ as a user runs it: started from a download folder,
// under each Windows version setting the product supports, it installs exactly
// the files of dist/ with the version it carries, and the registered uninstall
// command removes them again. Wine runs every program with full administrator
// rights, so the elevation that the programs' manifests ask for is not seen
// here; these runs show that the manifest stops no version from starting them.
#include <gtest/gtest.h>

#include "Harness.h"
#include "InstallBench.h"
#include "ProductRegistry.h"

using harness::BoxRecorder;

namespace {

const char kDownloads[] = "C:\\Downloads";

// A custom resource of a program file, read as data.
std::string ResourceText(const std::string& program, const char* type, WORD id)
{
    HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return "";
    std::string bytes;
    if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type)) {
        const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
        bytes.assign(data, SizeofResource(module, found));
    }
    FreeLibrary(module);
    return bytes;
}

bool SetupProcessesEnded()
{
    return harness::WaitUntil([] { return !harness::ProcessRunning("Setup.exe"); }, 60000);
}

class PackageOnWindowsVersion : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(PackageOnWindowsVersion, InstallsTheFilesOfDistAndUninstalls)
{
    const std::string version = ResourceText(harness::DistPath("QMv30.exe"), "QM_VERSION", 136);
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(version, ResourceText(harness::DistPath("Setup.exe"), "QM_VERSION", 129)) << "one version in both";

    ASSERT_TRUE(harness::SetWindowsVersion(GetParam()));
    install_bench::CaptureBrowser();
    ASSERT_TRUE(harness::MakeFolders(kDownloads));
    const std::string package = std::string(kDownloads) + "\\QMv30.exe";
    ASSERT_TRUE(harness::CopyFileTo(harness::DistPath("QMv30.exe"), package));

    BoxRecorder boxes;
    const auto run = harness::RunProcess("\"" + package + "\"", kDownloads, 120000);
    ASSERT_TRUE(run.started) << run.lastError;
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(std::vector<std::string>{"QuillMapper 3.0 Install | Install Complete"}, boxes.Summary());
    EXPECT_FALSE(harness::FolderExists(harness::TempFolder() + "\\QMInst"));

    const std::string dir = install_bench::InstallFolder();
    for (const char* file : {"Setup.exe", "QuillMapper.exe", "qmap_default.htm"}) {
        const std::string shipped = harness::ReadFileBytes(harness::DistPath(file));
        ASSERT_FALSE(shipped.empty()) << file;
        EXPECT_TRUE(shipped == harness::ReadFileBytes(dir + "\\" + file)) << file << " differs from dist/";
    }
    install_bench::ExpectRegistryTable(dir, version);
    EXPECT_TRUE(install_bench::RecordedCommandLines().empty()) << "no prerequisite page opened";

    boxes.Clear();
    std::string command;
    ASSERT_TRUE(harness::RegReadString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString", &command));
    const auto uninstall = harness::RunProcess(command, "C:\\", 60000);
    ASSERT_TRUE(uninstall.finished);
    ASSERT_TRUE(SetupProcessesEnded());
    EXPECT_EQ(std::vector<std::string>{"QuillMapper 3.0 Uninstall | Uninstall Complete"}, boxes.Summary());
    EXPECT_FALSE(harness::FolderExists(dir));
    EXPECT_FALSE(harness::RegKeyExists(HKEY_LOCAL_MACHINE, kGlobalsKey));
    EXPECT_FALSE(harness::RegKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
}

INSTANTIATE_TEST_SUITE_P(Versions, PackageOnWindowsVersion, ::testing::Values("win98", "winxp", "win7", "win10"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
