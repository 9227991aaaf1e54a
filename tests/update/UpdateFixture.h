// What the tests of the update stages start from: the tests' web server
// folder, an installation of the product and the update's working folder.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "Harness.h"
#include "ProductRegistry.h"

class UpdateFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        served = harness::ServedFolder();
        ASSERT_NE("", served) << "needs the tests' web server";
        installDir = harness::TempFolder() + "\\Quill Maps";
        workFolder = harness::TempFolder() + "\\QMInst";
    }
    void TearDown() override { harness::KillProcesses("QuillMapper.exe"); }

    // An installation of version whose setup program is a copy of program.
    void Install(const std::string& program, const std::string& version)
    {
        ASSERT_TRUE(harness::MakeFolders(installDir));
        ASSERT_TRUE(harness::CopyFileTo(program, installDir + "\\Setup.exe"));
        ASSERT_TRUE(harness::WriteFileBytes(installDir + "\\QuillMapper.exe", "installed application"));
        ASSERT_TRUE(harness::WriteFileBytes(installDir + "\\qmap_default.htm", "installed page"));
        ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicVer", version));
    }

    std::string served;
    std::string installDir;
    std::string workFolder;
};
