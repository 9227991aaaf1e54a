// The download layer called in this process against the bench's web server,
// which misbehaves per path (tools/bench-web-server.py): for every answer the
// exact box, the result and what is left in the working folder; the binding's
// life.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "SetupContext.h"
#include "Updater.h"

namespace {

const char kConnectionError[] = "Internet Connection Error";

std::string Binary(size_t size)
{
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i)
        body[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return body;
}

class Download : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE("", harness::ServedFolder()) << "needs the tests' web server";
        ASSERT_EQ(1, updater.PrepareDownload());
        char current[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, current);
        work = current;
        DeleteFileA("got.bin");
    }
    void TearDown() override { DeleteFileA("got.bin"); }

    std::string work;
    harness::BoxRecorder boxes{true};
    Updater updater{RefreshProgress};
};

// Every body that arrives whole is written byte for byte, over an earlier,
// longer file of the same name, whatever its size: the body goes to disk as it
// comes, with no limit of its own.
TEST_F(Download, WholeBodiesAreWrittenExactly)
{
    const struct {
        const char* name;
        const char* url;
        const char* file;
        std::string body;
        const char* rule;
    } cases[] = {
        {"several chunks of every byte value", "http://127.0.0.1/body.bin", "body.bin", Binary(10000), ""},
        {"empty body", "http://127.0.0.1/empty.bin", "empty.bin", "", ""},
        {"a query on the path", "http://127.0.0.1/query.bin?version=3", "query.bin", "query", ""},
        {"another port named, port 80 used", "http://127.0.0.1:8765/port.bin", "port.bin", "port", ""},
        {"three megabytes", "http://127.0.0.1/large.bin", "large.bin", Binary(3 * 1024 * 1024 + 17), ""},
        {"no length announced", "http://127.0.0.1/nolength.bin", "nolength.bin", Binary(9000), "nolength"},
        {"a slow drip is not cut off", "http://127.0.0.1/drip.bin", "drip.bin", Binary(20000), "drip 3000 250"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(harness::WriteFileBytes("got.bin", std::string(20000, 'x')));
        ASSERT_TRUE(harness::Serve(c.file, c.body, c.rule));
        EXPECT_EQ(1, updater.DownloadFile(c.url, "got.bin"));
        EXPECT_TRUE(harness::ReadFileBytes("got.bin") == c.body);
        EXPECT_EQ(std::vector<std::string>{"got.bin"}, harness::ListFolder(work));
    }
    EXPECT_TRUE(boxes.Summary().empty());
}

// A failed download shows one box and returns 0. Refused before the body (an
// error status, a bad address) it leaves an earlier file of that name as it
// was; failed once the body started, it leaves no file at all, so that no
// later step takes a part for the whole.
TEST_F(Download, FailedDownloadsShowOneBoxAndLeaveNoPart)
{
    const std::string body = Binary(10000);
    ASSERT_TRUE(harness::Serve("cut.bin", body, "cut 1000"));
    ASSERT_TRUE(harness::Serve("cut-at-chunk.bin", body, "cut 4096"));
    ASSERT_TRUE(harness::Serve("headers-only.bin", body, "cut 0"));
    ASSERT_TRUE(harness::Serve("error-page.bin", "<html>busy</html>", "status 503"));
    const struct {
        const char* url;
        std::string box;
        bool earlierFileStays;
    } cases[] = {
        {"http://127.0.0.1/cut.bin", std::string("Error (2) | ") + kConnectionError, false},
        {"http://127.0.0.1/cut-at-chunk.bin", std::string("Error (2) | ") + kConnectionError, false},
        {"http://127.0.0.1/headers-only.bin", std::string("Error (2) | ") + kConnectionError, false},
        {"http://127.0.0.1/missing.cab", std::string("Error (6) | ") + kConnectionError, true},
        {"http://127.0.0.1/error-page.bin", std::string("Error (6) | ") + kConnectionError, true},
        {"", "QuillMapper Update Error | Invalid URL", true},
        {"ftp://127.0.0.1/cut.bin", "QuillMapper Update Error | Invalid URL", true},
        {"https://127.0.0.1/cut.bin", "QuillMapper Update Error | Invalid URL", true},
        {"127.0.0.1/cut.bin", "QuillMapper Update Error | Invalid URL", true},
        {"http://127.0.0.1/cut.bin?\r\nX: y", "QuillMapper Update Error | Invalid URL", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        ASSERT_TRUE(harness::WriteFileBytes("got.bin", "earlier"));
        boxes.Clear();
        EXPECT_EQ(0, updater.DownloadFile(c.url, "got.bin"));
        EXPECT_EQ(std::vector<std::string>{c.box}, boxes.Summary());
        if (c.earlierFileStays) {
            EXPECT_EQ("earlier", harness::ReadFileBytes("got.bin"));
        } else {
            EXPECT_TRUE(harness::ListFolder(work).empty());
        }
    }
}

// More body than announced: the library stops reading at the announced
// length, so what arrives is exactly the announced body, never more.
TEST_F(Download, ABodyLongerThanAnnouncedIsNeverTakenWhole)
{
    const std::string body = Binary(10000);
    ASSERT_TRUE(harness::Serve("long.bin", body, "long 100"));
    const int result = updater.DownloadFile("http://127.0.0.1/long.bin", "got.bin");
    if (result == 1) {
        EXPECT_TRUE(boxes.Summary().empty());
        EXPECT_TRUE(harness::ReadFileBytes("got.bin") == body.substr(0, body.size() - 100));
    } else {
        EXPECT_EQ(std::vector<std::string>{std::string("Error (2) | ") + kConnectionError}, boxes.Summary());
        EXPECT_TRUE(harness::ListFolder(work).empty());
    }
}

int writes = 0;

// The first chunk is written, every later write finds the disk full.
BOOL WINAPI WriteUntilTheDiskIsFull(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD written, LPOVERLAPPED overlapped)
{
    if (++writes < 2)
        return WriteFile(file, bytes, size, written, overlapped);
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

// A disk that fills up during the body: "File Write Error", 0, the exit code
// of a full disk, and the part written so far deleted.
TEST_F(Download, AFailedWriteIsReportedAndLeavesNoPart)
{
    ASSERT_TRUE(harness::Serve("body.bin", Binary(3 * kReadChunk)));
    writes = 0;
    const auto original = downloadFileCalls.writeFile;
    downloadFileCalls.writeFile = WriteUntilTheDiskIsFull;
    const int result = updater.DownloadFile("http://127.0.0.1/body.bin", "got.bin");
    downloadFileCalls.writeFile = original;
    EXPECT_EQ(0, result);
    EXPECT_EQ(2, writes) << "no write after the failed one";
    EXPECT_EQ(112, updater.downloadFailure) << "the disk is full";
    EXPECT_EQ(std::vector<std::string>{"Error | File Write Error"}, boxes.Summary());
    EXPECT_TRUE(harness::ListFolder(work).empty());
}

TEST_F(Download, AnExistingFolderOfTheFilesNameIsACreationError)
{
    ASSERT_TRUE(harness::Serve("body.bin", "body"));
    ASSERT_TRUE(CreateDirectoryA("got.bin", nullptr));
    EXPECT_EQ(0, updater.DownloadFile("http://127.0.0.1/body.bin", "got.bin"));
    EXPECT_EQ(std::vector<std::string>{"Error | File Creation Error"}, boxes.Summary());
    EXPECT_TRUE(harness::FolderExists(work + "\\got.bin"));
    RemoveDirectoryA("got.bin");
}

// A server that accepts and then says nothing, before the answer or in the
// middle of the body, ends the download with the box of the step it held up,
// after the 30-second time-out (bounded generously: the machine may be busy).
TEST_F(Download, ASilentServerEndsWithinTheTimeout)
{
    const struct {
        const char* file;
        const char* rule;
        const char* caption;
    } cases[] = {
        {"silent.bin", "silent", "Error (1)"},
        {"stalled.bin", "stall 5000", "Error (2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        ASSERT_TRUE(harness::Serve(c.file, Binary(10000), c.rule));
        boxes.Clear();
        const DWORD start = GetTickCount();
        EXPECT_EQ(0, updater.DownloadFile((std::string("http://127.0.0.1/") + c.file).c_str(), "got.bin"));
        const DWORD elapsed = GetTickCount() - start;
        EXPECT_GE(elapsed, 25000u) << "the time-out is 30 s, not the library's own";
        EXPECT_LT(elapsed, 75000u);
        EXPECT_EQ(std::vector<std::string>{std::string(c.caption) + " | " + kConnectionError}, boxes.Summary());
        EXPECT_TRUE(harness::ListFolder(work).empty());
    }
}

WNDPROC progressProc = nullptr;
int repaints = 0;

// Counts the progress window's refreshes (each one moves it to the top).
LRESULT CALLBACK CountRepaints(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_WINDOWPOSCHANGING)
        ++repaints;
    return CallWindowProcA(progressProc, window, message, wParam, lParam);
}

// The progress window is repainted between reads at most every 50 ms, not
// before each 4096-byte read, yet a body that trickles in still repaints it
// between its pieces. Counted beyond the repaints of a one-read body (the
// steps before and after the body repaint too); the bound on a fast body
// grows with the time it took, so a busy machine passes.
TEST_F(Download, TheProgressWindowIsRepaintedAtMostEvery50ms)
{
    SetupContext setup(GetModuleHandleA(nullptr));
    setup.mode = RunMode::Update;
    lstrcpynA(windowClassName, "SETUP", sizeof(windowClassName));
    lstrcpynA(windowTitle, "QuillMapper Update", sizeof(windowTitle));
    RegisterProgressClass(setup.instance);
    ASSERT_EQ(1, setup.CreateProgressWindow(setup.instance));
    progressProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(setup.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountRepaints)));
    currentSetup = &setup;
    DWORD elapsed = 0;
    const auto repaintsOf = [&](const char* url) {
        repaints = 0;
        const DWORD start = GetTickCount();
        EXPECT_EQ(1, updater.DownloadFile(url, "got.bin")) << url;
        elapsed = GetTickCount() - start;
        return repaints;
    };

    ASSERT_TRUE(harness::Serve("one-read.bin", "one read"));
    const int baseline = repaintsOf("http://127.0.0.1/one-read.bin");
    EXPECT_GE(baseline, 1);

    ASSERT_TRUE(harness::Serve("fast.bin", Binary(4 * 1024 * 1024)));
    const int fast = repaintsOf("http://127.0.0.1/fast.bin") - baseline;
    EXPECT_LE(fast, static_cast<int>(elapsed / 50) + 1) << "a 4 MB body is 1024 reads, in " << elapsed << " ms";

    ASSERT_TRUE(harness::Serve("drip.bin", Binary(20000), "drip 3000 250"));
    // About one repaint a piece, though the client may hand over two at once.
    EXPECT_GE(repaintsOf("http://127.0.0.1/drip.bin") - baseline, 3) << "seven pieces 250 ms apart";

    currentSetup = nullptr;
    setup.DestroyProgressWindow();
    EXPECT_TRUE(boxes.Summary().empty());
}

TEST(PrepareDownload, BindsOnceAndMakesTheWorkingFolderCurrent)
{
    harness::BoxRecorder boxes(true);
    const std::string work = harness::TempFolder() + "\\QMInst";
    HMODULE bound = nullptr;
    {
        Updater updater;
        ASSERT_EQ(1, updater.PrepareDownload());
        bound = winInet.module;
        ASSERT_NE(nullptr, bound);
        EXPECT_NE(nullptr, winInet.internetCrackUrl);
        EXPECT_NE(nullptr, winInet.internetSetOption) << "bound where the library has it";
        // The folder exists now: the second preparation takes it as it is and
        // keeps the library it bound.
        SetCurrentDirectoryA(harness::TempFolder().c_str());
        ASSERT_EQ(1, updater.PrepareDownload());
        EXPECT_EQ(bound, winInet.module);
        char current[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, current);
        EXPECT_STRCASEEQ(work.c_str(), current);
    }
    EXPECT_EQ(nullptr, winInet.module) << "the updater released the library";
    EXPECT_EQ(nullptr, winInet.internetOpen);
    EXPECT_EQ(nullptr, winInet.internetSetOption);
    Updater next;
    ASSERT_EQ(1, next.PrepareDownload());
    EXPECT_NE(nullptr, winInet.module);
    EXPECT_TRUE(boxes.Summary().empty());
    SetCurrentDirectoryA(harness::TempFolder().c_str());
    RemoveDirectoryA(work.c_str());
}

}  // namespace
