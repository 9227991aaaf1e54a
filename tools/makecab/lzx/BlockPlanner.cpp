/*
 * Chooses how a parsed group of frames becomes blocks. PlanCompressed builds codes from the
 * group's summed frequencies, keeps the cheaper of verbatim and aligned, and checks every frame
 * against the CFDATA limit. PlanOne falls back to an uncompressed block when that is cheaper or
 * the compressed one does not fit. PlanBlocks compares one block for the whole group with one
 * block per frame, carrying tree history from block to block so each block's trees are costed
 * against those before it.
 */
#include "BlockPlanner.h"

namespace {

// What a decompressor takes for one CFDATA: 32,768 + 6,144 bytes; 15 bits
// of padding at most at the frame's end.
constexpr std::uint64_t kFrameBitLimit = (32768 + 6144) * 8 - 15;

// A frame's bits are its own symbols' cost; the first frame also carries the header, the trees and
// extraBits, all of which land in its CFDATA.
bool FramesFit(const FrameItems* frames, std::uint32_t count, const LzxCodes& codes, LzxBlockType type,
               std::uint64_t headBits)
{
    for (std::uint32_t k = 0; k < count; ++k) {
        if (SymbolsCost(frames[k].frequencies, codes, type) + (k == 0 ? headBits : 0) > kFrameBitLimit)
            return false;
    }
    return true;
}

// The group's uncompressed bytes, costed as one uncompressed block.
std::uint64_t StoredBits(const FrameItems* frames, std::uint32_t count)
{
    std::uint32_t bytes = 0;
    for (std::uint32_t k = 0; k < count; ++k)
        bytes += frames[k].size;
    return UncompressedBlockCost(bytes);
}

// frames[0, count) as one block, compressed when that is smaller and fits.
PlannedBlock PlanOne(const FrameItems* frames, std::uint32_t first, std::uint32_t count, const LzxTreeHistory& history,
                     int mainSymbols, std::uint32_t extraBits)
{
    // Uncompressed is the default, its cost including extraBits.
    PlannedBlock block{LzxBlockType::Uncompressed, first, count, extraBits + StoredBits(frames, count), {}};
    PlannedBlock compressed{LzxBlockType::Verbatim, first, count, 0, {}};
    // Compressed wins only when every frame fits and it is strictly smaller; a tie keeps the
    // uncompressed block.
    if (PlanCompressed(frames, count, history, mainSymbols, extraBits, compressed) && compressed.bits < block.bits)
        return compressed;
    return block;
}

}  // namespace

bool PlanCompressed(const FrameItems* frames, std::uint32_t count, const LzxTreeHistory& history, int mainSymbols,
                    std::uint32_t extraBits, PlannedBlock& block)
{
    LzxFrequencies total;
    for (std::uint32_t k = 0; k < count; ++k)
        total.Add(frames[k].frequencies);
    BuildCodes(total, mainSymbols, block.codes);
    std::uint64_t headBits = 0;
    block.bits = 0;
    // Aligned pays for its own tree but may code offsets more cheaply; the first type tried is
    // always taken, so a tie keeps verbatim.
    for (LzxBlockType type : {LzxBlockType::Verbatim, LzxBlockType::Aligned}) {
        const std::uint64_t head = extraBits + kLzxBlockHeaderBits + BlockTreesCost(block.codes, type, history);
        const std::uint64_t bits = head + SymbolsCost(total, block.codes, type);
        if (block.bits == 0 || bits < block.bits) {
            block.type = type;
            block.bits = bits;
            // The chosen type's header cost goes to the first frame's fit check.
            headBits = head;
        }
    }
    block.frames = count;
    // type, bits and codes are filled even when this returns false; PlanOne then ignores the
    // block.
    return FramesFit(frames, count, block.codes, block.type, headBits);
}

std::vector<PlannedBlock> PlanBlocks(const ParsedGroup& group, const LzxTreeHistory& history, int mainSymbols,
                                     std::uint32_t extraBits)
{
    const auto count = static_cast<std::uint32_t>(group.frames.size());
    std::vector<PlannedBlock> whole{PlanOne(group.frames.data(), 0, count, history, mainSymbols, extraBits)};
    // A single frame's per-frame plan would be the same as the whole.
    if (count == 1)
        return whole;
    std::vector<PlannedBlock> perFrame;
    // A copy advanced only by compressed blocks, since uncompressed blocks send no trees, so each
    // later frame's trees are costed against the last trees sent.
    LzxTreeHistory trees = history;
    std::uint64_t perFrameBits = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
        // extraBits belong only to the group's first frame.
        perFrame.push_back(PlanOne(group.frames.data() + k, k, 1, trees, mainSymbols, k == 0 ? extraBits : 0));
        perFrameBits += perFrame.back().bits;
        if (perFrame.back().type != LzxBlockType::Uncompressed)
            AdvanceHistory(trees, perFrame.back().codes);
    }
    // A tie keeps the single block.
    return perFrameBits < whole[0].bits ? perFrame : whole;
}
