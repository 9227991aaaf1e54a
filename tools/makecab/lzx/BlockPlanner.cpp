#include "BlockPlanner.h"

namespace {

// What a decompressor takes for one CFDATA: 32,768 + 6,144 bytes.
constexpr std::uint64_t kFrameBitLimit = (32768 + 6144) * 8;

const LzxItem* FrameBegin(const ParsedGroup& group, std::uint32_t frame)
{
    return group.items.data() + group.frameItems[frame];
}

std::uint32_t GroupBytes(const ParsedGroup& group, std::uint32_t first, std::uint32_t count)
{
    std::uint32_t bytes = 0;
    for (std::uint32_t k = first; k < first + count; ++k)
        bytes += group.frameSizes[k];
    return bytes;
}

// Whether each frame of one block over frames [first, first + count) stays
// within a CFDATA; headBits are the bits before the first frame's items.
bool FramesFit(const ParsedGroup& group, std::uint32_t first, std::uint32_t count, const LzxCodes& codes,
               LzxBlockType type, std::uint64_t headBits)
{
    for (std::uint32_t k = first; k < first + count; ++k) {
        const std::uint64_t bits =
            ItemsCost(FrameBegin(group, k), FrameBegin(group, k + 1), codes, type) + (k == first ? headBits : 0) + 15;
        if (bits > kFrameBitLimit)
            return false;
    }
    return true;
}

// One block per frame: compressed where that is smaller and fits, else
// uncompressed. Returns the bits.
std::uint64_t PlanPerFrame(const ParsedGroup& group, LzxTreeHistory history, int mainSymbols,
                           std::uint32_t extraBits, std::vector<PlannedBlock>& blocks)
{
    std::uint64_t total = extraBits;
    for (std::uint32_t k = 0; k < group.frameSizes.size(); ++k) {
        PlannedBlock block{LzxBlockType::Uncompressed, k, 1, {}};
        const CompressedChoice choice = ChooseCompressed(group, k, 1, history, mainSymbols, block.codes);
        const std::uint64_t stored = UncompressedBlockCost(group.frameSizes[k]);
        const std::uint64_t treeBits = choice.bits - ItemsCost(FrameBegin(group, k), FrameBegin(group, k + 1),
                                                               block.codes, choice.type);
        if (choice.bits < stored &&
            FramesFit(group, k, 1, block.codes, choice.type, treeBits + (k == 0 ? extraBits : 0))) {
            block.type = choice.type;
            AdvanceHistory(history, block.codes);
        }
        total += block.type == LzxBlockType::Uncompressed ? stored : choice.bits;
        blocks.push_back(block);
    }
    return total;
}

}  // namespace

CompressedChoice ChooseCompressed(const ParsedGroup& group, std::uint32_t first, std::uint32_t count,
                                  const LzxTreeHistory& history, int mainSymbols, LzxCodes& codes)
{
    LzxFrequencies frequencies;
    TallyItems(FrameBegin(group, first), FrameBegin(group, first + count), frequencies);
    BuildCodes(frequencies, mainSymbols, codes);
    CompressedChoice best{LzxBlockType::Verbatim, 0};
    for (LzxBlockType type : {LzxBlockType::Verbatim, LzxBlockType::Aligned}) {
        const std::uint64_t bits = kLzxBlockHeaderBits + BlockTreesCost(codes, type, history) +
                                   ItemsCost(FrameBegin(group, first), FrameBegin(group, first + count), codes, type);
        if (best.bits == 0 || bits < best.bits)
            best = {type, bits};
    }
    return best;
}

std::vector<PlannedBlock> PlanBlocks(const ParsedGroup& group, const LzxTreeHistory& history, int mainSymbols,
                                     std::uint32_t extraBits)
{
    const std::uint32_t frames = static_cast<std::uint32_t>(group.frameSizes.size());
    std::vector<PlannedBlock> whole(1, PlannedBlock{LzxBlockType::Uncompressed, 0, frames, {}});
    const CompressedChoice choice = ChooseCompressed(group, 0, frames, history, mainSymbols, whole[0].codes);
    const std::uint64_t stored = UncompressedBlockCost(GroupBytes(group, 0, frames));
    const std::uint64_t headBits = extraBits + kLzxBlockHeaderBits + BlockTreesCost(whole[0].codes, choice.type, history);
    std::uint64_t wholeBits = extraBits + stored;
    if (choice.bits < stored && FramesFit(group, 0, frames, whole[0].codes, choice.type, headBits)) {
        whole[0].type = choice.type;
        wholeBits = extraBits + choice.bits;
    }
    if (frames == 1)
        return whole;
    std::vector<PlannedBlock> perFrame;
    const std::uint64_t perFrameBits = PlanPerFrame(group, history, mainSymbols, extraBits, perFrame);
    return perFrameBits < wholeBits ? perFrame : whole;
}
