// The download layer called in this process against the bench's web server:
// bodies written byte for byte, error statuses and bad addresses refused with
// their boxes and no file, the buffer limit, and the binding's life.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Bench.h"
#include "Updater.h"

namespace {

class Download : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* www = std::getenv("QM_BENCH_WWW");
        ASSERT_NE(nullptr, www) << "needs the bench's web server";
        served = www;
        ASSERT_EQ(1, updater.PrepareDownload());
        DeleteFileA("got.bin");
    }
    void TearDown() override { DeleteFileA("got.bin"); }

    void Serve(const std::string& name, const std::string& body)
    {
        ASSERT_TRUE(bench::WriteFileBytes(served + "\\" + name, body));
    }

    std::string served;
    bench::BoxRecorder boxes{true};
    Updater updater;
};

std::string Binary(size_t size)
{
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i)
        body[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return body;
}

TEST_F(Download, ServedBodiesAreWrittenExactly)
{
    const struct {
        const char* name;
        const char* url;
        const char* file;
        std::string body;
    } cases[] = {
        {"several chunks of every byte value", "http://127.0.0.1/body.bin", "body.bin", Binary(10000)},
        {"empty body", "http://127.0.0.1/empty.bin", "empty.bin", ""},
        {"a query on the path", "http://127.0.0.1/query.bin?version=3", "query.bin", "query"},
        {"another port named, port 80 used", "http://127.0.0.1:8765/port.bin", "port.bin", "port"},
        {"exactly the buffer", "http://127.0.0.1/full.bin", "full.bin", Binary(kDownloadLimit)},
    };
    // An earlier, longer file of the same name is replaced, not overwritten
    // in part.
    ASSERT_TRUE(bench::WriteFileBytes("got.bin", std::string(20000, 'x')));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Serve(c.file, c.body);
        EXPECT_EQ(1, updater.DownloadFile(c.url, "got.bin"));
        EXPECT_TRUE(bench::ReadFileBytes("got.bin") == c.body);
    }
    EXPECT_TRUE(boxes.Summary().empty());
}

// Error pages and over-large bodies are never saved as the file asked for;
// an earlier file of that name stays as it was.
TEST_F(Download, RefusedDownloadsLeaveTheFileAlone)
{
    Serve("large.bin", Binary(kDownloadLimit + 1));
    ASSERT_TRUE(bench::WriteFileBytes("got.bin", "earlier"));
    const struct {
        const char* url;
        std::string box;
    } cases[] = {
        {"http://127.0.0.1/missing.cab", "Error (6) | Internet Connection Error"},
        {"http://127.0.0.1/large.bin", "QuillMapper Update Error | Insufficient memory"},
        {"", "QuillMapper Update Error | Invalid URL"},
        {"ftp://127.0.0.1/large.bin", "QuillMapper Update Error | Invalid URL"},
        {"https://127.0.0.1/large.bin", "QuillMapper Update Error | Invalid URL"},
        {"127.0.0.1/large.bin", "QuillMapper Update Error | Invalid URL"},
        {"http://127.0.0.1/large.bin?\r\nX: y", "QuillMapper Update Error | Invalid URL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        boxes.Clear();
        EXPECT_EQ(0, updater.DownloadFile(c.url, "got.bin"));
        EXPECT_EQ(std::vector<std::string>{c.box}, boxes.Summary());
        EXPECT_EQ("earlier", bench::ReadFileBytes("got.bin"));
    }
}

TEST(PrepareDownload, BindsOnceAndMakesTheWorkingFolderCurrent)
{
    bench::BoxRecorder boxes(true);
    const std::string work = bench::TempFolder() + "\\QMInst";
    HMODULE bound = nullptr;
    {
        Updater updater;
        ASSERT_EQ(1, updater.PrepareDownload());
        bound = winInet.module;
        ASSERT_NE(nullptr, bound);
        EXPECT_NE(nullptr, winInet.internetCrackUrl);
        // The folder exists now: the second preparation takes it as it is and
        // keeps the library it bound.
        SetCurrentDirectoryA(bench::TempFolder().c_str());
        ASSERT_EQ(1, updater.PrepareDownload());
        EXPECT_EQ(bound, winInet.module);
        char current[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, current);
        EXPECT_STRCASEEQ(work.c_str(), current);
    }
    EXPECT_EQ(nullptr, winInet.module) << "the updater released the library";
    EXPECT_EQ(nullptr, winInet.internetOpen);
    Updater next;
    ASSERT_EQ(1, next.PrepareDownload());
    EXPECT_NE(nullptr, winInet.module);
    EXPECT_TRUE(boxes.Summary().empty());
    SetCurrentDirectoryA(bench::TempFolder().c_str());
    RemoveDirectoryA(work.c_str());
}

}  // namespace
