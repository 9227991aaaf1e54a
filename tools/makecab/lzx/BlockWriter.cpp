/*
 * Writes the parts of an LZX block to the bitstream: the header, the trees, the items and the
 * start of an uncompressed block. Trees go as changes from the lengths in the history, which then
 * advance to the new lengths. BlockTreesCost follows the same steps as WriteBlockTrees, with
 * TreeLengthsCost in place of WriteTreeLengths, and UncompressedBlockCost gives an uncompressed
 * block's size for the planner.
 */
#include "BlockWriter.h"

#include "TreeCoder.h"

void AdvanceHistory(LzxTreeHistory& history, const LzxCodes& codes)
{
    // Only codes.mainSymbols main entries are copied; the rest of history.main is left as it was.
    for (int i = 0; i < codes.mainSymbols; ++i)
        history.main[i] = codes.mainLengths[i];
    for (int i = 0; i < kLzxLengthSymbols; ++i)
        history.length[i] = codes.lengthLengths[i];
}

void WriteBlockHeader(BitWriter& out, LzxBlockType type, std::uint32_t size)
{
    // The 3-bit type, then the 24-bit uncompressed size.
    out.Bits(static_cast<std::uint32_t>(type), 3);
    out.Bits(size, 24);
}

void WriteBlockTrees(BitWriter& out, const LzxCodes& codes, LzxBlockType type, LzxTreeHistory& history)
{
    // The aligned tree's lengths go raw, 3 bits each, ahead of the main tree.
    if (type == LzxBlockType::Aligned) {
        for (std::uint8_t length : codes.alignedLengths)
            out.Bits(length, 3);
    }
    // The main tree goes in two runs: the kLzxChars literal entries, then the match entries up to
    // mainSymbols.
    WriteTreeLengths(out, codes.mainLengths, history.main, kLzxChars);
    WriteTreeLengths(out, codes.mainLengths + kLzxChars, history.main + kLzxChars, codes.mainSymbols - kLzxChars);
    WriteTreeLengths(out, codes.lengthLengths, history.length, kLzxLengthSymbols);
    // Advanced after writing, so the next block's trees are sent against these lengths.
    AdvanceHistory(history, codes);
}

std::uint32_t BlockTreesCost(const LzxCodes& codes, LzxBlockType type, const LzxTreeHistory& history)
{
    std::uint32_t bits = type == LzxBlockType::Aligned ? 3 * kLzxAlignedSymbols : 0;
    bits += TreeLengthsCost(codes.mainLengths, history.main, kLzxChars);
    bits += TreeLengthsCost(codes.mainLengths + kLzxChars, history.main + kLzxChars, codes.mainSymbols - kLzxChars);
    bits += TreeLengthsCost(codes.lengthLengths, history.length, kLzxLengthSymbols);
    return bits;
}

void WriteItem(BitWriter& out, const LzxItem& item, const LzxCodes& codes, LzxBlockType type)
{
    // A length of 1 marks a literal whose value is the byte.
    if (item.length == 1) {
        out.Bits(codes.mainCodes[item.value], codes.mainLengths[item.value]);
        return;
    }
    const int slot = LzxSlotOf(item.value);
    // One main symbol carries both the offset slot and the length header.
    const int symbol = LzxMatchSymbol(slot, item.length);
    out.Bits(codes.mainCodes[symbol], codes.mainLengths[symbol]);
    // Lengths of kLzxMinMatch + 7 and above send the rest through the length tree: kLzxMinMatch +
    // 9 sends length symbol 2.
    if (item.length - kLzxMinMatch >= 7) {
        const std::uint32_t lengthSymbol = item.length - kLzxMinMatch - 7;
        out.Bits(codes.lengthCodes[lengthSymbol], codes.lengthLengths[lengthSymbol]);
    }
    const int footerBits = LzxFooterBits(slot);
    const std::uint32_t footer = item.value - LzxSlotBase(slot);
    // Aligned blocks code a footer's low 3 bits with the aligned tree and send the rest raw;
    // footers under 3 bits always go raw.
    if (type == LzxBlockType::Aligned && footerBits >= 3) {
        out.Bits(footer >> 3, footerBits - 3);
        out.Bits(codes.alignedCodes[footer & 7], codes.alignedLengths[footer & 7]);
    } else {
        out.Bits(footer, footerBits);
    }
}

void WriteUncompressedStart(BitWriter& out, const LzxRepeats& reps)
{
    // Unlike AlignToWord, this writes a whole zero word when no bits are pending.
    out.Bits(0, 16 - out.PendingBits());
    // R0 to R2, each 32 bits low byte first: 12 bytes.
    for (std::uint32_t r : reps.r) {
        const std::uint8_t bytes[4] = {std::uint8_t(r), std::uint8_t(r >> 8), std::uint8_t(r >> 16),
                                       std::uint8_t(r >> 24)};
        out.Bytes(bytes, 4);
    }
}

std::uint64_t UncompressedBlockCost(std::uint32_t size)
{
    // The header, the 16 padding bits at most, 96 bits of repeats, and the data rounded up to an
    // even byte count: a size of 5 costs 48 bits of data.
    return kLzxBlockHeaderBits + 16 + 96 + 8 * std::uint64_t(size + (size & 1));
}
