// The cabinet extractor run for real in a small driver program: extracted
// files with their times and attributes, the refusal of names that leave the
// destination folder, the failure reports (boxes and the standard-output
// line), and how the cabinet library is found and released.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "CabinetWriter.h"

using harness::BoxRecorder;
using cabtest::CabinetEntry;
using cabtest::DosDate;
using cabtest::DosTime;
using cabtest::MakeCabinet;

namespace {

struct DriverRun {
    bool finished = false;
    DWORD exitCode = 0;
    std::string output;  // what the driver wrote to standard output
};

// Runs commandLine with standard output and error going to a file, and returns
// what was written there.
DriverRun RunWithOutput(const std::string& commandLine, const std::string& currentDir)
{
    DriverRun run;
    const std::string outputPath = harness::TempFolder() + "\\driver-output.txt";
    SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
    HANDLE output = CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE)
        return run;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process = {};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       currentDir.empty() ? nullptr : currentDir.c_str(), &startup, &process)) {
        // Generous: the corpus's largest cabinet holds 100 MB.
        run.finished = WaitForSingleObject(process.hProcess, 600000) == WAIT_OBJECT_0;
        if (!run.finished)
            TerminateProcess(process.hProcess, 255);
        WaitForSingleObject(process.hProcess, 5000);
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(output);
    run.output = harness::ReadFileBytes(outputPath);
    DeleteFileA(outputPath.c_str());
    return run;
}

FILETIME UtcFileTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    SYSTEMTIME time = {};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    FILETIME result = {};
    SystemTimeToFileTime(&time, &result);
    return result;
}

ULONGLONG Ticks(const FILETIME& time)
{
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

WIN32_FILE_ATTRIBUTE_DATA FileData(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data;
}

// The line the extractor writes when the copy fails; the runtime's text-mode
// standard output turns its line feed into CR LF.
std::string CopyFailureLine(int code, const char* text)
{
    return "FDICopy() failed: code " + std::to_string(code) + " [" + text + "]\r\n";
}

// The folder of the cabinet corpus (tests/cabinet/corpus.py): the build's,
// or the one QM_CORPUS_DIR names (its 100 MB case, made at test time).
std::string CorpusFolder()
{
    char folder[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("QM_CORPUS_DIR", folder, MAX_PATH);
    return length && length < MAX_PATH ? folder : harness::FixturePath("corpus");
}

// One line of the corpus's manifest: a cabinet, the folder of its files, and
// whether the launcher's packed library reads it too.
struct CorpusCabinet {
    std::string cabinet;
    std::string source;
    bool packed = false;
};

std::vector<CorpusCabinet> ReadManifest(const std::string& folder)
{
    std::vector<CorpusCabinet> cabinets;
    std::istringstream lines(harness::ReadFileBytes(folder + "\\manifest.txt"));
    CorpusCabinet entry;
    int packed = 0;
    while (lines >> entry.cabinet >> entry.source >> packed) {
        entry.packed = packed != 0;
        cabinets.push_back(entry);
    }
    return cabinets;
}

// Whether two files hold the same bytes, read in pieces (up to 100 MB each).
bool SameFileBytes(const std::string& expected, const std::string& actual)
{
    std::ifstream left(expected, std::ios::binary);
    std::ifstream right(actual, std::ios::binary);
    std::vector<char> a(1 << 20);
    std::vector<char> b(1 << 20);
    while (left && right) {
        left.read(a.data(), a.size());
        right.read(b.data(), b.size());
        if (left.gcount() != right.gcount() || !std::equal(a.begin(), a.begin() + left.gcount(), b.begin()))
            return false;
    }
    return left.eof() && right.eof();
}

// Deletes a flat folder of extracted files.
void RemoveFlatFolder(const std::string& folder)
{
    for (const std::string& name : harness::ListFolder(folder))
        DeleteFileA((folder + "\\" + name).c_str());
    RemoveDirectoryA(folder.c_str());
}

const WORD kStoredDate = DosDate(2001, 2, 3);
const WORD kStoredTime = DosTime(4, 5, 6);

class ExtractCabinetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        work_ = harness::TempFolder() + "\\cabtest";
        ASSERT_TRUE(harness::MakeFolders(work_));
    }

    // A new folder under the test's folder, with its trailing backslash.
    std::string NewFolder(const std::string& name)
    {
        const std::string folder = work_ + "\\" + name;
        EXPECT_TRUE(harness::MakeFolders(folder)) << folder;
        return folder + "\\";
    }

    std::string WriteCabinet(const std::string& name, const std::string& bytes)
    {
        const std::string path = work_ + "\\" + name;
        EXPECT_TRUE(harness::WriteFileBytes(path, bytes)) << path;
        return path;
    }

    DriverRun Extract(const std::string& cabinet, const std::string& destination, const std::string& currentDir = "",
                      const std::string& driver = harness::FixturePath("cabinet_driver.exe"))
    {
        return RunWithOutput("\"" + driver + "\" extract " + cabinet + " " + destination, currentDir);
    }

    // The launcher's extraction with the library packed in the package.
    DriverRun ExtractWithPacked(const std::string& cabinet, const std::string& destination)
    {
        return RunWithOutput("\"" + harness::FixturePath("cabinet_driver.exe") + "\" packed " QM_PACKED_LIBRARY " " +
                                 cabinet + " " + destination,
                             "");
    }

    // The expected text of a fixture cabinet's source file.
    static std::string Source(const std::string& cabinet, const std::string& file)
    {
        return harness::ReadFileBytes(harness::FixturePath("cabinet-src\\" + cabinet + "\\" + file));
    }

    std::string work_;
    BoxRecorder boxes_;
};

}  // namespace

