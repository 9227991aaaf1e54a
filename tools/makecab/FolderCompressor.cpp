/*
 * Cuts the folder's single stream into frames for the stored and MSZIP compressors, and builds the
 * compressor a CompressionChoice asks for. Write fills frame_ and hands each full frame to the
 * subclass's CompressFrame, which passes its result to the shared sink; Finish hands over the
 * short last frame.
 */
#include "FolderCompressor.h"

#include <cstring>

#include "LzxCompressor.h"
#include "MszipCompressor.h"

namespace {

// Stored frames: the data itself.
class StoredCompressor : public FramedCompressor {
public:
    explicit StoredCompressor(FrameSink& sink) : FramedCompressor(sink) {}

private:
    // A stored frame goes to the sink unchanged, with its compressed size equal to its
    // uncompressed size.
    void CompressFrame(const std::uint8_t* data, std::uint32_t size) override { sink_.Frame(data, size, size); }
};

}  // namespace

void FramedCompressor::Write(const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        // Takes the smaller of the input left and the room in the frame: with filled_ at 30,000
        // and 10,000 bytes given, 2,768 complete the frame and the other 7,232 start the next.
        const std::size_t take = size < kFrameSize - filled_ ? size : kFrameSize - filled_;
        std::memcpy(frame_ + filled_, data, take);
        filled_ += static_cast<std::uint32_t>(take);
        data += take;
        size -= take;
        if (filled_ == kFrameSize) {
            // Full frames are compressed at once, so only the last frame of a folder can be short.
            CompressFrame(frame_, filled_);
            filled_ = 0;
        }
    }
}

void FramedCompressor::Finish()
{
    // An empty folder, or one ending on a frame boundary, gets no extra frame; the reset makes a
    // second Finish emit nothing.
    if (filled_ > 0)
        CompressFrame(frame_, filled_);
    filled_ = 0;
}

std::unique_ptr<FolderCompressor> MakeFolderCompressor(const CompressionChoice& choice, std::uint64_t folderSize,
                                                       FrameSink& sink)
{
    switch (choice.kind) {
    case Compression::None:
        return std::make_unique<StoredCompressor>(sink);
    case Compression::Mszip:
        return std::make_unique<MszipCompressor>(sink);
    case Compression::Lzx:
        break;
    }
    // The Lzx case leaves the switch and lands here; only LZX is given the folder size.
    return std::make_unique<LzxCompressor>(choice.windowBits, folderSize, sink);
}
