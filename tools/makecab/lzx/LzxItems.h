// What a parse makes of the data: literals and matches, and the repeated
// offsets R0, R1, R2 they carry along.
#pragma once
#include <cstdint>
#include <vector>

#include "LzxFormat.h"

struct LzxItem {
    std::uint32_t length;  // 1: a literal
    std::uint32_t value;   // a literal's byte; a match's formatted offset (0-2: R0-R2, else distance + 2)
};

struct LzxRepeats {
    std::uint32_t r[kLzxRepeats] = {1, 1, 1};  // as at the folder's start
};

// The repeated offsets after item, as the decoders keep them: a repeated
// offset swaps with R0, a new one pushes R0 and R1 down.
inline void ApplyItem(LzxRepeats& reps, const LzxItem& item)
{
    if (item.length == 1 || item.value == 0)
        return;
    if (item.value < kLzxRepeats) {
        const std::uint32_t used = reps.r[item.value];
        reps.r[item.value] = reps.r[0];
        reps.r[0] = used;
        return;
    }
    reps.r[2] = reps.r[1];
    reps.r[1] = reps.r[0];
    reps.r[0] = item.value - 2;
}

// How often each symbol of the three trees occurs, and the matches' footer
// bits: with them a block's size under any codes is a sum over symbols.
struct LzxFrequencies {
    std::uint32_t main[kLzxMaxMainSymbols] = {};
    std::uint32_t length[kLzxLengthSymbols] = {};
    std::uint32_t aligned[kLzxAlignedSymbols] = {};
    std::uint64_t footerBits = 0;     // as a verbatim block sends them
    std::uint32_t alignedFooters = 0; // footers of 3 bits or more: their low 3 bits go through the aligned tree

    void Add(const LzxFrequencies& other);
};

// Adds the symbols of items [begin, end) to frequencies.
void TallyItems(const LzxItem* begin, const LzxItem* end, LzxFrequencies& frequencies);