TEST_F(ExtractCabinetTest, PlainCabinetByBareNameOrPathGivesExactFilesStampedInLocalTime)
{
    // The bare name is looked up in the current folder.
    const std::string cabinet = harness::FixturePath("cabinet-plain.cab");
    const std::string cabinetFolder = cabinet.substr(0, cabinet.rfind('\\'));
    struct Case {
        const char* label;
        std::string cabinetArgument;
        std::string currentDir;
    } cases[] = {
        {"bare name", "cabinet-plain.cab", cabinetFolder},
        {"path", cabinet, ""},
    };
    const FILETIME stored = UtcFileTime(2001, 2, 2, 19, 5, 6);  // 2001-02-03 04:05:06 at UTC+9
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string destination = NewFolder(std::string("plain-") + (c.currentDir.empty() ? "path" : "bare"));
        // A longer file of an earlier run ends up exactly as stored.
        harness::WriteFileBytes(destination + "readme.txt", std::string(400, 'x'));
        const DriverRun run = Extract(c.cabinetArgument, destination, c.currentDir);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(1u, run.exitCode);
        EXPECT_EQ("", run.output);
        EXPECT_EQ((std::vector<std::string>{"data.bin", "readme.txt"}), harness::ListFolder(destination));
        for (const char* file : {"data.bin", "readme.txt"}) {
            SCOPED_TRACE(file);
            EXPECT_EQ(Source("plain", file), harness::ReadFileBytes(destination + file));
            const auto data = FileData(destination + file);
            EXPECT_EQ(Ticks(stored), Ticks(data.ftLastWriteTime));
            EXPECT_EQ(Ticks(stored), Ticks(data.ftCreationTime));
            EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE), data.dwFileAttributes);
        }
    }
    EXPECT_TRUE(boxes_.Summary().empty());
}

