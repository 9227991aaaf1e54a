// The three Huffman codes of a verbatim or aligned-offset block, and what
// items cost in bits under them.
#pragma once
#include <cstdint>

#include "LzxFormat.h"
#include "LzxItems.h"

struct LzxCodes {
    int mainSymbols;  // 256 + 8 × the window's slots
    std::uint8_t mainLengths[kLzxMaxMainSymbols];
    std::uint16_t mainCodes[kLzxMaxMainSymbols];
    std::uint8_t lengthLengths[kLzxLengthSymbols];
    std::uint16_t lengthCodes[kLzxLengthSymbols];
    std::uint8_t alignedLengths[kLzxAlignedSymbols];
    std::uint16_t alignedCodes[kLzxAlignedSymbols];
};

// Complete codes for the frequencies, each within its length limit.
void BuildCodes(const LzxFrequencies& frequencies, int mainSymbols, LzxCodes& codes);

// Bits of the items counted in frequencies under codes, in a block of type
// (verbatim or aligned), trees not counted.
std::uint64_t SymbolsCost(const LzxFrequencies& frequencies, const LzxCodes& codes, LzxBlockType type);
