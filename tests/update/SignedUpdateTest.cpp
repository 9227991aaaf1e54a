// Updates published with tools/publish-update and served on 127.0.0.1 (the
// build's fixtures/updates): a setup program carrying the test update key
// installs only what is signed with its private key, no build installs an
// older release, another language's release or, from a keyed build, a setup
// program without a key; a build without the key updates as before.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Harness.h"
#include "UpdateFixture.h"

namespace {

const char kInstalledVersion[] = "3.00.005.02";
const char kCaption[] = "QuillMapper Update Error";
const char kUnverified[] =
    "The update could not be verified: its signature is missing or does not match the vendor's key. "
    "Nothing was installed.";

std::string Publication(const std::string& name, const std::string& file)
{
    return harness::FixturePath("updates\\" + name + "\\" + file);
}

class SignedUpdate : public UpdateFixture {
protected:
    // An installation of version 3.00.005.02 whose setup program is program.
    void Install(const std::string& program) { UpdateFixture::Install(program, kInstalledVersion); }

    // Serves a publication as the tool wrote it: the list at the server's
    // root, the cabinet and its signature under the publication's name.
    void ServePublication(const std::string& name)
    {
        const std::string folder = served + "\\" + name;
        ASSERT_TRUE(harness::MakeFolders(folder));
        ASSERT_TRUE(harness::CopyFileTo(Publication(name, "Updates.txt"), served + "\\Updates.txt"));
        ASSERT_TRUE(harness::CopyFileTo(Publication(name, "basic.cab"), folder + "\\basic.cab"));
        if (harness::FileExists(Publication(name, "basic.cab.sig"))) {
            ASSERT_TRUE(harness::CopyFileTo(Publication(name, "basic.cab.sig"), folder + "\\basic.cab.sig"));
        }
    }

    harness::ProcessResult RunUpdate()
    {
        return harness::RunProcess("\"" + installDir + "\\Setup.exe\" [OP]/P", installDir, 60000);
    }

