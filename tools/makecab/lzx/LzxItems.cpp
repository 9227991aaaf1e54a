/*
 * Counts the tree symbols and footer bits that a run of parsed items will send, and merges such
 * counts across frames.
 */
#include "LzxItems.h"

void TallyItems(const LzxItem* begin, const LzxItem* end, LzxFrequencies& frequencies)
{
    for (const LzxItem* item = begin; item != end; ++item) {
        // A literal's value is its byte, which is its main symbol.
        if (item->length == 1) {
            ++frequencies.main[item->value];
            continue;
        }
        const int slot = LzxSlotOf(item->value);
        ++frequencies.main[LzxMatchSymbol(slot, item->length)];
        // Lengths from 9 also send a length symbol: length 20 gets header 7 and length symbol 11.
        if (item->length - kLzxMinMatch >= 7)
            ++frequencies.length[item->length - kLzxMinMatch - 7];
        const int footerBits = LzxFooterBits(slot);
        frequencies.footerBits += footerBits;
        if (footerBits >= 3) {
            // The footer's low 3 bits: offset 21 is in slot 8 (base 16, 3 footer bits), giving
            // aligned symbol 5.
            ++frequencies.aligned[(item->value - LzxSlotBase(slot)) & 7];
            ++frequencies.alignedFooters;
        }
    }
}

void LzxFrequencies::Add(const LzxFrequencies& other)
{
    for (int i = 0; i < kLzxMaxMainSymbols; ++i)
        main[i] += other.main[i];
    for (int i = 0; i < kLzxLengthSymbols; ++i)
        length[i] += other.length[i];
    for (int i = 0; i < kLzxAlignedSymbols; ++i)
        aligned[i] += other.aligned[i];
    footerBits += other.footerBits;
    alignedFooters += other.alignedFooters;
}