TEST_F(ExtractCabinetTest, OneSubFolderLevelIsCreatedButNotTwo)
{
    const std::string destination = NewFolder("levels");
    DriverRun run = Extract(harness::FixturePath("cabinet-sub.cab"), destination);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(1u, run.exitCode);
    EXPECT_EQ(Source("sub", "top.txt"), harness::ReadFileBytes(destination + "top.txt"));
    EXPECT_EQ(Source("sub", "sub\\inner.txt"), harness::ReadFileBytes(destination + "sub\\inner.txt"));
    EXPECT_TRUE(boxes_.Summary().empty());

    // "top\mid\deep.txt": only "mid" would be created, and "top" is missing.
    run = Extract(harness::FixturePath("cabinet-deep.cab"), destination);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(CopyFailureLine(11, "User aborted"), run.output);
    const auto seen = boxes_.Boxes();
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("ERROR FDI | ERROR", seen[0].Describe());
    EXPECT_FALSE(seen[0].hasOwner);
    EXPECT_FALSE(seen[0].hasIcon);
    EXPECT_EQ(std::vector<int>{IDOK}, seen[0].buttons);
    EXPECT_FALSE(harness::FolderExists(destination + "top"));

    // With the upper level in place the same cabinet extracts.
    ASSERT_TRUE(harness::MakeFolders(destination + "top"));
    run = Extract(harness::FixturePath("cabinet-deep.cab"), destination);
    EXPECT_EQ(1u, run.exitCode);
    EXPECT_EQ(Source("deep", "top\\mid\\deep.txt"), harness::ReadFileBytes(destination + "top\\mid\\deep.txt"));
    EXPECT_EQ(1u, boxes_.Boxes().size());
}

TEST_F(ExtractCabinetTest, NonCabinetOrMissingFileFailsWithoutReport)
{
    const std::string notCabinet = WriteCabinet("notes.cab", "These are not the bytes of a cabinet.\r\n");
    for (const std::string& cabinet : {notCabinet, work_ + "\\missing.cab"}) {
        SCOPED_TRACE(cabinet);
        const std::string destination = NewFolder("out");
        const DriverRun run = Extract(cabinet, destination);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_EQ("", run.output);
        EXPECT_TRUE(harness::ListFolder(destination).empty());
    }
    EXPECT_TRUE(boxes_.Summary().empty());
}

TEST_F(ExtractCabinetTest, TruncatedCabinetReportsTheCopyFailure)
{
    const std::string whole = harness::ReadFileBytes(harness::FixturePath("cabinet-plain.cab"));
    ASSERT_GT(whole.size(), 4000u);
    // Header and file records intact, compressed data cut short.
    const std::string cabinet = WriteCabinet("truncated.cab", whole.substr(0, whole.size() / 2));
    const DriverRun run = Extract(cabinet, NewFolder("out"));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(CopyFailureLine(4, "Corrupt cabinet"), run.output);
    EXPECT_EQ(std::vector<std::string>{"ERROR FDI | ERROR"}, boxes_.Summary());
}

TEST_F(ExtractCabinetTest, StoredAttributesAreMaskedToReadOnlyHiddenSystemArchive)
{
    struct Case {
        const char* name;
        WORD stored;
        DWORD expected;
    } cases[] = {
        // Wine keeps the archive bit on every regular file, so a stored value
        // without it still reads back with it there.
        {"archive.txt", 0x20, FILE_ATTRIBUTE_ARCHIVE},
        {"read-only.txt", 0x21, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
        {"hidden-system.txt", 0x06, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE},
        // Directory (0x10) and execute (0x40) bits are dropped.
        {"all-four.txt", 0x27 | 0x10 | 0x40,
         FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE},
    };
    std::vector<CabinetEntry> entries;
    for (const auto& c : cases)
        entries.push_back({c.name, std::string("attributes ") + c.name, kStoredDate, kStoredTime, c.stored});
    const std::string destination = NewFolder("out");
    const DriverRun run = Extract(WriteCabinet("attributes.cab", MakeCabinet(entries)), destination);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(1u, run.exitCode);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = FileData(destination + c.name);
        EXPECT_EQ(c.expected, data.dwFileAttributes);
        EXPECT_EQ(Ticks(UtcFileTime(2001, 2, 2, 19, 5, 6)), Ticks(data.ftLastWriteTime));
    }
    EXPECT_TRUE(boxes_.Summary().empty());
}

