// One line of the run log: its stamp, its UTF-8 text, and what keeps an entry
// on one line.
#include <gtest/gtest.h>

#include <string>

#include "LogLine.h"

namespace {

// The moment is fixed, so only the UTC offset differs between calls.
LogTime Moment(int offsetMinutes)
{
    LogTime time;
    time.year = 2024;
    time.month = 5;
    time.day = 1;
    time.hour = 9;
    time.minute = 3;
    time.second = 7;
    time.millisecond = 45;
    time.offsetMinutes = offsetMinutes;
    return time;
}

std::string Compose(const std::u16string& text, int offsetMinutes = 120, std::size_t size = kLogLineSize)
{
    // The buffer is filled with 0x7f, so comparing the returned length with the text up to the
    // first NUL shows that the terminator was written and that the length leaves the NUL out.
    std::string buffer(size, '\x7f');
    const std::size_t length = ComposeLogLine(&buffer[0], size, Moment(offsetMinutes), "Setup", 1234, text.c_str(),
                                              text.size());
    EXPECT_EQ(length, std::string(buffer.c_str()).size());
    return buffer.c_str();
}

// An offset of 120 minutes prints as +02:00. The program name and the process number follow, each
// after a blank.
const std::string kStamp = "2024-05-01T09:03:07.045+02:00 Setup 1234 ";

TEST(LogLine, StampProgramProcessThenText)
{
    // A tab stays, while other control characters and 0x7f become "?". Each unpaired surrogate
    // becomes U+FFFD, and its bytes end a literal before "b" so that the hex escape stops there.
    const struct {
        const char* name;
        std::u16string text;
        int offset;
        std::string line;
    } cases[] = {
        {"plain", u"exit code 0 (success)", 120, kStamp + "exit code 0 (success)\r\n"},
        {"west of UTC", u"x", -330, "2024-05-01T09:03:07.045-05:30 Setup 1234 x\r\n"},
        {"UTC", u"x", 0, "2024-05-01T09:03:07.045+00:00 Setup 1234 x\r\n"},
        {"line breaks escaped", u"newer then the one.\nUse \"Add-Remove\"", 120,
         kStamp + "newer then the one.\\nUse \"Add-Remove\"\r\n"},
        {"system text's line end dropped", u"Access is denied.\r\n", 120, kStamp + "Access is denied.\r\n"},
        {"carriage return inside", u"a\rb", 120, kStamp + "a\\rb\r\n"},
        {"control characters", u"a\x01\tb\x7f", 120, kStamp + "a?\tb?\r\n"},
        {"Latin-1 and euro in UTF-8", u"Caf\u00e9 \u20ac", 120, kStamp + "Caf\xc3\xa9 \xe2\x82\xac\r\n"},
        {"surrogate pair", u"\U0001F600", 120, kStamp + "\xf0\x9f\x98\x80\r\n"},
        {"unpaired surrogates", std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00), 120,
         kStamp + "a\xef\xbf\xbd" "b\xef\xbf\xbd\r\n"},
        {"empty", u"", 120, kStamp + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.line, Compose(c.text, c.offset));
    }
}

TEST(LogLine, LongTextCutAfterAWholeCharacter)
{
    // Room for the stamp, ten bytes of text, "...", CR LF and the NUL.
    const std::size_t size = kStamp.size() + 10 + 6;
    // Ten bytes of text fit as they are. "012345678" plus the euro sign is 12 bytes, and it is cut
    // even though 13 bytes are free, because the cut keeps room for "..." and leaves only ten
    // bytes for text.
    EXPECT_EQ(kStamp + "0123456789\r\n", Compose(u"0123456789", 120, size));
    EXPECT_EQ(kStamp + "0123456789...\r\n", Compose(u"0123456789A", 120, size));
    // A three-byte character that would straddle the cut is left out whole.
    EXPECT_EQ(kStamp + "012345678...\r\n", Compose(u"012345678\u20ac", 120, size));
    // Not even the stamp fits: nothing.
    char small[20];
    // Twenty bytes hold less than the 38-byte stamp, so nothing is written and the length is 0.
    EXPECT_EQ(0u, ComposeLogLine(small, sizeof(small), Moment(0), "Setup", 1, u"x", 1));
}

}  // namespace
