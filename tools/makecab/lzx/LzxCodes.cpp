/*
 * Builds a block's three Huffman codes from the counts of its items, and sums what those items
 * cost under the codes. The encoder prices the same counts once as an aligned block and once as a
 * verbatim one, and the cheaper sum sets how footers are priced in the next parse.
 */
#include "LzxCodes.h"

#include "Huffman.h"

void BuildCodes(const LzxFrequencies& frequencies, int mainSymbols, LzxCodes& codes)
{
    // Recorded so that SymbolsCost and the prices read only the window's main symbols.
    codes.mainSymbols = mainSymbols;
    BuildCodeLengths(frequencies.main, mainSymbols, kLzxMaxCodeLength, codes.mainLengths);
    AssignCodes(codes.mainLengths, mainSymbols, codes.mainCodes);
    BuildCodeLengths(frequencies.length, kLzxLengthSymbols, kLzxMaxCodeLength, codes.lengthLengths);
    AssignCodes(codes.lengthLengths, kLzxLengthSymbols, codes.lengthCodes);
    BuildCodeLengths(frequencies.aligned, kLzxAlignedSymbols, kLzxMaxAlignedLength, codes.alignedLengths);
    AssignCodes(codes.alignedLengths, kLzxAlignedSymbols, codes.alignedCodes);
}

std::uint64_t SymbolsCost(const LzxFrequencies& frequencies, const LzxCodes& codes, LzxBlockType type)
{
    std::uint64_t bits = frequencies.footerBits;
    for (int i = 0; i < codes.mainSymbols; ++i)
        bits += std::uint64_t(frequencies.main[i]) * codes.mainLengths[i];
    for (int i = 0; i < kLzxLengthSymbols; ++i)
        bits += std::uint64_t(frequencies.length[i]) * codes.lengthLengths[i];
    if (type == LzxBlockType::Aligned) {
        // In an aligned block, each footer of 3 bits or more sends its low 3 bits through the
        // aligned tree. For example, a 17-bit footer whose aligned symbol has length 2 costs 17 -
        // 3 + 2 = 16 bits.
        bits -= 3 * std::uint64_t(frequencies.alignedFooters);
        for (int i = 0; i < kLzxAlignedSymbols; ++i)
            bits += std::uint64_t(frequencies.aligned[i]) * codes.alignedLengths[i];
    }
    return bits;
}
