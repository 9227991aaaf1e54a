// The writer's corpus: every case is written by qm-makecab and must come
// back byte for byte through three independent readers (libmspack, and the
// cabextract and gcab programs; gcab decodes each CFDATA on its own, as the
// platform's decompressor does), in a cabinet laid out as the format and
// the platform's decompressor want it. The LZX cases also go through the
// tests' strict reader, which says whether each case reached the edge of
// the format it is there for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CabinetLayout.h"
#include "CorpusData.h"
#include "LzxReader.h"
#include "MakeCabRun.h"
#include "MspackReader.h"

namespace {

// One input file: the name it gets under in/ and in the cabinet, and its exact bytes.
struct CorpusFile {
    std::string name;
    Bytes data;
};

// What the LZX stream of a case must have used.
struct LzxEdges {
    std::uint32_t longestMatch = 0;      // 0: any
    std::uint32_t farthestDistance = 0;  // 0: any
    // When set, the strict reader must have seen at least one uncompressed block (type 3).
    bool uncompressedBlock = false;
    // When set, at least one aligned-offset block (type 2) must appear.
    bool alignedBlock = false;
};

struct CorpusCase {
    std::string title;
    std::string compression;  // the --compression value; "" for the default
    std::vector<CorpusFile> files;
    // Defaults to no requirement, which every case without a fourth initializer gets.
    LzxEdges edges = {};
};

std::vector<CorpusCase> Corpus()
{
    // 32768 is the uncompressed size of every full CFDATA, as ExpectLayout checks; the frame - 1,
    // frame and frame + 1 cases sit on either side of that boundary.
    const std::uint32_t frame = 32768;
    std::vector<CorpusCase> cases = {
        {"EmptyFile", "", {{"empty.txt", {}}}},
        {"OneByte", "", {{"one.txt", {'x'}}}},
        {"EndsOnAFrame", "", {{"frame.txt", TextLike(frame, 1)}}},
        {"EndsOneByteShortOfAFrame", "", {{"short.txt", TextLike(frame - 1, 2)}}},
        {"EndsOneByteIntoAFrame", "", {{"over.txt", TextLike(frame + 1, 3)}}},
        {"FilesAcrossFrames", "", {{"a.txt", TextLike(frame - 5, 4)}, {"b.bin", {}}, {"c.bin", CodeLike(2 * frame + 7, 5)},
                                   {"d.txt", {'d'}}}},
        {"Incompressible", "", {{"random.bin", RandomBytes(3 * frame + 1, 6)}}, {0, 0, true, false}},
        {"IncompressibleBetweenText", "", {{"text1.txt", TextLike(2 * frame + 100, 7)},
                                           {"random.bin", RandomBytes(2 * frame, 8)},
                                           {"text2.txt", TextLike(frame, 9)}}, {0, 0, true, false}},
        {"StoredFrameBetweenMatches", "", {{"stored.bin", StoredFrameBetweenMatches(22)}}, {0, 0, true, false}},
        {"AlignedOffsets", "", {{"records.bin", AlignedRecords(200000, 23)}}, {0, 0, false, true}},
        {"LongRuns", "", {{"runs.bin", Runs(600000)}}},
        {"LongestMatches", "", {{"repeats.bin", [] {
                                     // A 700-byte random piece is repeated 200 times, so every
                                     // later copy matches at distance 700 and matches can run as
                                     // long as the encoder allows; the case requires the longest
                                     // to be 257.
                                     Bytes piece = RandomBytes(700, 10), data;
                                     for (int i = 0; i < 200; ++i)
                                         data.insert(data.end(), piece.begin(), piece.end());
                                     return data;
                                 }()}}, {257, 0, false, false}},
        {"GreatestDistanceOf32KWindow", "lzx:15", {{"far.txt", PieceAtDistance((1u << 15) - 3, 11)}},
         {0, (1u << 15) - 3, false, false}},
        {"GreatestDistanceOf2MWindow", "lzx:21", {{"far.txt", PieceAtDistance((1u << 21) - 3, 12)}},
         {0, (1u << 21) - 3, false, false}},
        {"E8AtFrameEndsAndInTheLast10Bytes", "", {{"calls.bin", E8AtEdges(4 * frame + 5000, 13)}}},
        {"LongestName", "", {{std::string(255, 'n'), TextLike(100, 14)}}},
        {"StoredMixed", "none", {{"a.txt", TextLike(frame + 3, 15)}, {"b.bin", RandomBytes(1000, 16)}, {"c", {}}}},
        {"MszipMixed", "mszip", {{"a.txt", TextLike(3 * frame + 3, 17)}, {"b.bin", RandomBytes(frame, 18)},
                                 {"c.bin", CodeLike(2 * frame, 19)}, {"d", {}}}},
        {"MszipEmpty", "mszip", {{"empty", {}}}},
    };
    // Code through every window size.
    for (int bits = 15; bits <= 21; ++bits)
        cases.push_back({"CodeInWindow" + std::to_string(bits), "lzx:" + std::to_string(bits),
                         {{"code.bin", CodeLike(300000, 20)}, {"text.txt", TextLike(100000, 21)}}});
    // Seven more cases, CodeInWindow15 to CodeInWindow21, have been appended, one per LZX window
    // size; every title must be unique because titles become test names.
    return cases;
}

// Returns an empty string when the two are equal, so callers compare against "" and a message
// appears only on failure.
std::string FirstDifference(const Bytes& expected, const Bytes& actual)
{
    if (expected == actual)
        return "";
    std::size_t i = 0;
    // i stops at the first mismatch, or at the shorter size when one is a prefix of the other; 5
    // expected bytes against their first 3 give "sizes 5 and 3, first difference at 3".
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i])
        ++i;
    return "sizes " + std::to_string(expected.size()) + " and " + std::to_string(actual.size()) +
           ", first difference at " + std::to_string(i);
}

