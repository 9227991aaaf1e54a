// LZX for the folder: the data is kept in a buffer holding the window
// behind the next group of frames and one frame of lookahead after it; each
// frame is translated (x86 CALLs) once complete, and groups of frames go to
// the encoder.
//
// The CALL translation is on for folders of up to 1 GiB. Beyond that the
// decoders disagree about the frame at 1 GiB (libmspack translates one frame
// more than the format's description), so a larger folder goes without it.
#pragma once
#include <cstdint>
#include <vector>

#include "FolderCompressor.h"
#include "lzx/LzxEncoder.h"

class LzxCompressor : public FolderCompressor {
public:
    LzxCompressor(int windowBits, std::uint64_t folderSize, FrameSink& sink);
    void Write(const std::uint8_t* data, std::size_t size) override;
    void Finish() override;

    // Frames per group: the frames parsed and cut into blocks together.
    static constexpr std::uint32_t kGroupFrames = 2;

private:
    void TranslateFrames(bool finishing);
    void EncodeGroups(bool finishing);
    void DropOldBytes();

    LzxSettings settings_;
    LzxEncoder encoder_;
    std::vector<std::uint8_t> buffer_;  // folder bytes from base_ on
    std::uint64_t base_ = 0;
    std::uint64_t translated_ = 0;      // folder bytes translated (or left as they are)
    std::uint64_t encoded_ = 0;         // folder bytes given to the encoder
};
