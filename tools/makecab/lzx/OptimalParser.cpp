#include "OptimalParser.h"

namespace {

constexpr std::uint32_t kUnreached = 0xFFFFFFFFu;
// Of a match's lengths that need the length tree, only the longest few are
// offered: the lengths between cost about the same, and ending a match a
// little early is what lets the next one start well.
constexpr std::uint32_t kLongLengthsOffered = 4;

// A far match of 2 or 3 bytes costs about what its literals do, and taking
// one on prices that are a little off loses more than it wins: measured.
std::uint32_t ShortestWorthOffering(int slot)
{
    return slot >= 24 ? 4 : slot >= 12 ? 3 : 2;  // distances from 4,094 and from 62
}

}  // namespace

// The arrival at from + length through the item, if it is the cheapest yet.
// Its repeated offsets are worked out once the position is reached (Settle).
inline void OptimalParser::Offer(std::uint32_t from, std::uint32_t length, std::uint32_t value, std::uint32_t cost)
{
    Arrival& to = arrivals_[from + length];
    if (cost < to.cost) {
        to.cost = cost;
        to.length = length;
        to.value = value;
        to.head = 0;
    }
}

// The repeated offsets at i, from its cheapest arrival (all of them are in).
void OptimalParser::Settle(std::uint32_t i)
{
    Arrival& at = arrivals_[i];
    at.reps = arrivals_[i - at.length].reps;
    ApplyItem(at.reps, {at.head ? at.head : at.length, at.value});  // a literal and R0 change nothing
}

// Lengths [from, to] of one match at i; base is the cost before the match
// plus its footer. A match of the nice length goes whole or not at all.
void OptimalParser::OfferLengths(std::uint32_t i, std::uint32_t from, std::uint32_t to, std::uint32_t value, int slot,
                                 std::uint32_t base, const LzxPrices& prices)
{
    if (to >= niceLength_)
        from = to;
    const std::uint32_t* headers = prices.main + kLzxChars + slot * kLzxLengthHeaders;
    for (std::uint32_t l = from; l <= to && l < kLzxMinMatch + 7; ++l)
        Offer(i, l, value, base + headers[l - kLzxMinMatch]);
    const std::uint32_t longBase = base + headers[7];
    for (std::uint32_t l = from > kLzxMinMatch + 7 ? from : kLzxMinMatch + 7; l <= to; ++l) {
        if (l > kLzxMinMatch + 7 && l + kLongLengthsOffered < to)
            l = to - kLongLengthsOffered;
        Offer(i, l, value, longBase + prices.length[l - kLzxMinMatch - 7]);
    }
}

// Every length of each repeated offset's match; returns the longest, and
// R0's in first.
std::uint32_t OptimalParser::OfferRepeats(const ParseInput& input, std::uint32_t i, std::uint32_t room,
                                          const LzxPrices& prices, std::uint32_t& first)
{
    std::uint32_t longest = 0;
    const std::uint32_t base = arrivals_[i].cost;
    for (std::uint32_t r = 0; r < kLzxRepeats; ++r) {
        const std::uint32_t distance = arrivals_[i].reps.r[r];
        if (r > 0 && (distance == arrivals_[i].reps.r[0] || (r == 2 && distance == arrivals_[i].reps.r[1])))
            continue;  // the same match, dearer
        const std::uint32_t len = RepeatLength(input, i, distance, room);
        OfferLengths(i, kLzxMinMatch, len, r, static_cast<int>(r), base, prices);
        if (len >= kLzxMinMatch)
            OfferFollower(input, i, len, r, distance, base + prices.Slot(static_cast<int>(r), len), prices);
        longest = len > longest ? len : longest;
        if (r == 0)
            first = len;
    }
    return longest;
}