    // The installation as a user would compare it: its files and version.
    std::map<std::string, std::string> Installation()
    {
        std::map<std::string, std::string> state;
        for (const auto& name : harness::ListFolder(installDir))
            state[name] = harness::ReadFileBytes(installDir + "\\" + name);
        harness::RegReadString(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicVer", &state["(BasicVer)"]);
        return state;
    }

    std::string InstalledVersion()
    {
        std::string version;
        harness::RegReadString(HKEY_LOCAL_MACHINE, kGlobalsKey, "BasicVer", &version);
        return version;
    }

    harness::BoxRecorder boxes;
};

TEST_F(SignedUpdate, KeyedBuildRefusesWhatItCannotVerifyOrMustNotInstall)
{
    Install(harness::FixturePath("setup-keyed\\Setup.exe"));
    const auto before = Installation();
    const struct {
        const char* name;
        const char* publication;
        const char* text;  // the box's text, or the part naming the reason
        void (*change)(const std::string& served);
    } cases[] = {
        {"a cabinet with one byte changed", "signed-newer", kUnverified,
         [](const std::string& served) {
             std::string cabinet = harness::ReadFileBytes(served + "\\signed-newer\\basic.cab");
             cabinet[cabinet.size() / 2] ^= 0x01;
             ASSERT_TRUE(harness::WriteFileBytes(served + "\\signed-newer\\basic.cab", cabinet));
         }},
        {"no signature", "signed-newer", kUnverified,
         [](const std::string& served) { ASSERT_TRUE(DeleteFileA((served + "\\signed-newer\\basic.cab.sig").c_str())); }},
        {"a signature made with another key", "other-key", kUnverified, nullptr},
        {"the signature of another cabinet", "signed-newer", kUnverified,
         [](const std::string& served) {
             ASSERT_TRUE(harness::CopyFileTo(Publication("signed-older", "basic.cab.sig"),
                                           served + "\\signed-newer\\basic.cab.sig"));
         }},
        {"an empty signature", "signed-newer", kUnverified,
         [](const std::string& served) {
             ASSERT_TRUE(harness::WriteFileBytes(served + "\\signed-newer\\basic.cab.sig", ""));
         }},
        {"an older signed release", "signed-older",
         "The update was not installed: its version 3.00.004.00 is older than the installed version 3.00.005.02.",
         nullptr},
        {"a signed release of another language", "signed-french",
         "The update was not installed: it is for the language French, this installation is English.", nullptr},
        {"a signed setup program without the key", "signed-without-key",
         "The update was not installed: its setup program carries no update key, so later updates could not be "
         "verified.",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        ServePublication(c.publication);
        if (c.change)
            c.change(served);
        const auto run = RunUpdate();
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(std::vector<std::string>{std::string(kCaption) + " | " + c.text}, boxes.Summary());
        EXPECT_EQ(before, Installation()) << "the installation is untouched";
        EXPECT_FALSE(harness::FolderExists(workFolder)) << "the downloaded and unpacked files are deleted";
        EXPECT_FALSE(harness::ProcessRunning("Setup.exe")) << "no new setup program was started";
    }
}

// Without an RSA provider that hashes with SHA-256 (the platform before
// Windows XP SP3; here the provider library is switched off) a keyed build
// cannot verify anything and refuses even a correctly signed update.
TEST_F(SignedUpdate, KeyedBuildRefusesUpdatesWhereThePlatformCannotVerify)
{
    Install(harness::FixturePath("setup-keyed\\Setup.exe"));
    const auto before = Installation();
    ServePublication("signed-newer");
    ASSERT_TRUE(harness::SetDllOverride("rsaenh", ""));
    ASSERT_TRUE(RunUpdate().finished);
    ASSERT_EQ(1u, boxes.Summary().size());
    EXPECT_EQ(kCaption, boxes.Boxes()[0].caption);
    EXPECT_EQ(0u, boxes.Boxes()[0].text.find("The update could not be verified: this system has no cryptographic "
                                             "provider for RSA signatures with SHA-256"))
        << boxes.Boxes()[0].text;
    EXPECT_EQ(before, Installation());
    EXPECT_FALSE(harness::FolderExists(workFolder));
}

// The whole update: the first stage verifies and unpacks, the new setup
// program deploys itself and the application, the clean-up removes the
// working folder.
TEST_F(SignedUpdate, SignedUpdateInstalls)
{
    Install(harness::FixturePath("setup-keyed\\Setup.exe"));
    ServePublication("signed-newer");
    const auto run = RunUpdate();
    ASSERT_TRUE(run.finished);
    ASSERT_TRUE(boxes.WaitForBoxes(1, 60000));
    EXPECT_EQ(std::vector<std::string>{"QuillMapper 3.0 Update | Update Complete"}, boxes.Summary());
    EXPECT_TRUE(harness::ReadFileBytes(installDir + "\\Setup.exe") ==
                harness::ReadFileBytes(harness::FixturePath("setup-keyed-newer\\Setup.exe")));
    EXPECT_TRUE(harness::ReadFileBytes(installDir + "\\QuillMapper.exe") ==
                harness::ReadFileBytes(harness::DistPath("QuillMapper.exe")));
    EXPECT_EQ("3.00.006.00", InstalledVersion());
    EXPECT_TRUE(harness::WaitUntil([&] { return !harness::FolderExists(workFolder); }, 30000));
    EXPECT_FALSE(harness::FileExists(installDir + "\\basic.cab.sig"));
}

// A build without the key fetches no signature and installs the tool's
// unsigned publication; the version check holds there too.
TEST_F(SignedUpdate, BuildWithoutKeyUpdatesWithoutSignature)
{
    Install(harness::DistPath("Setup.exe"));
    ASSERT_TRUE(harness::ReplaceResource(installDir + "\\Setup.exe", "SERVER", 130, "127.0.0.1"));
    const auto before = Installation();

    ServePublication("unsigned-older");
    ASSERT_TRUE(RunUpdate().finished);
    EXPECT_EQ(std::vector<std::string>{std::string(kCaption) +
                                       " | The update was not installed: its version 3.00.004.00 is older than "
                                       "the installed version 3.00.005.02."},
              boxes.Summary());
    EXPECT_EQ(before, Installation());

    boxes.Clear();
    ServePublication("unsigned-newer");
    ASSERT_TRUE(RunUpdate().finished);
    ASSERT_TRUE(boxes.WaitForBoxes(1, 60000));
    EXPECT_EQ(std::vector<std::string>{"QuillMapper 3.0 Update | Update Complete"}, boxes.Summary());
    EXPECT_TRUE(harness::ReadFileBytes(installDir + "\\Setup.exe") ==
                harness::ReadFileBytes(harness::FixturePath("setup-newer\\Setup.exe")));
    EXPECT_EQ("3.00.006.00", InstalledVersion());
}

}  // namespace
