// The encoder's pieces where a fault would not show as a round-trip failure
// in every case: the Huffman codes' limits and completeness, the bit order,
// the CALL translation's rules, and the command line's grammar.
#include <gtest/gtest.h>

#include <vector>

#include "BitWriter.h"
#include "BlockWriter.h"
#include "CommandLine.h"
#include "E8Filter.h"
#include "Huffman.h"

namespace {

// The Kraft sum of the lengths, in units of 2^-16: 65536 for a complete code.
std::uint32_t KraftSum(const std::vector<std::uint8_t>& lengths)
{
    std::uint32_t sum = 0;
    for (std::uint8_t length : lengths)
        sum += length ? 65536u >> length : 0;
    return sum;
}

TEST(BuildCodeLengths, MakesCompleteCodesWithinTheLimit)
{
    // Fibonacci frequencies want codes as long as there are symbols.
    std::vector<std::uint32_t> fibonacci(40);
    fibonacci[0] = fibonacci[1] = 1;
    for (std::size_t i = 2; i < fibonacci.size(); ++i)
        fibonacci[i] = fibonacci[i - 1] + fibonacci[i - 2];
    const struct {
        std::vector<std::uint32_t> frequencies;
        int maxLength;
    } cases[] = {
        {fibonacci, 16}, {std::vector<std::uint32_t>(fibonacci.begin(), fibonacci.begin() + 8), 7},
        {std::vector<std::uint32_t>(656, 1), 16}, {{5, 0, 0, 9, 0, 1, 1, 0}, 7}, {std::vector<std::uint32_t>(20, 3), 15},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> lengths(c.frequencies.size());
        BuildCodeLengths(c.frequencies.data(), static_cast<int>(lengths.size()), c.maxLength, lengths.data());
        EXPECT_EQ(65536u, KraftSum(lengths));
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            EXPECT_LE(lengths[i], c.maxLength);
            EXPECT_EQ(c.frequencies[i] > 0, lengths[i] > 0) << i;
        }
    }
}