// Names that would land outside the destination folder, and a name whose
// path would not fit: each fails the extraction instead of writing.
TEST_F(ExtractCabinetTest, NamesLeavingTheDestinationNamingDevicesOrTooLongAreRefused)
{
    struct Case {
        const char* label;
        std::string name;
        std::size_t destinationLength;  // 0: a short one
    } cases[] = {
        {"parent", "..\\escape.txt", 0},
        {"parent after sub-folder", "sub\\..\\..\\escape.txt", 0},
        {"parent with slash", "../escape.txt", 0},
        {"rooted", "\\escape.txt", 0},
        // Devices open in every folder; nothing of the name may be made.
        {"console device", "CON.txt", 0},
        {"printer port in a sub-folder", "sub\\lpt1.log", 0},
        {"serial port with a superscript digit", "com\xB9", 0},
        // 240 + 27 characters: a cut path would be "...\a-rather-long".
        {"path too long", "a-rather-long-file-name.txt", 240},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        boxes_.Clear();
        const std::string caseFolder = NewFolder("case" + std::to_string(index++));
        std::string destination = caseFolder + "out\\";
        if (c.destinationLength > destination.size())
            destination.insert(destination.size() - 1, c.destinationLength - destination.size(), 'd');
        ASSERT_TRUE(harness::MakeFolders(destination.substr(0, destination.size() - 1)));
        const std::string cabinet = WriteCabinet(
            "refused.cab", MakeCabinet({{"first.txt", "written before", kStoredDate, kStoredTime, 0x20},
                                        {c.name, "must not be written", kStoredDate, kStoredTime, 0x20}}));
        const DriverRun run = Extract(cabinet, destination);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_EQ(CopyFailureLine(11, "User aborted"), run.output);
        EXPECT_EQ(std::vector<std::string>{"ERROR FDI | ERROR"}, boxes_.Summary());
        // Nothing is rolled back: the file before the refused one stays.
        EXPECT_EQ((std::vector<std::string>{"first.txt"}), harness::ListFolder(destination));
        EXPECT_FALSE(harness::FileExists(caseFolder + "escape.txt"));
        EXPECT_FALSE(harness::FileExists(work_ + "\\escape.txt"));
    }
}

TEST_F(ExtractCabinetTest, DestinationWithoutBackslashOrTooLongIsRefused)
{
    const std::string cabinet = harness::FixturePath("cabinet-sub.cab");
    const std::string base = NewFolder("base");
    // Cut to 255 characters, the long one would name an existing folder.
    const std::string tooLong = base + std::string(254 - base.size(), 'l') + "\\x\\";
    const std::string cutFolder = tooLong.substr(0, 254);
    ASSERT_TRUE(harness::MakeFolders(cutFolder));
    for (const std::string& destination : {base.substr(0, base.size() - 1), tooLong}) {
        SCOPED_TRACE(destination);
        const DriverRun run = Extract(cabinet, destination);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_EQ("", run.output);
    }
    EXPECT_FALSE(harness::FileExists(work_ + "\\basetop.txt"));
    EXPECT_TRUE(harness::ListFolder(cutFolder).empty());
    EXPECT_TRUE(boxes_.Summary().empty());
}

TEST_F(ExtractCabinetTest, WithoutTheCabinetLibraryEvenAValidCabinetIsNotCab)
{
    ASSERT_TRUE(harness::SetDllOverride("cabinet", ""));
    const std::string destination = NewFolder("out");
    const DriverRun run = Extract(harness::FixturePath("cabinet-plain.cab"), destination);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ("", run.output);
    EXPECT_TRUE(harness::ListFolder(destination).empty());
    EXPECT_EQ(std::vector<std::string>{"ERROR | ERROR NOT CAB"}, boxes_.Summary());
}

