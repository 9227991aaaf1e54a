#include "LzxCompressor.h"

#include "lzx/E8Filter.h"

namespace {

LzxSettings SettingsFor(int windowBits, std::uint64_t folderSize)
{
    LzxSettings settings;
    settings.windowBits = windowBits;
    // Calls reach targets inside the folder; a larger size would only turn
    // more data that merely follows an E8 byte into positions.
    settings.e8 = folderSize > 10 && folderSize <= 0x40000000u;
    settings.translationSize = static_cast<std::int32_t>(folderSize);
    return settings;
}

}  // namespace

LzxCompressor::LzxCompressor(int windowBits, std::uint64_t folderSize, FrameSink& sink)
    : settings_(SettingsFor(windowBits, folderSize)), encoder_(settings_, sink)
{
}

void LzxCompressor::Write(const std::uint8_t* data, std::size_t size)
{
    buffer_.insert(buffer_.end(), data, data + size);
    TranslateFrames(false);
    EncodeGroups(false);
}

void LzxCompressor::Finish()
{
    TranslateFrames(true);
    EncodeGroups(true);
    encoder_.Finish();
}

// Translates every complete frame (and the last, shorter one at the end).
void LzxCompressor::TranslateFrames(bool finishing)
{
    const std::uint64_t end = base_ + buffer_.size();
    while (translated_ < end && (end - translated_ >= kFrameSize || finishing)) {
        const std::uint32_t size = end - translated_ < kFrameSize ? static_cast<std::uint32_t>(end - translated_) : kFrameSize;
        if (settings_.e8)
            TranslateE8Frame(buffer_.data() + (translated_ - base_), size, static_cast<std::uint32_t>(translated_),
                             settings_.translationSize);
        translated_ += size;
    }
}

// Encodes groups while a whole group and a frame of lookahead are ready (at
// the end, whatever is left).
void LzxCompressor::EncodeGroups(bool finishing)
{
    const std::uint64_t group = std::uint64_t(kGroupFrames) * kFrameSize;
    while (translated_ > encoded_ && (translated_ - encoded_ >= group + kFrameSize || finishing)) {
        const std::uint32_t size = translated_ - encoded_ < group ? static_cast<std::uint32_t>(translated_ - encoded_)
                                                                   : static_cast<std::uint32_t>(group);
        const std::uint32_t lookahead = static_cast<std::uint32_t>(translated_ - encoded_ - size);
        encoder_.EncodeGroup(buffer_.data() + (encoded_ - base_), size, lookahead);
        encoded_ += size;
        DropOldBytes();
    }
}

// Keeps the window behind the next group; the rest goes now and then, so
// that the moves stay rare.
void LzxCompressor::DropOldBytes()
{
    const std::uint64_t window = std::uint64_t(1) << settings_.windowBits;
    if (encoded_ - base_ < 2 * window + 4 * kFrameSize)
        return;
    const std::uint64_t drop = encoded_ - window - base_;
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(drop));
    base_ += drop;
}
