// The cabinet writer on any data and any file layout: the input is a small
// program that builds up to five files (literal bytes, copies from earlier
// data, runs, x86 CALLs), the writer compresses them in memory with the
// compression the first byte picks (LZX with each window, MSZIP, none), and
// libmspack must read back every file as it went in, from frames of the
// format's sizes.
#include <cstring>

#include "CabinetLayout.h"
#include "CabinetWriter.h"
#include "FuzzInput.h"
#include "MspackReader.h"

namespace {

constexpr std::size_t kMaxFolder = 300000;  // a few frames, and quick runs
constexpr std::size_t kMaxFiles = 5;

struct Built {
    std::vector<std::vector<std::uint8_t>> files{1};
};

class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    std::uint32_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t Word() { return Byte() | Byte() << 8; }

private:
    const std::uint8_t* data_;
    std::size_t size_, at_ = 0;
};

// Appends one step of the program to the last file; total counts the folder.
void Step(InputReader& in, Built& built, std::vector<std::uint8_t>& all)
{
    std::vector<std::uint8_t>& file = built.files.back();
    const auto put = [&](std::uint8_t byte) {
        file.push_back(byte);
        all.push_back(byte);
    };
    switch (in.Byte() % 6) {
    case 0:  // literal bytes
        for (std::uint32_t n = in.Byte() + 1; n > 0 && in.More(); --n)
            put(static_cast<std::uint8_t>(in.Byte()));
        break;
    case 1: {  // a copy of earlier data, possibly overlapping itself
        const std::uint32_t distance = (in.Word() | in.Byte() << 16) % (all.size() + 1);
        const std::uint32_t length = in.Word() % 2000;
        for (std::uint32_t n = 0; n < length && distance > 0; ++n)
            put(all[all.size() - distance]);
        break;
    }
    case 2: {  // a run
        const std::uint8_t byte = static_cast<std::uint8_t>(in.Byte());
        for (std::uint32_t n = in.Word(); n > 0; --n)
            put(byte);
        break;
    }
    case 3:  // an x86 CALL
        put(0xE8);
        for (int n = 0; n < 4; ++n)
            put(static_cast<std::uint8_t>(in.Byte()));
        break;
    case 4:  // the next file
        if (built.files.size() < kMaxFiles)
            built.files.emplace_back();
        break;
    default: {  // counting bytes up to a few before the next frame boundary
        const std::size_t before = in.Byte() % 16;
        while ((all.size() + before) % 32768 != 0 && all.size() < kMaxFolder)
            put(static_cast<std::uint8_t>(all.size()));
        break;
    }
    }
}

class MemorySource : public FolderSource {
public:
    explicit MemorySource(const std::vector<std::uint8_t>& data) : data_(data) {}
    std::size_t Read(std::uint8_t* out, std::size_t size) override
    {
        const std::size_t count = size < data_.size() - at_ ? size : data_.size() - at_;
        if (count > 0)
            std::memcpy(out, data_.data() + at_, count);
        at_ += count;
        return count;
    }

private:
    const std::vector<std::uint8_t>& data_;
    std::size_t at_ = 0;
};

class MemorySink : public CabinetSink {
public:
    void Write(const void* data, std::size_t size) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        cabinet.insert(cabinet.end(), bytes, bytes + size);
    }
    void WriteAt(std::uint64_t offset, const void* data, std::size_t size) override
    {
        std::memcpy(cabinet.data() + offset, data, size);
    }
    std::uint64_t Size() const override { return cabinet.size(); }
    std::vector<std::uint8_t> cabinet;
};

CompressionChoice Choice(std::uint32_t selector)
{
    selector %= 9;
    if (selector == 7)
        return {Compression::Mszip, 0};
    if (selector == 8)
        return {Compression::None, 0};
    return {Compression::Lzx, 15 + static_cast<int>(selector)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InputReader in(data, size);
    const CompressionChoice choice = Choice(in.Byte());
    Built built;
    std::vector<std::uint8_t> all;
    while (in.More() && all.size() < kMaxFolder)
        Step(in, built, all);
    std::vector<StoredFile> stored;
    for (std::size_t i = 0; i < built.files.size(); ++i) {
        const auto fileSize = static_cast<std::uint32_t>(built.files[i].size());
        stored.push_back({"f" + std::to_string(i), fileSize, 0, 0x30C1, 0x6000, 0x20});
        if (i > 0)
            stored[i].folderOffset = stored[i - 1].folderOffset + stored[i - 1].size;
    }
    MemorySource source(all);
    MemorySink sink;
    WriteCabinetTo(stored, choice, source, sink);

    CabinetLayout layout;
    std::string error;
    FUZZ_CHECK(ReadLayout(sink.cabinet, layout, error));
    FUZZ_CHECK(layout.frames.size() == (all.size() + 32767) / 32768);
    for (std::size_t i = 0; i < layout.frames.size(); ++i) {
        FUZZ_CHECK(layout.frames[i].uncompressed == (i + 1 < layout.frames.size() ? 32768 : all.size() - 32768 * i));
        FUZZ_CHECK(layout.frames[i].compressed <= 32768 + 6144);
    }
    std::vector<ReadFile> files;
    if (!ReadCabinetWithMspack(sink.cabinet, files, error))
        std::fprintf(stderr, "%s\n", error.c_str());
    FUZZ_CHECK(error.empty());
    FUZZ_CHECK(files.size() == built.files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        FUZZ_CHECK(files[i].data == built.files[i]);
    return 0;
}
