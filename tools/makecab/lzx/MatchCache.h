// The matches found at every position of a group of frames, kept so that
// several parses of the group can use them.
#pragma once
#include <cstdint>
#include <vector>

#include "MatchFinder.h"

class MatchCache {
public:
    void Reset()
    {
        matches_.clear();
        starts_.assign(1, 0);
    }
    // The matches of the next position.
    void Add(const LzxMatch* matches, int count)
    {
        for (int i = 0; i < count; ++i)
            matches_.push_back(matches[i]);
        starts_.push_back(static_cast<std::uint32_t>(matches_.size()));
    }
    const LzxMatch* Begin(std::uint32_t position) const { return matches_.data() + starts_[position]; }
    const LzxMatch* End(std::uint32_t position) const { return matches_.data() + starts_[position + 1]; }

private:
    std::vector<LzxMatch> matches_;
    std::vector<std::uint32_t> starts_;  // per position, its first match; one more at the end
};
