/*
 * Keeps its own copy of a held block's frames and items. Join prices the new block alone after the
 * held one and the two joined, and takes the join only when it saves bits.
 */
#include "PendingBlock.h"

void PendingBlock::Append(const ParsedGroup& group, const PlannedBlock& block)
{
    for (std::uint32_t k = block.firstFrame; k < block.firstFrame + block.frames; ++k) {
        FrameItems frame = group.frames[k];
        const LzxItem* items = group.items.data() + frame.firstItem;
        // Items are appended to the held list, so each frame's first item is rebased onto that
        // list.
        frame.firstItem = static_cast<std::uint32_t>(group_.items.size());
        group_.items.insert(group_.items.end(), items, items + frame.itemCount);
        group_.frames.push_back(frame);
    }
}

void PendingBlock::Hold(const ParsedGroup& group, const PlannedBlock& block, std::uint32_t extraBits)
{
    Clear();
    Append(group, block);
    block_ = block;
    // Frames are now counted from the start of the held copy.
    block_.firstFrame = 0;
    extraBits_ = extraBits;
    active_ = true;
}

bool PendingBlock::Join(const ParsedGroup& group, const PlannedBlock& block, const LzxTreeHistory& history,
                        int mainSymbols)
{
    if (group_.frames.size() + block.frames > kMaxFrames)
        return false;
    // The block alone, after the held one's trees.
    LzxTreeHistory afterHeld = history;
    // Sent separately, the new block would follow the held block, whose trees become the history
    // it is coded against.
    AdvanceHistory(afterHeld, block_.codes);
    PlannedBlock alone{};
    if (!PlanCompressed(group.frames.data() + block.firstFrame, block.frames, afterHeld, mainSymbols, 0, alone))
        return false;
    std::vector<FrameItems> frames = group_.frames;
    frames.insert(frames.end(), group.frames.begin() + block.firstFrame,
                  group.frames.begin() + block.firstFrame + block.frames);
    PlannedBlock joined{};
    // The joined block starts where the held one did, so it uses the original history and the held
    // extraBits.
    if (!PlanCompressed(frames.data(), static_cast<std::uint32_t>(frames.size()), history, mainSymbols, extraBits_,
                        joined) ||
        joined.bits >= block_.bits + alone.bits)
        return false;
    // The held state changes only here, so a false return leaves it as it was.
    Append(group, block);
    block_ = joined;
    block_.firstFrame = 0;
    return true;
}

void PendingBlock::Clear()
{
    group_.items.clear();
    group_.frames.clear();
    active_ = false;
}
