/*
 * Turns the lengths of a code into per-symbol bit prices for the parser.
 */
#include "LzxPrices.h"

namespace {

// Symbols a code left out: dear, but not out of reach.
constexpr std::uint32_t kUnusedMain = 15;
constexpr std::uint32_t kUnusedLength = 12;
constexpr std::uint32_t kUnusedAligned = 6;

void FromLengths(const std::uint8_t* lengths, int count, std::uint32_t unused, std::uint32_t* prices)
{
    for (int i = 0; i < count; ++i)
        prices[i] = lengths[i] ? lengths[i] : unused;
}

}  // namespace

void PricesFromCodes(const LzxCodes& codes, bool alignedBlock, LzxPrices& prices)
{
    // Only the window's mainSymbols entries are set; the later ones are left as they were.
    FromLengths(codes.mainLengths, codes.mainSymbols, kUnusedMain, prices.main);
    FromLengths(codes.lengthLengths, kLzxLengthSymbols, kUnusedLength, prices.length);
    FromLengths(codes.alignedLengths, kLzxAlignedSymbols, kUnusedAligned, prices.aligned);
    // Decides whether Footer sends the low 3 bits of long footers through the aligned prices.
    prices.alignedBlock = alignedBlock;
}
