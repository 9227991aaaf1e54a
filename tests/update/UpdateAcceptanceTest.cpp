// Which unpacked updates the first stage lets run, and where the signature of
// an update cabinet is fetched from.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "UpdateAcceptance.h"

namespace {

TEST(JudgeUpdate, RefusesDowngradesOtherLanguagesAndUpdatesThatDropTheKey)
{
    const SetupIdentity english{"3.00.005.02", "English", false};
    // The true third field makes the running build demand a keyed update; the unkeyed build
    // accepts keyed and unkeyed updates alike.
    const SetupIdentity keyed{"3.00.005.02", "English", true};
    const struct {
        const char* name;
        SetupIdentity running;
        const char* installed;
        SetupIdentity update;
        UpdateRefusal expected;
    } cases[] = {
        {"newer", english, "3.00.005.02", {"3.00.006", "English", false}, UpdateRefusal::None},
        {"same version repairs", english, "3.00.005.02", {"3.00.005.02", "English", false}, UpdateRefusal::None},
        {"same version, other spelling", english, "3.00.005.02", {"3.0.5.2", "English", false}, UpdateRefusal::None},
        {"older", english, "3.00.005.02", {"3.00.005.01", "English", false}, UpdateRefusal::OlderVersion},
        {"older by a field, not by text", english, "3.00.010", {"3.00.9", "English", false},
         UpdateRefusal::OlderVersion},
        {"no version", english, "3.00.005.02", {nullptr, "English", false}, UpdateRefusal::NoVersion},
        {"empty version reads 0", english, "3.00.005.02", {"", "English", false}, UpdateRefusal::OlderVersion},
        {"no installed version", english, nullptr, {"0", "English", false}, UpdateRefusal::None},
        {"other language", english, "3.00.005.02", {"3.00.006", "French", false}, UpdateRefusal::OtherLanguage},
        {"language case matters", english, "3.00.005.02", {"3.00.006", "english", false},
         UpdateRefusal::OtherLanguage},
        {"language missing", english, "3.00.005.02", {"3.00.006", nullptr, false}, UpdateRefusal::OtherLanguage},
        {"neither has a language", {"3", nullptr, false}, "3", {"3", nullptr, false}, UpdateRefusal::None},
        {"keyed build, update without key", keyed, "3.00.005.02", {"3.00.006", "English", false},
         UpdateRefusal::NoUpdateKey},
        {"keyed build, keyed update", keyed, "3.00.005.02", {"3.00.006", "English", true}, UpdateRefusal::None},
        {"build without key, keyed update", english, "3.00.005.02", {"3.00.006", "English", true},
         UpdateRefusal::None},
        {"downgrade checked before the key", keyed, "3.00.005.02", {"3.00.004", "English", false},
         UpdateRefusal::OlderVersion},
    };
    // Row "downgrade checked before the key" fails both the version and the key check yet expects
    // OlderVersion, so the version check comes first.
    for (const auto& c : cases) {
        // SCOPED_TRACE names the row in any failure message, since all rows share one EXPECT_EQ.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, JudgeUpdate(c.running, c.installed, c.update));
    }
}

TEST(DescribeRefusal, NamesWhatWasFoundAndFallsBackWhenTheBufferIsSmall)
{
    const SetupIdentity running{"3.00.005.02", "English", true};
    // 200 bytes hold every full message here, so the exact wording can be checked.
    char text[200];
    DescribeRefusal(UpdateRefusal::OlderVersion, "3.00.005.02", running, {"3.00.004", "English", true}, text,
                    sizeof(text));
    EXPECT_STREQ("The update was not installed: its version 3.00.004 is older than the installed version 3.00.005.02.",
                 text);
    // An update with a null language is described with the word "none".
    DescribeRefusal(UpdateRefusal::OtherLanguage, "3", running, {"3", nullptr, true}, text, sizeof(text));
    EXPECT_STREQ("The update was not installed: it is for the language none, this installation is English.", text);
    // Texts from a resource are cut to 40 characters in the box.
    const std::string longVersion(300, '9');
    DescribeRefusal(UpdateRefusal::OlderVersion, longVersion.c_str(), running, {"1", "English", true}, text,
                    sizeof(text));
    // Finding exactly forty '9's followed by the period shows the 300-character version was cut to
    // its first 40 characters, not dropped.
    EXPECT_NE(nullptr, std::strstr(text, (std::string(40, '9') + ".").c_str())) << text;
    // 40 bytes cannot hold the full NoUpdateKey message, so the short fallback sentence is written
    // instead.
    char small[40];
    DescribeRefusal(UpdateRefusal::NoUpdateKey, "3", running, {"3", "English", false}, small, sizeof(small));
    EXPECT_STREQ("The update was not installed.", small);
}

TEST(MakeSignatureUrl, AppendsToThePathBeforeAnyQuery)
{
    const struct {
        const char* cabinet;
        const char* signature;
    } cases[] = {
        {"http://h/basic.cab", "http://h/basic.cab.sig"},
        {"http://h/get.cab?lang=fr&v=2", "http://h/get.cab.sig?lang=fr&v=2"},
        {"http://h/a.cab#part", "http://h/a.cab.sig#part"},
        {"http://h/a.cab?x#y", "http://h/a.cab.sig?x#y"},
        {"http://h", "http://h.sig"},
    };
    for (const auto& c : cases) {
        // 64 bytes hold every result in the table, so each call must succeed.
        char url[64];
        EXPECT_TRUE(MakeSignatureUrl(c.cabinet, url, sizeof(url)));
        EXPECT_STREQ(c.signature, url);
    }
    // The limit: exactly fitting is taken, one more is refused and leaves the
    // buffer empty.
    char url[24];
    const std::string fits = "http://h/" + std::string(sizeof(url) - 1 - 9 - 4, 'a');
    EXPECT_TRUE(MakeSignatureUrl(fits.c_str(), url, sizeof(url)));
    EXPECT_EQ(fits + ".sig", url);
    // One more 'a' would need 25 bytes; the call fails and the buffer is left empty rather than
    // holding a cut address.
    EXPECT_FALSE(MakeSignatureUrl((fits + "a").c_str(), url, sizeof(url)));
    EXPECT_STREQ("", url);
}

}  // namespace
