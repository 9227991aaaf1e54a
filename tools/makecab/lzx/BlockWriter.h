// The pieces of an LZX block in the bitstream: the header, the trees, the
// items, and an uncompressed block's opening.
#pragma once
#include <cstdint>

#include "BitWriter.h"
#include "LzxCodes.h"
#include "LzxItems.h"

// The tree lengths of the last block that sent trees: the next block's are
// sent as changes from them. All 0 at the folder's start; an uncompressed
// block leaves them as they are.
struct LzxTreeHistory {
    std::uint8_t main[kLzxMaxMainSymbols] = {};
    std::uint8_t length[kLzxLengthSymbols] = {};
};

// history after a block that sends codes' trees.
void AdvanceHistory(LzxTreeHistory& history, const LzxCodes& codes);

// Block type (3 bits) and the block's uncompressed size (24 bits).
void WriteBlockHeader(BitWriter& out, LzxBlockType type, std::uint32_t size);

// After the header of a verbatim or aligned block: the aligned tree (aligned
// blocks), the main tree in two halves (symbols 0-255, then the rest) and
// the length tree, each half with its own pretree. history becomes codes'.
void WriteBlockTrees(BitWriter& out, const LzxCodes& codes, LzxBlockType type, LzxTreeHistory& history);

// The bits WriteBlockTrees writes, header not counted.
std::uint32_t BlockTreesCost(const LzxCodes& codes, LzxBlockType type, const LzxTreeHistory& history);

void WriteItem(BitWriter& out, const LzxItem& item, const LzxCodes& codes, LzxBlockType type);

// After an uncompressed block's header: 1 to 16 zero bits up to the next
// word (a whole word when already there), then R0, R1, R2 as 32-bit
// little-endian numbers. The block's bytes follow, and a zero byte after an
// odd count.
void WriteUncompressedStart(BitWriter& out, const LzxRepeats& reps);

// The bits of an uncompressed block of size bytes, header included.
std::uint64_t UncompressedBlockCost(std::uint32_t size);

constexpr std::uint32_t kLzxBlockHeaderBits = 3 + 24;
