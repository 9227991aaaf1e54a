// How parsed frames become blocks: one compressed block (the cheaper of
// verbatim and aligned-offset), one uncompressed block, or one block per
// frame, each compressed or not; whichever is smallest of those that keep
// every frame within what a CFDATA may hold. Sizes come from the symbol
// counts, so plans are cheap to compare.
#pragma once
#include <cstdint>
#include <vector>

#include "BlockWriter.h"
#include "LzxCodes.h"
#include "LzxItems.h"

// One frame of a parse.
struct FrameItems {
    std::uint32_t firstItem;  // in the group's items
    std::uint32_t itemCount;
    std::uint32_t size;       // uncompressed bytes
    LzxFrequencies frequencies;
    LzxRepeats repsAfter;     // R0-R2 at the frame's end
};

struct ParsedGroup {
    std::vector<LzxItem> items;
    std::vector<FrameItems> frames;
};

struct PlannedBlock {
    LzxBlockType type;
    std::uint32_t firstFrame;
    std::uint32_t frames;
    std::uint64_t bits;  // header and trees included
    LzxCodes codes;      // verbatim and aligned blocks
};

// frames[0, count) as one compressed block after a block of history's
// trees; extraBits come before it in its first frame (the stream's header).
// false when a frame would not fit in a CFDATA.
bool PlanCompressed(const FrameItems* frames, std::uint32_t count, const LzxTreeHistory& history, int mainSymbols,
                    std::uint32_t extraBits, PlannedBlock& block);

std::vector<PlannedBlock> PlanBlocks(const ParsedGroup& group, const LzxTreeHistory& history, int mainSymbols,
                                     std::uint32_t extraBits);