std::uint16_t CompressionType(const std::string& compression)
{
    if (compression == "none")
        return 0;
    if (compression == "mszip")
        return 1;
    // LZX is type 3 with the window bits in the high byte: the default gives 3 | 21 << 8 = 0x1503,
    // and "lzx:17" parses the digits after its four-character prefix, giving 0x1103.
    return static_cast<std::uint16_t>(3 | (compression.empty() ? 21 : std::stoi(compression.substr(4))) << 8);
}

void ExpectLayout(const Bytes& cabinet, const CorpusCase& c)
{
    CabinetLayout layout;
    std::string error;
    ASSERT_TRUE(ReadLayout(cabinet, layout, error)) << error;
    EXPECT_EQ(cabinet.size(), layout.cabinetSize);
    // Every case must come out as one folder, with no cabinet flags, set id or cabinet index.
    EXPECT_EQ(1, layout.folders);
    EXPECT_EQ(c.files.size(), layout.files);
    EXPECT_EQ(0, layout.flags);
    EXPECT_EQ(0, layout.setId);
    EXPECT_EQ(0, layout.cabinetIndex);
    EXPECT_EQ(CompressionType(c.compression), layout.compressionType);
    std::size_t total = 0;
    for (const CorpusFile& file : c.files)
        total += file.data.size();
    // The frame count is the total rounded up to whole frames: 65543 bytes give 3, and an empty
    // folder gives 0.
    ASSERT_EQ((total + 32767) / 32768, layout.frames.size());
    for (std::size_t i = 0; i < layout.frames.size(); ++i) {
        // Every frame except the last holds exactly 32768 bytes and the last holds the rest; a
        // total of 32769 gives 32768 and then 1.
        const std::size_t expected = i + 1 < layout.frames.size() ? 32768 : total - 32768 * i;
        EXPECT_EQ(expected, layout.frames[i].uncompressed) << "frame " << i;
        // A frame's compressed size may exceed 32768 by at most 6144 bytes.
        EXPECT_LE(layout.frames[i].compressed, 32768u + 6144u) << "frame " << i;
    }
}

// The strict reader decodes the folder to the files' data and finds the
// edges the case is there for.
void ExpectStrictLzxRead(const Bytes& cabinet, const CorpusCase& c)
{
    CabinetLayout layout;
    std::string error;
    ASSERT_TRUE(ReadLayout(cabinet, layout, error)) << error;
    std::vector<LzxFrameData> frames;
    // Slices each CFDATA's compressed bytes out of the cabinet by offset and length, paired with
    // its uncompressed size.
    for (const LayoutFrame& frame : layout.frames)
        frames.push_back({Bytes(cabinet.begin() + frame.offset, cabinet.begin() + frame.offset + frame.compressed),
                          frame.uncompressed});
    Bytes folder, expected;
    for (const CorpusFile& file : c.files)
        expected.insert(expected.end(), file.data.begin(), file.data.end());
    LzxStreamFacts facts;
    // The window bits are the high byte of the compression type, as CompressionType builds it.
    ASSERT_TRUE(ReadLzxFolder(frames, layout.compressionType >> 8, folder, facts, error)) << error;
    EXPECT_EQ("", FirstDifference(expected, folder));
    // The E8 flag must be set exactly when the folder exceeds 10 bytes, and the translation size
    // must then equal the folder's size; otherwise it must be 0.
    EXPECT_EQ(expected.size() > 10, facts.e8);
    EXPECT_EQ(facts.e8 ? expected.size() : 0, facts.translationSize);
    // A zero edge means no requirement, so only the fields a case sets are checked.
    if (c.edges.longestMatch) {
        EXPECT_EQ(c.edges.longestMatch, facts.longestMatch);
    }
    if (c.edges.farthestDistance) {
        EXPECT_EQ(c.edges.farthestDistance, facts.farthestDistance);
    }
    // blocks is indexed by block type: 3 counts uncompressed blocks and 2 counts aligned-offset
    // blocks.
    EXPECT_TRUE(!c.edges.uncompressedBlock || facts.blocks[3] > 0) << "no uncompressed block";
    EXPECT_TRUE(!c.edges.alignedBlock || facts.blocks[2] > 0) << "no aligned-offset block";
}