// A stand-in library in the system folder shows the results of failures the
// platform's own library does not produce on demand.
TEST_F(ExtractCabinetTest, FailuresOfTheLibraryItself)
{
    ASSERT_TRUE(harness::CopyFileTo(harness::FixturePath("cabinet_fake.dll"), harness::SystemFolder() + "\\cabinet.dll"));
    ASSERT_TRUE(harness::SetDllOverride("cabinet", "n"));
    struct Case {
        const char* failure;
        DWORD result;
        bool fileWritten;
        std::vector<std::string> boxes;
    } cases[] = {
        {"", 1, true, {}},
        {"create-fails", 0, false, {"ERROR | ERROR NOT CAB"}},
        // Every file complete on disk, yet the extraction counts as failed.
        {"destroy-fails", 0, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        boxes_.Clear();
        SetEnvironmentVariableA("QM_FAKE_FDI", c.failure);
        const std::string destination = NewFolder(std::string("out-") + c.failure);
        const DriverRun run = Extract(harness::FixturePath("cabinet-plain.cab"), destination);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(c.result, run.exitCode);
        EXPECT_EQ(c.fileWritten ? "fake data" : "", harness::ReadFileBytes(destination + "fake.txt"));
        EXPECT_EQ(c.boxes, boxes_.Summary());
    }
    SetEnvironmentVariableA("QM_FAKE_FDI", nullptr);
}

TEST_F(ExtractCabinetTest, LibraryPlantedNextToTheProgramIsNotLoaded)
{
    // Search like Windows does, program folder first.
    ASSERT_TRUE(harness::SetDllOverride("cabinet", "n,b"));
    const std::string plant = NewFolder("plant");
    const std::string driver = plant + "cabinet_driver.exe";
    ASSERT_TRUE(harness::CopyFileTo(harness::FixturePath("cabinet_driver.exe"), driver));
    ASSERT_TRUE(harness::CopyFileTo(harness::FixturePath("cabinet_fake.dll"), plant + "cabinet.dll"));
    const std::string marker = plant + "cabinet.dll.loaded";

    // An ordinary load from that folder would run the planted copy.
    const auto load = harness::RunProcess("\"" + driver + "\" load", plant, 30000);
    ASSERT_TRUE(load.finished);
    ASSERT_EQ(1u, load.exitCode);
    ASSERT_TRUE(harness::FileExists(marker));
    ASSERT_TRUE(DeleteFileA(marker.c_str()));

    const std::string destination = NewFolder("out");
    const DriverRun run = Extract(harness::FixturePath("cabinet-plain.cab"), destination, plant, driver);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(1u, run.exitCode);
    EXPECT_FALSE(harness::FileExists(marker));
    EXPECT_EQ(Source("plain", "readme.txt"), harness::ReadFileBytes(destination + "readme.txt"));
    EXPECT_TRUE(boxes_.Summary().empty());
}

// The writer's corpus (tests/cabinet/corpus.py: the edges of the LZX format,
// MSZIP and stored cabinets) through the platform's cabinet library, and the
// LZX cabinets also through the library packed in the package, as the
// launcher loads it: every file comes out byte for byte, and nothing else.
TEST_F(ExtractCabinetTest, CorpusComesOutExactThroughThePlatformsAndThePackedLibrary)
{
    const std::string corpus = CorpusFolder();
    const auto cabinets = ReadManifest(corpus);
    ASSERT_FALSE(cabinets.empty()) << corpus;
    for (const auto& entry : cabinets) {
        const std::string source = corpus + "\\" + entry.source;
        const auto names = harness::ListFolder(source);
        for (const bool packed : {false, true}) {
            if (packed && !entry.packed)
                continue;
            SCOPED_TRACE(entry.cabinet + (packed ? " through the packed library" : " through the platform's"));
            const std::string destination = NewFolder("corpus");
            const std::string cabinet = corpus + "\\" + entry.cabinet;
            const DriverRun run = packed ? ExtractWithPacked(cabinet, destination) : Extract(cabinet, destination);
            ASSERT_TRUE(run.finished);
            EXPECT_EQ(1u, run.exitCode);
            EXPECT_EQ("", run.output);
            EXPECT_EQ(names, harness::ListFolder(destination));
            for (const std::string& name : names)
                EXPECT_TRUE(SameFileBytes(source + "\\" + name, destination + name)) << name;
            RemoveFlatFolder(destination.substr(0, destination.size() - 1));
        }
    }
    EXPECT_TRUE(boxes_.Summary().empty());
}
