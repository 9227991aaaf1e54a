// The update of a DirectX 3 machine end to end: the installed setup program
// probes a DirectDraw whose surfaces know only the older interfaces, takes
// the list's DX3 record over its DX5 one, and the three stages install the
// cabinet that record names (the build's fixtures/updates/dx-levels, made by
// tools/publish-update and served on 127.0.0.1).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Harness.h"
#include "UpdateFixture.h"

namespace {


std::string Published(const std::string& file)
{
    return harness::FixturePath("updates\\dx-levels\\" + file);
}

class DirectX3Update : public UpdateFixture {
protected:
    void SetUp() override
    {
        UpdateFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(Install(harness::FixturePath("setup-keyed\\Setup.exe"), "3.00.005.02"));
        // The list at the server's root, both cabinets with their signatures.
        ASSERT_TRUE(harness::MakeFolders(served + "\\dx-levels"));
        ASSERT_TRUE(harness::CopyFileTo(Published("Updates.txt"), served + "\\Updates.txt"));
        for (const char* file : {"dx3.cab", "dx3.cab.sig", "dx5.cab", "dx5.cab.sig"})
            ASSERT_TRUE(harness::CopyFileTo(Published(file), served + "\\dx-levels\\" + file));
    }
};

}  // namespace

TEST_F(DirectX3Update, TheDirectX3RecordsCabinetIsInstalled)
{
    // The published list names both levels, the DX5 cabinet first.
    const std::string list = harness::ReadFileBytes(Published("Updates.txt"));
    ASSERT_EQ(0u, list.find("DX5 ")) << list;
    ASSERT_NE(std::string::npos, list.find("\nDX3 ")) << list;
    const std::string dx3Page = harness::ReadFileBytes(Published("dx3-page\\qmap_default.htm"));
    ASSERT_NE(dx3Page, harness::ReadFileBytes(Published("dx5-page\\qmap_default.htm")));

    ASSERT_TRUE(harness::CopyFileTo(harness::FixturePath("OlderDirectDraw.dll"), harness::SystemFolder() + "\\ddraw.dll"));
    ASSERT_TRUE(harness::SetDllOverride("ddraw", "n"));
    const std::string probeReport = harness::TempFolder() + "\\ddraw-fixture.txt";
    DeleteFileA(probeReport.c_str());

    harness::BoxRecorder boxes;
    const auto run = harness::RunProcess("\"" + installDir + "\\Setup.exe\" [OP]/P", installDir, 60000);
    ASSERT_TRUE(run.finished);
    ASSERT_TRUE(boxes.WaitForBoxes(1, 60000)) << "the update did not complete";
    EXPECT_EQ(std::vector<std::string>{"QuillMapper 3.0 Update | Update Complete"}, boxes.Summary());
    // The older DirectDraw was the one probed, and released in full.
    EXPECT_EQ("alive=0 freed=1", harness::ReadFileBytes(probeReport));

    EXPECT_EQ(dx3Page, harness::ReadFileBytes(installDir + "\\qmap_default.htm")) << "the DX3 record's cabinet";
    EXPECT_TRUE(harness::ReadFileBytes(installDir + "\\Setup.exe") ==
                harness::ReadFileBytes(harness::FixturePath("setup-keyed-newer\\Setup.exe")));
    EXPECT_TRUE(harness::ReadFileBytes(installDir + "\\QuillMapper.exe") ==
                harness::ReadFileBytes(harness::DistPath("QuillMapper.exe")));
    std::string version;
    EXPECT_TRUE(harness::RegReadString(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicVer", &version));
    EXPECT_EQ("3.00.006.00", version);
    EXPECT_TRUE(harness::WaitUntil([&] { return !harness::FolderExists(workFolder); }, 30000))
        << "the clean-up removes the working folder";
}
