/*
 * Builds one cabinet. WriteCabinetTo writes a prologue with a size of 0 and streams the source
 * through a folder compressor, whose frames FrameWriter writes to the sink as CFDATA records. It
 * then overwrites the prologue with the finished size. WriteCabinet connects these to real files
 * through FileSink, which wraps OutputFile, and FileSource, which wraps FolderReader, and calls
 * Commit only after WriteCabinetTo has returned.
 */
#include "CabinetWriter.h"

#include <stdexcept>

#include "FolderCompressor.h"
#include "FolderReader.h"
#include "OutputFile.h"

namespace {

// Writes each frame as a CFDATA: its header (checksum, sizes), then the data.
class FrameWriter : public FrameSink {
public:
    explicit FrameWriter(CabinetSink& out) : out_(out) {}
    void Frame(const std::uint8_t* data, std::size_t size, std::uint32_t uncompressedSize) override
    {
        // kMaxCompressedFrame is 32768 + 6144 = 38912 bytes. Refusing anything larger before the
        // casts below means size always fits the 16-bit field.
        if (size > kMaxCompressedFrame)
            throw std::logic_error("a compressed frame is larger than a CFDATA may hold");
        const std::vector<std::uint8_t> header = FrameHeader(data, static_cast<std::uint16_t>(size),
                                                             static_cast<std::uint16_t>(uncompressedSize));
        out_.Write(header.data(), header.size());
        out_.Write(data, size);
    }

private:
    CabinetSink& out_;
};

// The output file as the cabinet's sink.
class FileSink : public CabinetSink {
public:
    explicit FileSink(OutputFile& file) : file_(file) {}
    void Write(const void* data, std::size_t size) override { file_.Write(data, size); }
    void WriteAt(std::uint64_t offset, const void* data, std::size_t size) override
    {
        file_.WriteAt(offset, data, size);
    }
    std::uint64_t Size() const override { return file_.Size(); }

private:
    OutputFile& file_;
};

// The input files, read one after the other, as the folder's source.
class FileSource : public FolderSource {
public:
    explicit FileSource(const std::vector<PlannedFile>& files) : reader_(files) {}
    std::size_t Read(std::uint8_t* data, std::size_t size) override { return reader_.Read(data, size); }

private:
    FolderReader reader_;
};

std::vector<StoredFile> StoredFiles(const MakeCabOptions& options, const std::vector<PlannedFile>& files)
{
    std::vector<StoredFile> stored;
    // Each file starts where the one before it ended: sizes 100 and 50 give offsets 0 and 100, in
    // the same order in which FileSource reads them.
    std::uint32_t offset = 0;
    for (const PlannedFile& file : files) {
        stored.push_back({file.name, file.size, offset, options.date, options.time, options.attributes});
        offset += file.size;
    }
    return stored;
}

void CompressFolder(FolderSource& source, FolderCompressor& compressor)
{
    std::vector<std::uint8_t> chunk(1 << 20);
    for (;;) {
        const std::size_t got = source.Read(chunk.data(), chunk.size());
        // A zero-byte read is the only end signal, so Finish runs once every byte has been handed
        // to the compressor.
        if (got == 0)
            break;
        compressor.Write(chunk.data(), got);
    }
    compressor.Finish();
}

}  // namespace

void WriteCabinetTo(const std::vector<StoredFile>& files, const CompressionChoice& choice, FolderSource& source,
                    CabinetSink& out)
{
    std::uint64_t folderSize = 0;
    for (const StoredFile& file : files)
        folderSize += file.size;
    // Rounded up: a 70,000-byte folder needs 3 frames, and an empty one needs 0.
    const auto frames = static_cast<std::uint16_t>((folderSize + kFrameSize - 1) / kFrameSize);
    // The size field is 0 for now. The prologue's length depends only on files, so the rewrite at
    // offset 0 covers exactly these bytes.
    std::vector<std::uint8_t> prologue = CabinetPrologue(files, choice, 0, frames);
    out.Write(prologue.data(), prologue.size());
    FrameWriter frameWriter(out);
    CompressFolder(source, *MakeFolderCompressor(choice, folderSize, frameWriter));
    if (out.Size() > 0xFFFFFFFFu)
        throw std::runtime_error("the cabinet would be larger than 4 GB");
    prologue = CabinetPrologue(files, choice, static_cast<std::uint32_t>(out.Size()), frames);
    out.WriteAt(0, prologue.data(), prologue.size());
}

void WriteCabinet(const MakeCabOptions& options, const std::vector<PlannedFile>& files)
{
    OutputFile file(options.output);
    FileSink sink(file);
    FileSource source(files);
    WriteCabinetTo(StoredFiles(options, files), options.compression, source, sink);
    file.Commit();
}
