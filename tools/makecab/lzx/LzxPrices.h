// What each symbol is expected to cost, in bits, while parsing: the code
// lengths of a previous parse's codes, with a fixed price for symbols those
// codes left out.
#pragma once
#include <cstdint>

#include "LzxCodes.h"

struct LzxPrices {
    std::uint32_t main[kLzxMaxMainSymbols];
    std::uint32_t length[kLzxLengthSymbols];
    std::uint32_t aligned[kLzxAlignedSymbols];
    bool alignedBlock;  // footers priced as in an aligned-offset block

    // The main symbol and the length tree's part.
    std::uint32_t Slot(int slot, std::uint32_t length) const
    {
        const std::uint32_t bits = main[LzxMatchSymbol(slot, length)];
        return length - kLzxMinMatch >= 7 ? bits + this->length[length - kLzxMinMatch - 7] : bits;
    }
    std::uint32_t Footer(int slot, std::uint32_t value) const
    {
        const int bits = LzxFooterBits(slot);
        if (!alignedBlock || bits < 3)
            return static_cast<std::uint32_t>(bits);
        return static_cast<std::uint32_t>(bits - 3) + aligned[value & 7];
    }
};

// Prices from codes; alignedBlock as the block that used them.
void PricesFromCodes(const LzxCodes& codes, bool alignedBlock, LzxPrices& prices);
