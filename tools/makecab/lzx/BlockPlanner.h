// How a parsed group of frames becomes blocks: one compressed block (the
// cheaper of verbatim and aligned-offset), one uncompressed block, or one
// block per frame, each compressed or not; whichever is smallest of those
// that keep every frame within what a CFDATA may hold.
#pragma once
#include <cstdint>
#include <vector>

#include "BlockWriter.h"
#include "LzxCodes.h"
#include "LzxItems.h"

struct ParsedGroup {
    std::vector<LzxItem> items;
    std::vector<std::uint32_t> frameItems;  // per frame its first item; one more at the end
    std::vector<std::uint32_t> frameSizes;  // uncompressed bytes per frame
};

struct PlannedBlock {
    LzxBlockType type;
    std::uint32_t firstFrame;
    std::uint32_t frames;
    LzxCodes codes;  // verbatim and aligned blocks
};

// extraBits: bits the group's first frame carries before the first block
// (the stream header at the folder's start).
std::vector<PlannedBlock> PlanBlocks(const ParsedGroup& group, const LzxTreeHistory& history, int mainSymbols,
                                     std::uint32_t extraBits);

// The compressed block of frames [first, first + count) with codes made for
// them: its type, codes and bits (trees and header included).
struct CompressedChoice {
    LzxBlockType type;
    std::uint64_t bits;
};
CompressedChoice ChooseCompressed(const ParsedGroup& group, std::uint32_t first, std::uint32_t count,
                                  const LzxTreeHistory& history, int mainSymbols, LzxCodes& codes);
