#include "LzxCodes.h"

#include "Huffman.h"

void BuildCodes(const LzxFrequencies& frequencies, int mainSymbols, LzxCodes& codes)
{
    codes.mainSymbols = mainSymbols;
    BuildCodeLengths(frequencies.main, mainSymbols, kLzxMaxCodeLength, codes.mainLengths);
    AssignCodes(codes.mainLengths, mainSymbols, codes.mainCodes);
    BuildCodeLengths(frequencies.length, kLzxLengthSymbols, kLzxMaxCodeLength, codes.lengthLengths);
    AssignCodes(codes.lengthLengths, kLzxLengthSymbols, codes.lengthCodes);
    BuildCodeLengths(frequencies.aligned, kLzxAlignedSymbols, kLzxMaxAlignedLength, codes.alignedLengths);
    AssignCodes(codes.alignedLengths, kLzxAlignedSymbols, codes.alignedCodes);
}

std::uint64_t ItemsCost(const LzxItem* begin, const LzxItem* end, const LzxCodes& codes, LzxBlockType type)
{
    std::uint64_t bits = 0;
    for (const LzxItem* item = begin; item != end; ++item) {
        if (item->length == 1) {
            bits += codes.mainLengths[item->value];
            continue;
        }
        const int slot = LzxSlotOf(item->value);
        bits += codes.mainLengths[LzxMatchSymbol(slot, item->length)];
        if (item->length - kLzxMinMatch >= 7)
            bits += codes.lengthLengths[item->length - kLzxMinMatch - 7];
        const int footer = LzxFooterBits(slot);
        if (type == LzxBlockType::Aligned && footer >= 3)
            bits += footer - 3 + codes.alignedLengths[(item->value - LzxSlotBase(slot)) & 7];
        else
            bits += footer;
    }
    return bits;
}
