// A compressed block held back while the next groups are parsed: the next
// group's block joins it whenever one block comes out smaller than two (the
// trees are sent once), so blocks follow the data's changes rather than the
// groups.
#pragma once
#include <cstdint>

#include "BlockPlanner.h"

class PendingBlock {
public:
    // Longest block held, in frames.
    static constexpr std::uint32_t kMaxFrames = 32;

    bool Active() const { return active_; }
    const ParsedGroup& Group() const { return group_; }
    const PlannedBlock& Block() const { return block_; }

    // Holds block's frames of group (their items copied). extraBits: bits
    // before the block in its first frame.
    void Hold(const ParsedGroup& group, const PlannedBlock& block, std::uint32_t extraBits);
    // Adds block's frames of group when one block of both is smaller than the
    // held block followed by block; else changes nothing and returns false.
    // history: the trees before the held block.
    bool Join(const ParsedGroup& group, const PlannedBlock& block, const LzxTreeHistory& history, int mainSymbols);
    void Clear();

private:
    void Append(const ParsedGroup& group, const PlannedBlock& block);

    ParsedGroup group_;
    PlannedBlock block_{};
    std::uint32_t extraBits_ = 0;
    bool active_ = false;
};
