// The writer's command line as a program: what it stores for the options,
// the names, and what it refuses (with a message, a non-zero exit, and
// nothing written: a cabinet already there stays as it was, and no
// temporary file is left beside it).
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "CabinetLayout.h"
#include "CorpusData.h"
#include "MakeCabRun.h"
#include "MspackReader.h"

namespace {

// EXPECT rather than ASSERT, so a failed read still returns what was read and the caller's size
// check reports it.
std::vector<ReadFile> ReadBack(const std::string& cabinet)
{
    std::vector<ReadFile> files;
    std::string error;
    EXPECT_TRUE(ReadCabinetWithMspack(ReadBytes(cabinet), files, error)) << error;
    return files;
}

TEST(MakeCab, StoresTheGivenTimeAndAttributesForEveryFile)
{
    TempFolder folder;
    WriteBytes(folder / "a", TextLike(5000, 1));
    // An empty file, so the stored time and attributes are checked on a file with no data too.
    WriteBytes(folder / "b", {});
    // 2107 is the last year the cabinet's 7-bit year field holds, 1980 + 127.
    const RunResult result = RunMakeCab({"--time=2107-12-31T23:59:59", "--attributes", "0x21", "--compression=mszip",
                                         folder / "out.cab", folder / "a", folder / "b"});
    ASSERT_EQ(0, result.exitCode) << result.errors;
    const std::vector<ReadFile> files = ReadBack(folder / "out.cab");
    ASSERT_EQ(2u, files.size());
    for (const ReadFile& file : files) {
        EXPECT_EQ(0x21, file.attributes);
        EXPECT_EQ(2107, file.year);
        EXPECT_EQ(12, file.month);
        EXPECT_EQ(31, file.day);
        EXPECT_EQ(23, file.hour);
        EXPECT_EQ(59, file.minute);
        EXPECT_EQ(58, file.second);  // two-second steps
    }
}

TEST(MakeCab, StoresNamesAsGivenAfterTheLastEqualsSignElseTheBaseName)
{
    TempFolder folder;
    MakeFolder(folder / "sub");
    WriteBytes(folder / "sub/plain.txt", {'p'});
    WriteBytes(folder / "sub/x=y", {'q'});
    // "x=y=Stored Name.txt" splits at its last '=', reading sub/x=y and storing "Stored Name.txt";
    // plain.txt is stored twice under two names.
    const RunResult result = RunMakeCab({folder / "out.cab", folder / "sub/plain.txt", folder / "sub/x=y=Stored Name.txt",
                                         folder / "sub/plain.txt=Again.TXT"});
    ASSERT_EQ(0, result.exitCode) << result.errors;
    const std::vector<ReadFile> files = ReadBack(folder / "out.cab");
    ASSERT_EQ(3u, files.size());
    // Files are stored in the order the arguments give them.
    EXPECT_EQ("plain.txt", files[0].name);
    EXPECT_EQ("Stored Name.txt", files[1].name);
    EXPECT_EQ(Bytes{'q'}, files[1].data);
    EXPECT_EQ("Again.TXT", files[2].name);
}

TEST(MakeCab, WritesTheSameBytesEveryTime)
{
    TempFolder folder;
    WriteBytes(folder / "code.bin", CodeLike(200000, 3));
    WriteBytes(folder / "text.txt", TextLike(70000, 4));
    // Each compression writes the same inputs twice under different cabinet names, which must give
    // identical bytes.
    for (const char* compression : {"lzx", "lzx:16", "mszip", "none"}) {
        for (const char* name : {"one.cab", "two.cab"}) {
            const RunResult result =
                RunMakeCab({"--compression", compression, folder / name, folder / "code.bin", folder / "text.txt"});
            ASSERT_EQ(0, result.exitCode) << result.errors;
        }
        EXPECT_EQ(ReadBytes(folder / "one.cab"), ReadBytes(folder / "two.cab")) << compression;
    }
}

TEST(MakeCab, Takes65535FilesAtMost)
{
    TempFolder folder;
    WriteBytes(folder / "x", {'x'});
    // Short names in the folder itself keep the arguments within the system's limit.
    std::vector<std::string> arguments{"--compression", "none", "out.cab"};
    // 65535 copies of the same one-byte file.
    arguments.insert(arguments.end(), 65535, "x");
    ASSERT_EQ(0, RunMakeCab(arguments, folder.Path()).exitCode);
    CabinetLayout layout;
    std::string error;
    ASSERT_TRUE(ReadLayout(ReadBytes(folder / "out.cab"), layout, error)) << error;
    EXPECT_EQ(65535, layout.files);
    // 65535 bytes of data fill two CFDATA blocks of at most 32768 bytes each: 32768 + 32767.
    EXPECT_EQ(2u, layout.frames.size());
}

// A sparse file of size bytes: nothing needs to be read to refuse it.
void MakeSparse(const std::string& path, long long size)
{
    // Truncating the empty file to size extends it without writing its bytes.
    WriteBytes(path, {});
    ASSERT_EQ(0, truncate(path.c_str(), size));
}

struct Refusal {
    std::string title;
    std::vector<std::string> arguments;  // "@" stands for the temporary folder
    int exitCode;
    std::string message;  // part of what the writer says
};

TEST(MakeCab, RefusesWhatACabinetCannotHoldAndBadCommandLines)
{
    // One byte over the 255-byte limit for a stored name.
    const std::string name256(256, 'n');
    const Refusal refusals[] = {
        {"unknown option", {"--fast", "@/out.cab", "@/text"}, 2, "unknown option \"--fast\""},
        {"short option", {"-z", "@/out.cab", "@/text"}, 2, "unknown option \"-z\""},
        {"window too large", {"--compression", "lzx:22", "@/out.cab", "@/text"}, 2, "bad compression \"lzx:22\""},
        {"window too small", {"--compression=lzx:14", "@/out.cab", "@/text"}, 2, "bad compression"},
        {"quantum", {"--compression", "quantum", "@/out.cab", "@/text"}, 2, "bad compression"},
        {"no such day", {"--time", "2004-02-30T12:00:00", "@/out.cab", "@/text"}, 2, "bad time"},
        {"before 1980", {"--time", "1979-12-31T23:59:59", "@/out.cab", "@/text"}, 2, "bad time"},
        {"time without T", {"--time", "2004-06-01 12:00:00", "@/out.cab", "@/text"}, 2, "bad time"},
        {"attributes over 16 bits", {"--attributes", "10000", "@/out.cab", "@/text"}, 2, "bad attributes"},
        {"attributes not hex", {"--attributes", "0x2g", "@/out.cab", "@/text"}, 2, "bad attributes"},
        {"option without value", {"@/out.cab", "@/text", "--time"}, 2, "needs a value"},
        {"no file", {"@/out.cab"}, 2, "no input file"},
        {"missing file", {"@/out.cab", "@/text", "@/missing"}, 1, "cannot read \"@/missing\""},
        {"folder as file", {"@/out.cab", "@"}, 1, "is not a regular file"},
        {"name of 256 bytes", {"@/out.cab", "@/text=" + name256}, 1, "longer than 255 bytes"},
        {"name with a slash", {"@/out.cab", "@/text=sub/text"}, 1, "holds a path separator"},
        {"name with a backslash", {"@/out.cab", "@/text=sub\\text"}, 1, "holds a path separator"},
        {"empty name", {"@/out.cab", "@/text="}, 1, "is not a file name"},
        {"dot dot", {"@/out.cab", "@/text=.."}, 1, "is not a file name"},
        {"file over 2 GB", {"@/out.cab", "@/text", "@/2GiB"}, 1, "larger than a cabinet file can be"},
        {"folder over 65,535 blocks", {"@/out.cab", "@/1.2GiB", "@/1.2GiB=again"}, 1,
         "more than 65,535 data blocks"},
        {"output folder missing", {"@/missing/out.cab", "@/text"}, 1, "cannot create a file beside"},
    };
    TempFolder folder;
    WriteBytes(folder / "text", TextLike(100000, 5));
    MakeSparse(folder / "2GiB", 2147483648LL);           // 2^31: over 0x7FFF8000
    MakeSparse(folder / "1.2GiB", 1288490189LL);         // two of them need 78,644 blocks
    // Every refusal must leave this earlier cabinet as it is.
    WriteBytes(folder / "out.cab", {'o', 'l', 'd'});
    // Taken once; after each refusal the folder must list the same, so no temporary file stays
    // beside out.cab.
    const std::vector<std::string> before = ListFolder(folder.Path());
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.title);
        std::vector<std::string> arguments;
        for (std::string argument : refusal.arguments)
            arguments.push_back(argument[0] == '@' ? folder.Path() + argument.substr(1) : argument);
        std::string message = refusal.message;
        const std::size_t at = message.find('@');
        // Only the first "@" of a message is replaced.
        if (at != std::string::npos)
            message.replace(at, 1, folder.Path());
        const RunResult result = RunMakeCab(arguments);
        EXPECT_EQ(refusal.exitCode, result.exitCode);
        // Every message starts with the program's name.
        EXPECT_NE(std::string::npos, result.errors.find("qm-makecab: " + std::string())) << result.errors;
        EXPECT_NE(std::string::npos, result.errors.find(message)) << result.errors;
        EXPECT_EQ(before, ListFolder(folder.Path()));
        EXPECT_EQ((Bytes{'o', 'l', 'd'}), ReadBytes(folder / "out.cab"));
    }
}

TEST(MakeCab, RefusesMoreThan65535Files)
{
    TempFolder folder;
    WriteBytes(folder / "x", {'x'});
    std::vector<std::string> arguments{"out.cab"};
    // One file more than the limit, with no earlier out.cab, so nothing at all may be created.
    arguments.insert(arguments.end(), 65536, "x");
    const RunResult result = RunMakeCab(arguments, folder.Path());
    EXPECT_EQ(1, result.exitCode);
    EXPECT_NE(std::string::npos, result.errors.find("more than 65,535 files")) << result.errors;
    EXPECT_FALSE(Exists(folder / "out.cab"));
    // Only the input is left, so no temporary file either.
    EXPECT_EQ(std::vector<std::string>{"x"}, ListFolder(folder.Path()));
}

}  // namespace
