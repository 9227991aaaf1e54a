// A strict reader of the writer's LZX folders, used only by the tests. It
// decodes each CFDATA on its own, as the platform's decompressor does (a
// fresh bit reader per CFDATA, every frame's output exactly its size), and
// refuses everything the format or that decompressor does not take: a match
// or block crossing a frame's end, a frame whose bits spill out of its
// CFDATA or leave bytes unread, padding that is not zero, an incomplete or
// oversubscribed code, a code length over 16, a distance beyond the window's
// greatest or before the folder. It also reports what the stream used.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct LzxFrameData {
    std::vector<std::uint8_t> compressed;
    std::uint32_t uncompressedSize;
};

struct LzxStreamFacts {
    bool e8 = false;
    std::uint32_t translationSize = 0;
    std::uint32_t blocks[4] = {};  // by type: 1 verbatim, 2 aligned, 3 uncompressed
    std::uint32_t longestMatch = 0;
    std::uint32_t farthestDistance = 0;
    std::uint32_t repeatMatches = 0;
};

// Decodes the folder's frames into out; false with error set at the first
// thing refused.
bool ReadLzxFolder(const std::vector<LzxFrameData>& frames, int windowBits, std::vector<std::uint8_t>& out,
                   LzxStreamFacts& facts, std::string& error);
