// The launcher's platform-free logic: the packed-file header and the older
// releases it removes.
#include <gtest/gtest.h>

#include <string>

#include "OldReleases.h"
#include "PackedFile.h"

// The header is 11 name bytes followed by the size in four little-endian bytes: 00 00 01 00 reads
// as 0x00010000 = 65536. The stream is whatever follows the 15-byte header, 34212 - 15 = 34197.
TEST(PackedFileHeader, ReadsLittleEndianSizeAndStreamLength)
{
    const unsigned char header[kPackedHeaderSize] = {'C', 'a', 'b', 'i', 'n', 'e', 't', '.', 'd', 'l', 'l',
                                                     0x00, 0x00, 0x01, 0x00};
    PackedFileHeader read;
    ASSERT_TRUE(ReadPackedFileHeader(header, 34212, &read));
    EXPECT_EQ(65536u, read.unpackedSize);
    EXPECT_EQ(34197u, read.streamSize);

    // Every byte of the size counts, the high one without sign extension.
    const unsigned char wide[kPackedHeaderSize] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x12, 0x34, 0x56, 0xF8};
    // A file exactly as long as the header has an empty stream.
    ASSERT_TRUE(ReadPackedFileHeader(wide, static_cast<std::uint32_t>(kPackedHeaderSize), &read));
    EXPECT_EQ(0xF8563412u, read.unpackedSize);
    EXPECT_EQ(0u, read.streamSize);
}

TEST(PackedFileHeader, RefusesFileShorterThanHeader)
{
    const unsigned char header[kPackedHeaderSize] = {};
    PackedFileHeader read;
    read.streamSize = 7;
    // Both 14 and 0 are below the header size; a refused read leaves the output untouched, as the
    // preset 7 shows.
    EXPECT_FALSE(ReadPackedFileHeader(header, 14, &read));
    EXPECT_FALSE(ReadPackedFileHeader(header, 0, &read));
    EXPECT_EQ(7u, read.streamSize);
}

TEST(OldReleases, ListedReleasesOnlyAndNeverPro)
{
    EXPECT_TRUE(NamesProduct("QuillMapper 3.00.001"));
    EXPECT_FALSE(NamesProduct("quillmapper"));
    // NamesProduct is expected to be case-sensitive. Releases such as 2.06.003 and 3.00.000 count
    // as old, with or without a leading v or trailing text; Pro and Professional editions, the
    // current 3.00.005, a bare 2.06 and an empty name do not.
    const struct {
        const char* displayName;
        bool old;
    } cases[] = {
        {"QuillMapper 2.06.003", true},
        {"QuillMapper 3.00.000", true},
        {"QuillMapper v3.00.001 (English)", true},
        {"QuillMapper Pro 3.00.001", false},
        {"QuillMapper 3.00.001 Professional", false},
        {"QuillMapper 3.00.005", false},
        {"QuillMapper 2.06", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.old, IsOldRelease(c.displayName)) << c.displayName;
}

TEST(OldReleases, SilentSwitchFollowsFirstUnwise)
{
    const struct {
        const char* command;
        const char* silent;
    } cases[] = {
        {"C:\\WINDOWS\\UNWISE.EXE C:\\QM\\INSTALL.LOG", "C:\\WINDOWS\\UNWISE.EXE /S C:\\QM\\INSTALL.LOG"},
        {"C:\\UNWISE.EXE", "C:\\UNWISE.EXE /S"},
        {"UNWISE.EXE UNWISE.EXE", "UNWISE.EXE /S UNWISE.EXE"},
        {"C:\\unwise.exe log", "C:\\unwise.exe log"},
        {"C:\\Other\\Setup.exe [OP]/U", "C:\\Other\\Setup.exe [OP]/U"},
    };
    // /S goes after the first UNWISE.EXE only, matched case-sensitively; a command without that
    // match comes back unchanged and the call still succeeds.
    for (const auto& c : cases) {
        char result[600];
        ASSERT_TRUE(MakeOldUninstallSilent(c.command, result, sizeof(result))) << c.command;
        EXPECT_STREQ(c.silent, result);
    }
}

TEST(OldReleases, SilentCommandThatDoesNotFitIsRefused)
{
    // 14 + 585 = 599 characters. The first 596 plus " /S" make 599, which fits a 600-byte buffer
    // with its terminator; the full command would need 602, so it is refused and the buffer is
    // left empty.
    const std::string command = "C:\\UNWISE.EXE " + std::string(585, 'x');  // 599 characters
    char result[600];
    ASSERT_TRUE(MakeOldUninstallSilent(command.substr(0, 596).c_str(), result, sizeof(result)));
    EXPECT_EQ(599u, std::string(result).size());
    EXPECT_FALSE(MakeOldUninstallSilent(command.c_str(), result, sizeof(result)));
    EXPECT_STREQ("", result);
}