void ExpectLibmspackReads(const Bytes& cabinet, const CorpusCase& c)
{
    std::vector<ReadFile> files;
    std::string error;
    ASSERT_TRUE(ReadCabinetWithMspack(cabinet, files, error)) << error;
    // Files must come back in the order given on the command line, with their names unchanged.
    ASSERT_EQ(c.files.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(c.files[i].name, files[i].name);
        EXPECT_EQ("", FirstDifference(c.files[i].data, files[i].data)) << files[i].name;
        // Every file must carry attributes 0x20 and the timestamp 2004-06-01 12:00:00.
        EXPECT_EQ(0x20, files[i].attributes);
        EXPECT_EQ(2004, files[i].year);
        EXPECT_EQ(6, files[i].month);
        EXPECT_EQ(1, files[i].day);
        EXPECT_EQ(12, files[i].hour);
        EXPECT_EQ(0, files[i].minute + files[i].second);
    }
}

// program extracts the cabinet into a folder of its own; every file must be
// there as it went in.
void ExpectProgramExtracts(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& folder, const CorpusCase& c)
{
    const RunResult result = RunProgram(program, arguments);
    ASSERT_EQ(0, result.exitCode) << program << ": " << result.errors;
    // Counting the folder's entries catches extra files as well as missing ones.
    ASSERT_EQ(c.files.size(), ListFolder(folder).size()) << program;
    for (const CorpusFile& file : c.files)
        EXPECT_EQ("", FirstDifference(file.data, ReadBytes(folder + "/" + file.name))) << program << " " << file.name;
}

// A failing case shows its title, not its bytes.
void PrintTo(const CorpusCase& c, std::ostream* out)
{
    *out << c.title;
}

// Each CorpusCase becomes one parameterised test, named by its title.
class CabinetCorpus : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(CabinetCorpus, ComesBackWholeThroughEveryReader)
{
    const CorpusCase& c = GetParam();
    TempFolder folder;
    // in holds the inputs, and each extraction program gets its own folder so their results can't
    // mix.
    for (const char* sub : {"in", "cabextract", "gcab"})
        MakeFolder(folder / sub);
    std::vector<std::string> arguments;
    // A case with an empty compression passes no option, so the writer's default is what gets
    // tested.
    if (!c.compression.empty())
        arguments = {"--compression", c.compression};
    // The output path comes first and the inputs follow in case order, which sets the order of the
    // files in the cabinet.
    arguments.push_back(folder / "out.cab");
    for (const CorpusFile& file : c.files) {
        WriteBytes(folder / ("in/" + file.name), file.data);
        arguments.push_back(folder / ("in/" + file.name));
    }
    const RunResult result = RunMakeCab(arguments);
    ASSERT_EQ(0, result.exitCode) << result.errors;
    // A successful run must also write nothing to its error stream.
    EXPECT_EQ("", result.errors);
    const Bytes cabinet = ReadBytes(folder / "out.cab");
    ExpectLayout(cabinet, c);
    ExpectLibmspackReads(cabinet, c);
    // Only LZX cases (low byte 3) go through the strict reader; stored and MSZIP cases skip it.
    if ((CompressionType(c.compression) & 0xFF) == 3)
        ExpectStrictLzxRead(cabinet, c);
    ExpectProgramExtracts("cabextract", {"-q", "-d", folder / "cabextract", folder / "out.cab"}, folder / "cabextract", c);
    ExpectProgramExtracts("gcab", {"-x", "-C", folder / "gcab", folder / "out.cab"}, folder / "gcab", c);
}

// Corpus() builds every case's data once, when the suite is instantiated.
INSTANTIATE_TEST_SUITE_P(Cases, CabinetCorpus, ::testing::ValuesIn(Corpus()),
                         [](const ::testing::TestParamInfo<CorpusCase>& info) { return info.param.title; });

}  // namespace
