// The package of dist/ as a user runs it: started from a download folder,
// under each Windows version setting the product supports, it installs exactly
// the files of dist/ with the version it carries, and the registered uninstall
// command removes them again. Wine runs every program with full administrator
// rights, so the elevation that the programs' manifests ask for is not seen
// here; these runs show that the manifest stops no version from starting them.
#include <gtest/gtest.h>

#include "Bench.h"
#include "InstallBench.h"

using bench::BoxRecorder;

namespace {

const char kGlobals[] = "Software\\Corvane\\QuillMapper Globals";
const char kUninstallEntry[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QuillMapper";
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
    return bench::WaitUntil([] { return !bench::ProcessRunning("Setup.exe"); }, 60000);
}

class PackageOnWindowsVersion : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(PackageOnWindowsVersion, InstallsTheFilesOfDistAndUninstalls)
{
    const std::string version = ResourceText(bench::DistPath("QMv30.exe"), "QM_VERSION", 136);
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(version, ResourceText(bench::DistPath("Setup.exe"), "QM_VERSION", 129)) << "one version in both";

    ASSERT_TRUE(bench::SetWindowsVersion(GetParam()));
    install_bench::CaptureBrowser();
    ASSERT_TRUE(bench::MakeFolders(kDownloads));
    const std::string package = std::string(kDownloads) + "\\QMv30.exe";
    ASSERT_TRUE(bench::CopyFileTo(bench::DistPath("QMv30.exe"), package));

    BoxRecorder boxes;
    const auto run = bench::RunProcess("\"" + package + "\"", kDownloads, 120000);
    ASSERT_TRUE(run.started) << run.lastError;
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(std::vector<std::string>{"QuillMapper 3.0 Install | Install Complete"}, boxes.Summary());
    EXPECT_FALSE(bench::FolderExists(bench::TempFolder() + "\\QMInst"));

    const std::string dir = install_bench::InstallFolder();
    for (const char* file : {"Setup.exe", "QuillMapper.exe", "qmap_default.htm"}) {
        const std::string shipped = bench::ReadFileBytes(bench::DistPath(file));
        ASSERT_FALSE(shipped.empty()) << file;
        EXPECT_TRUE(shipped == bench::ReadFileBytes(dir + "\\" + file)) << file << " differs from dist/";
    }
    install_bench::ExpectRegistryTable(dir, version);
    EXPECT_TRUE(install_bench::RecordedCommandLines().empty()) << "no prerequisite page opened";

    boxes.Clear();
    std::string command;
    ASSERT_TRUE(bench::RegReadString(HKEY_LOCAL_MACHINE, kUninstallEntry, "UninstallString", &command));
    const auto uninstall = bench::RunProcess(command, "C:\\", 60000);
    ASSERT_TRUE(uninstall.finished);
    ASSERT_TRUE(SetupProcessesEnded());
    EXPECT_EQ(std::vector<std::string>{"QuillMapper 3.0 Uninstall | Uninstall Complete"}, boxes.Summary());
    EXPECT_FALSE(bench::FolderExists(dir));
    EXPECT_FALSE(bench::RegKeyExists(HKEY_LOCAL_MACHINE, kGlobals));
    EXPECT_FALSE(bench::RegKeyExists(HKEY_LOCAL_MACHINE, kUninstallEntry));
}

INSTANTIATE_TEST_SUITE_P(Versions, PackageOnWindowsVersion, ::testing::Values("win98", "winxp", "win7", "win10"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
