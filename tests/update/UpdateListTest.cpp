// The update list read without the platform: which record each DirectX level
// and language gets, how records are formed from tokens, the byte complement
// that hides the addresses, and the address check.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Complemented.h"
#include "UpdateList.h"

namespace {

using harness::Complemented;

struct Choice {
    std::string dx3;
    std::string dx5;
};

// Reads list through a real stream, as the program does with the downloaded
// file; the URL buffers start with a marker to show what was left alone.
Choice Read(const std::string& list, const char* language = "English")
{
    std::FILE* stream = std::tmpfile();
    EXPECT_NE(nullptr, stream);
    std::fwrite(list.data(), 1, list.size(), stream);
    std::rewind(stream);
    char dx3[kMaxAddressLength + 1] = "unset";
    char dx5[kMaxAddressLength + 1] = "unset";
    ReadUpdateRecords(stream, ChooseUpdateKeys(language), dx3, dx5);
    std::fclose(stream);
    return {dx3, dx5};
}

TEST(UpdateKeys, LanguageSelectsLocalizedKeysExactly)
{
    const struct {
        const char* language;
        const char* dx3;
        const char* dx5;
    } cases[] = {
        {"English", "DX3", "DX5"},       {"French", "DX3_French", "DX5_French"},
        {"Spanish", "DX3_Spanish", "DX5_Spanish"}, {"German", "DX3_German", "DX5_German"},
        {"french", "DX3", "DX5"},        {"French ", "DX3", "DX5"},
        {"", "DX3", "DX5"},              {nullptr, "DX3", "DX5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language ? c.language : "(none)");
        const UpdateKeys keys = ChooseUpdateKeys(c.language);
        EXPECT_STREQ(c.dx3, keys.dx3);
        EXPECT_STREQ(c.dx5, keys.dx5);
    }
}

TEST(UpdateRecords, ChoosesTheLastRecordOfEachKey)
{
    const struct {
        const char* name;
        std::string list;
        const char* language;
        Choice expected;
    } cases[] = {
        {"plain keys", "DX3 x a3\nDX5 x a5\n", "English", {"a3", "a5"}},
        {"last record wins", "DX5 1 first\nDX3 1 three\nDX5 2 second\n", "English", {"three", "second"}},
        {"second token has no effect", "DX5 DX3 a5\n", "English", {"unset", "a5"}},
        {"any white space separates", "  DX3\ta\r\nb3\n\n DX5 \t b \f a5", "English", {"b3", "a5"}},
        {"keys are case sensitive", "dx3 x a3\nDx5 x a5\n", "English", {"unset", "unset"}},
        {"other keys skipped", "DX4 x a4\nDX5_German x g5\nDX3 x a3\n", "English", {"a3", "unset"}},
        {"French takes its own keys", "DX5 x plain\nDX5_French x french\nDX3_French x f3", "French",
         {"f3", "french"}},
        {"French without its keys", "DX3 x a3\nDX5 x a5\n", "French", {"unset", "unset"}},
        // A record cut short by the end of the list (a truncated download)
        // is not taken: its key never gets the address of the record before.
        {"incomplete last record", "DX3 x a3\nDX5 x", "English", {"a3", "unset"}},
        {"incomplete record after a complete one", "DX5 x a5\nDX3 y a3\nDX5", "English", {"a3", "a5"}},
        {"incomplete record of another key", "DX3 x a3\nDX4 x", "English", {"a3", "unset"}},
        {"incomplete record alone", "DX5 x", "English", {"unset", "unset"}},
        {"records follow tokens, not lines", "DX3 x\na3 DX5\nx a5", "English", {"a3", "a5"}},
        {"empty list", "", "English", {"unset", "unset"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Choice choice = Read(c.list, c.language);
        EXPECT_EQ(c.expected.dx3, choice.dx3);
        EXPECT_EQ(c.expected.dx5, choice.dx5);
    }
}

// A token over its limit would overrun the program's buffers: its record is
// skipped whole, and the tokens after it still form the same records.
TEST(UpdateRecords, SkipsRecordsWithOverLongTokens)
{
    const std::string key99(99, 'K');
    const std::string longest(kMaxAddressLength, 'a');
    const struct {
        const char* name;
        std::string list;
        Choice expected;
    } cases[] = {
        {"address at its limit", "DX5 x " + longest, {"unset", longest}},
        {"address one over", "DX5 x " + longest + "a\nDX3 x a3", {"a3", "unset"}},
        {"over-long address after a good one", "DX5 x good\nDX5 x " + longest + "a", {"unset", "good"}},
        {"key one over", "DX5" + std::string(97, '_') + " x a5\nDX3 x a3", {"a3", "unset"}},
        {"key at its limit is still read", key99 + " x a\nDX3 x a3", {"a3", "unset"}},
        {"second token one over", "DX5 " + std::string(100, 'x') + " a5\nDX3 x a3", {"a3", "unset"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Choice choice = Read(c.list);
        EXPECT_EQ(c.expected.dx3, choice.dx3);
        EXPECT_EQ(c.expected.dx5, choice.dx5);
    }
}

// Addresses travel complemented: bytes 0x80 to 0xFF, never white space.
TEST(UpdateRecords, ComplementedAddressReadsBack)
{
    const std::string url = "http://127.0.0.1/updates/basic.cab?v=3";
    const Choice choice = Read("DX5 3.00.005 " + Complemented(url) + "\n");
    std::string address = choice.dx5;
    ComplementText(&address[0]);
    EXPECT_EQ(url, address);
}

TEST(ComplementText, ComplementsEveryByteInPlace)
{
    char empty[] = "";
    ComplementText(empty);
    EXPECT_STREQ("", empty);
    ComplementText(nullptr);

    std::string high;
    for (int c = 0x80; c <= 0xFE; ++c)
        high += static_cast<char>(c);
    std::string text = high;
    ComplementText(&text[0]);
    for (size_t i = 0; i < text.size(); ++i)
        ASSERT_EQ(0x7F - static_cast<int>(i), static_cast<unsigned char>(text[i]));

    // Addresses up to the list's 2083 characters come back whole.
    const std::string longText(2083, 'q');
    std::string round = longText;
    ComplementText(&round[0]);
    EXPECT_EQ(Complemented(longText), round);
    ComplementText(&round[0]);
    EXPECT_EQ(longText, round);
}

// The host goes in as it is: a format directive in it is text, a host at the
// copy's limit or an address over the buffer is refused with an empty result.
TEST(ComposeListUrl, PutsHostIntoListAddress)
{
    const std::string limitHost(kHostNameSize - 1, 'h');
    const std::string overHost(kHostNameSize, 'h');
    const struct {
        const char* name;
        const char* host;
        std::size_t size;
        bool composed;
        std::string url;
    } cases[] = {
        {"plain host", "127.0.0.1", 2084, true, "http://127.0.0.1/Updates.txt"},
        {"directive in host", "%s%n%d", 2084, true, "http://%s%n%d/Updates.txt"},
        {"host at its limit", limitHost.c_str(), 2084, true, "http://" + limitHost + "/Updates.txt"},
        {"host one over", overHost.c_str(), 2084, false, ""},
        {"null host", nullptr, 2084, false, ""},
        {"address just fits", "ab", 22, true, "http://ab/Updates.txt"},
        {"address one over", "abc", 22, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char url[2084] = "unset";
        EXPECT_EQ(c.composed, ComposeListUrl(c.host, url, c.size));
        EXPECT_EQ(c.url, url);
    }
}

TEST(IsHttpUrl, AcceptsOnlyPlainHttpAddresses)
{
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"http://127.0.0.1/basic.cab", true},
        {"HTTP://Example.COM:8080/a?b=c", true},
        {"http://h", true},
        {"http://", false},
        {"https://127.0.0.1/basic.cab", false},
        {"ftp://127.0.0.1/basic.cab", false},
        {"file:///c:/basic.cab", false},
        {"127.0.0.1/basic.cab", false},
        {"", false},
        {nullptr, false},
        {"http://127.0.0.1/a b", false},
        {"http://127.0.0.1/a?x\r\nHost: other", false},
        {"http://127.0.0.1/a\x7f", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url ? c.url : "(null)");
        EXPECT_EQ(c.accepted, IsHttpUrl(c.url));
    }
}

}  // namespace