// Every length of each match found at i longer than R0's match (shorter ones
// cost more than R0's for the same bytes); returns the longest.
std::uint32_t OptimalParser::OfferMatches(const ParseInput& input, std::uint32_t i, std::uint32_t repeat0,
                                          const LzxPrices& prices)
{
    const std::uint32_t base = arrivals_[i].cost;
    const LzxRepeats& reps = arrivals_[i].reps;
    std::uint32_t from = repeat0 >= kLzxMinMatch ? repeat0 + 1 : kLzxMinMatch;
    std::uint32_t longest = 0;
    for (const LzxMatch* match = input.matches->Begin(i); match != input.matches->End(i); ++match) {
        longest = match->length;
        if (match->distance == reps.r[0] || match->distance == reps.r[1] || match->distance == reps.r[2]) {
            from = match->length + 1;  // offered as a repeated offset
            continue;
        }
        const std::uint32_t value = match->distance + 2;
        const int slot = LzxSlotOf(value);
        const std::uint32_t footer = base + prices.Footer(slot, value);
        const std::uint32_t shortest = ShortestWorthOffering(slot);
        OfferLengths(i, from > shortest ? from : shortest, match->length, value, slot, footer, prices);
        OfferFollower(input, i, match->length, value, match->distance, footer + prices.Slot(slot, match->length),
                      prices);
        from = match->length + 1;
    }
    return longest;
}

// After a match of length at i (cost so far: cost), a literal and then the
// same distance again (now R0): a way past a single changed byte.
void OptimalParser::OfferFollower(const ParseInput& input, std::uint32_t i, std::uint32_t length, std::uint32_t value,
                                  std::uint32_t distance, std::uint32_t cost, const LzxPrices& prices)
{
    const std::uint32_t literal = i + length;
    if (literal + 1 + kLzxMinMatch > input.size)
        return;
    const std::uint32_t again = RepeatLength(input, literal + 1, distance, MatchRoom(literal + 1, input.size));
    if (again < kLzxMinMatch)
        return;
    const std::uint32_t total = cost + prices.main[input.data[literal]] + prices.Slot(0, again);
    Arrival& to = arrivals_[literal + 1 + again];
    if (total < to.cost) {
        to.cost = total;
        to.length = length + 1 + again;
        to.value = value;
        to.head = length;
    }
}

void OptimalParser::Trace(const ParseInput& input, std::vector<LzxItem>& items)
{
    reversed_.clear();
    for (std::uint32_t at = input.size; at > 0; at -= arrivals_[at].length) {
        const Arrival& arrival = arrivals_[at];
        if (arrival.head == 0) {
            reversed_.push_back({arrival.length, arrival.value});
            continue;
        }
        const std::uint32_t start = at - arrival.length;
        reversed_.push_back({arrival.length - arrival.head - 1, 0});
        reversed_.push_back({1, input.data[start + arrival.head]});
        reversed_.push_back({arrival.head, arrival.value});
    }
    items.insert(items.end(), reversed_.rbegin(), reversed_.rend());
}

void OptimalParser::Parse(const ParseInput& input, const LzxPrices& prices, std::uint32_t niceLength,
                          LzxRepeats& reps, std::vector<LzxItem>& items)
{
    niceLength_ = niceLength;
    arrivals_.assign(input.size + 1, Arrival{kUnreached, 0, 0, 0, {}});
    arrivals_[0].cost = 0;
    arrivals_[0].reps = reps;
    std::uint32_t skipUntil = 0;
    for (std::uint32_t i = 0; i < input.size; ++i) {
        if (i < skipUntil)
            continue;
        if (i > 0)
            Settle(i);
        Offer(i, 1, input.data[i], arrivals_[i].cost + prices.main[input.data[i]]);
        const std::uint32_t room = MatchRoom(i, input.size);
        if (room < kLzxMinMatch)
            continue;
        std::uint32_t repeat0 = 0;
        const std::uint32_t repeat = OfferRepeats(input, i, room, prices, repeat0);
        const std::uint32_t match = OfferMatches(input, i, repeat0, prices);
        const std::uint32_t longest = repeat > match ? repeat : match;
        if (longest >= niceLength)
            skipUntil = i + longest;
    }
    Settle(input.size);
    Trace(input, items);
    reps = arrivals_[input.size].reps;
}
