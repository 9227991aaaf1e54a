// The folder's compression: data goes in as one stream, compressed frames
// (one per CFDATA) come out in order. Every frame holds 32,768 uncompressed
// bytes but the folder's last, and at most 32,768 + 6,144 compressed bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "CabinetFormat.h"
#include "FrameSink.h"

class FolderCompressor {
public:
    virtual ~FolderCompressor() = default;
    virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
    // Ends the folder: the last frames go to the sink.
    virtual void Finish() = 0;
};

// A compressor of the chosen kind writing to sink, for a folder of
// folderSize bytes.
std::unique_ptr<FolderCompressor> MakeFolderCompressor(const CompressionChoice& choice, std::uint64_t folderSize,
                                                       FrameSink& sink);

// Cuts the stream into frames for the compressors that take one frame at a
// time (none and MSZIP).
class FramedCompressor : public FolderCompressor {
public:
    void Write(const std::uint8_t* data, std::size_t size) override;
    void Finish() override;

protected:
    explicit FramedCompressor(FrameSink& sink) : sink_(sink) {}
    virtual void CompressFrame(const std::uint8_t* data, std::uint32_t size) = 0;
    FrameSink& sink_;

private:
    std::uint8_t frame_[kFrameSize];
    std::uint32_t filled_ = 0;
};
