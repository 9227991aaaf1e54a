#include "LzxItems.h"

void TallyItems(const LzxItem* begin, const LzxItem* end, LzxFrequencies& frequencies)
{
    for (const LzxItem* item = begin; item != end; ++item) {
        if (item->length == 1) {
            ++frequencies.main[item->value];
            continue;
        }
        const int slot = LzxSlotOf(item->value);
        ++frequencies.main[LzxMatchSymbol(slot, item->length)];
        if (item->length - kLzxMinMatch >= 7)
            ++frequencies.length[item->length - kLzxMinMatch - 7];
        if (LzxFooterBits(slot) >= 3)
            ++frequencies.aligned[(item->value - LzxSlotBase(slot)) & 7];
    }
}
