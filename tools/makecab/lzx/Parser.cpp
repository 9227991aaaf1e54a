/*
 * Finds the matches at repeated offsets and makes the quick greedy parse. At each position it
 * chooses among a literal, the three repeated offsets and the position's last cached match, then
 * updates the repeats with the chosen item.
 */
#include "Parser.h"

#include <cstring>

#include "CommonPrefix.h"

namespace {

// Short matches far away cost more than the literals they replace.
bool WorthMatching(const LzxMatch& match)
{
    return match.length >= 4 || (match.length == 3 && match.distance < 65536) ||
           (match.length == 2 && match.distance < 256);
}

}  // namespace

std::uint32_t RepeatLength(const ParseInput& input, std::uint32_t i, std::uint32_t distance, std::uint32_t room)
{
    // A distance greater than history + i would read before the folder's first byte.
    if (distance > input.history + i || room < kLzxMinMatch)
        return 0;
    const std::uint8_t* cur = input.data + i;
    const std::uint8_t* match = cur - distance;
    std::uint16_t head, matchHead;
    std::memcpy(&head, cur, 2);
    std::memcpy(&matchHead, match, 2);
    // Comparing two bytes at once rejects most non-matches cheaply, and the prefix search then
    // starts at byte 2.
    if (head != matchHead)
        return 0;
    return CommonPrefixLength(cur, match, 2, room);
}

void ParseGreedy(const ParseInput& input, LzxRepeats& reps, std::vector<LzxItem>& items)
{
    for (std::uint32_t i = 0; i < input.size;) {
        const std::uint32_t room = MatchRoom(i, input.size);
        LzxItem item{1, input.data[i]};
        for (std::uint32_t r = 0; r < kLzxRepeats; ++r) {
            const std::uint32_t len = RepeatLength(input, i, reps.r[r], room);
            if (len >= 2 && len > item.length)
                item = {len, r};
        }
        const LzxMatch* begin = input.matches->Begin(i);
        const LzxMatch* end = input.matches->End(i);
        // A found match must beat the repeat by two bytes, because a repeat is cheaper: with a
        // repeat of 5, a match of 6 loses and one of 7 wins.
        if (begin != end && WorthMatching(end[-1]) && end[-1].length > item.length + 1)
            item = {end[-1].length, end[-1].distance + 2};
        ApplyItem(reps, item);
        items.push_back(item);
        i += item.length;
    }
}