TEST(BuildCodeLengths, GivesALoneSymbolAPartner)
{
    const struct {
        std::vector<std::uint32_t> frequencies;
        std::vector<std::uint8_t> lengths;
    } cases[] = {
        {{0, 0, 0, 0}, {1, 1, 0, 0}},
        {{0, 0, 7, 0}, {1, 0, 1, 0}},
        {{7, 0, 0, 0}, {1, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> lengths(c.frequencies.size());
        BuildCodeLengths(c.frequencies.data(), 4, 16, lengths.data());
        EXPECT_EQ(c.lengths, lengths);
    }
}

TEST(AssignCodes, NumbersCodesCanonically)
{
    const std::uint8_t lengths[] = {2, 1, 3, 0, 3};
    std::uint16_t codes[5];
    AssignCodes(lengths, 5, codes);
    EXPECT_EQ(0b10, codes[0]);
    EXPECT_EQ(0b0, codes[1]);
    EXPECT_EQ(0b110, codes[2]);
    EXPECT_EQ(0b111, codes[4]);
}

TEST(WriteUncompressedStart, PadsOneToSixteenBitsThenStoresTheRepeatedOffsets)
{
    LzxRepeats reps;
    reps.r[0] = 0x11223344;
    const std::vector<std::uint8_t> offsets = {0x44, 0x33, 0x22, 0x11, 1, 0, 0, 0, 1, 0, 0, 0};
    const struct {
        int pending;
        std::vector<std::uint8_t> padding;  // the words before R0
    } cases[] = {
        {0, {0x00, 0x00}},  // already on a word: a whole zero word
        {5, {0x00, 0xF8}},
        {15, {0xFE, 0xFF}},
    };
    for (const auto& c : cases) {
        BitWriter out;
        out.Bits(0x7FFF, c.pending);
        WriteUncompressedStart(out, reps);
        std::vector<std::uint8_t> expected = c.padding;
        expected.insert(expected.end(), offsets.begin(), offsets.end());
        EXPECT_EQ(expected, out.Take()) << c.pending;
    }
}

TEST(BitWriter, FillsLittleEndianWordsFromTheTop)
{
    BitWriter out;
    out.Bits(0b101, 3);
    out.Bits(0x1234, 16);
    out.AlignToWord();
    const std::uint8_t raw[] = {0xAB};
    out.Bytes(raw, 1);
    // 101 0001 0010 0011 0100 + 13 zero bits: words 0xA246, 0x8000.
    EXPECT_EQ((std::vector<std::uint8_t>{0x46, 0xA2, 0x00, 0x80, 0xAB}), out.Take());
}

std::vector<std::uint8_t> Translated(std::vector<std::uint8_t> frame, std::uint32_t offset, std::int32_t size)
{
    TranslateE8Frame(frame.data(), static_cast<std::uint32_t>(frame.size()), offset, size);
    return frame;
}

TEST(TranslateE8Frame, FollowsTheFormatsRules)
{
    // A frame at 0x1000 of a folder translated up to 0x100000.
    std::vector<std::uint8_t> frame = {
        0xE8, 0x10, 0x00, 0x00, 0x00,  // 0: target 0x1015, stored as 0x1010 (the E8's position + 0x10)
        0xE8, 0xF0, 0xFF, 0xFF, 0xFF,  // 5: backwards to 0x0FF5, inside the folder
        0xE8, 0xFF, 0xFF, 0xFF, 0x00,  // 10: beyond the translation size: stays
        0xE8, 0x00, 0xE8, 0x10, 0x00,  // 15: stays; the E8 at 17 is part of it, not a call to 0x10
        0x00, 0x00,
        0xE8, 0x10, 0x00, 0x00, 0x00,  // 22: the last position looked at (size - 11)
        0xE8, 0x10, 0x00, 0x00, 0x00,  // 27: within the last 10 bytes: stays
        0x90,
    };
    std::vector<std::uint8_t> expected = frame;
    const std::uint8_t first[] = {0x10, 0x10}, second[] = {0xF5, 0x0F, 0x00, 0x00}, last[] = {0x26, 0x10};
    std::copy(first, first + 2, expected.begin() + 1);
    std::copy(second, second + 4, expected.begin() + 6);
    std::copy(last, last + 2, expected.begin() + 23);
    EXPECT_EQ(expected, Translated(frame, 0x1000, 0x100000));
    // Frames of 10 bytes or fewer, and frames from 1 GiB on, stay.
    const std::vector<std::uint8_t> short10(frame.begin(), frame.begin() + 10);
    EXPECT_EQ(short10, Translated(short10, 0x1000, 0x100000));
    EXPECT_EQ(frame, Translated(frame, 0x40000000, 0x7FFF0000));
}

TEST(ParseDosTime, TakesValidTimesOnly)
{
    const struct {
        const char* text;
        bool valid;
        std::uint16_t date, time;
    } cases[] = {
        {"2004-06-01T12:00:00", true, (24 << 9) | (6 << 5) | 1, 12 << 11},
        {"1980-01-01T00:00:00", true, (1 << 5) | 1, 0},
        {"2107-12-31T23:59:59", true, (127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29},
        {"2000-02-29T00:00:00", true, (20 << 9) | (2 << 5) | 29, 0},
        {"1900-02-29T00:00:00", false, 0, 0}, {"2100-02-29T00:00:00", false, 0, 0},
        {"2004-04-31T00:00:00", false, 0, 0}, {"2004-06-01T24:00:00", false, 0, 0},
        {"2004-06-01T12:60:00", false, 0, 0}, {"2004-06-01T12:00:60", false, 0, 0},
        {"2108-01-01T00:00:00", false, 0, 0}, {"2004-6-01T12:00:00", false, 0, 0},
        {"2004-06-01T12:00:00Z", false, 0, 0}, {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        std::uint16_t date = 0, time = 0;
        EXPECT_EQ(c.valid, ParseDosTime(c.text, date, time)) << c.text;
        if (c.valid) {
            EXPECT_EQ(c.date, date) << c.text;
            EXPECT_EQ(c.time, time) << c.text;
        }
    }
}

TEST(ParseCommandLine, ReadsOptionsInEitherFormAndFilesInOrder)
{
    MakeCabOptions options;
    ASSERT_EQ("", ParseCommandLine({"--compression=lzx:17", "out.cab", "--attributes", "1", "a/b.txt", "--", "-c=d",
                                    "e=f=g"},
                                   options));
    EXPECT_EQ(Compression::Lzx, options.compression.kind);
    EXPECT_EQ(17, options.compression.windowBits);
    EXPECT_EQ(1, options.attributes);
    EXPECT_EQ("out.cab", options.output);
    ASSERT_EQ(3u, options.inputs.size());
    EXPECT_EQ("a/b.txt", options.inputs[0].path);
    EXPECT_EQ("b.txt", options.inputs[0].name);
    EXPECT_EQ("-c", options.inputs[1].path);
    EXPECT_EQ("d", options.inputs[1].name);
    EXPECT_EQ("e=f", options.inputs[2].path);
    EXPECT_EQ("g", options.inputs[2].name);
    MakeCabOptions defaults;
    ASSERT_EQ("", ParseCommandLine({"out.cab", "in"}, defaults));
    EXPECT_EQ(Compression::Lzx, defaults.compression.kind);
    EXPECT_EQ(21, defaults.compression.windowBits);
    EXPECT_EQ(0x20, defaults.attributes);
}

}  // namespace
