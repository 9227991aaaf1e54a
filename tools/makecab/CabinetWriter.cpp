#include "CabinetWriter.h"

#include <stdexcept>

#include "FolderCompressor.h"
#include "FolderReader.h"
#include "OutputFile.h"

namespace {

// Writes each frame as a CFDATA: its header (checksum, sizes), then the data.
class FrameWriter : public FrameSink {
public:
    explicit FrameWriter(OutputFile& out) : out_(out) {}
    void Frame(const std::uint8_t* data, std::size_t size, std::uint32_t uncompressedSize) override
    {
        if (size > kMaxCompressedFrame)
            throw std::logic_error("a compressed frame is larger than a CFDATA may hold");
        const std::vector<std::uint8_t> header = FrameHeader(data, static_cast<std::uint16_t>(size),
                                                             static_cast<std::uint16_t>(uncompressedSize));
        out_.Write(header.data(), header.size());
        out_.Write(data, size);
    }

private:
    OutputFile& out_;
};

std::vector<StoredFile> StoredFiles(const MakeCabOptions& options, const std::vector<PlannedFile>& files)
{
    std::vector<StoredFile> stored;
    std::uint32_t offset = 0;
    for (const PlannedFile& file : files) {
        stored.push_back({file.name, file.size, offset, options.date, options.time, options.attributes});
        offset += file.size;
    }
    return stored;
}

std::uint64_t FolderSize(const std::vector<PlannedFile>& files)
{
    std::uint64_t size = 0;
    for (const PlannedFile& file : files)
        size += file.size;
    return size;
}

void CompressFolder(const std::vector<PlannedFile>& files, FolderCompressor& compressor)
{
    FolderReader reader(files);
    std::vector<std::uint8_t> chunk(1 << 20);
    for (;;) {
        const std::size_t got = reader.Read(chunk.data(), chunk.size());
        if (got == 0)
            break;
        compressor.Write(chunk.data(), got);
    }
    compressor.Finish();
}

}  // namespace

void WriteCabinet(const MakeCabOptions& options, const std::vector<PlannedFile>& files)
{
    const std::vector<StoredFile> stored = StoredFiles(options, files);
    const std::uint64_t folderSize = FolderSize(files);
    const auto frames = static_cast<std::uint16_t>((folderSize + kFrameSize - 1) / kFrameSize);
    OutputFile out(options.output);
    std::vector<std::uint8_t> prologue = CabinetPrologue(stored, options.compression, 0, frames);
    out.Write(prologue.data(), prologue.size());
    FrameWriter frameWriter(out);
    CompressFolder(files, *MakeFolderCompressor(options.compression, folderSize, frameWriter));
    if (out.Size() > 0xFFFFFFFFu)
        throw std::runtime_error("the cabinet would be larger than 4 GB");
    prologue = CabinetPrologue(stored, options.compression, static_cast<std::uint32_t>(out.Size()), frames);
    out.WriteAt(0, prologue.data(), prologue.size());
    out.Commit();
}
