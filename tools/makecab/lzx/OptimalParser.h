// The near-optimal parse: the cheapest path through the group under given
// prices, found forward. Every position keeps its cheapest arrival and the
// repeated offsets that arrival leaves, and offers from there a literal,
// every length of each repeated offset's match, and every length of each
// match the finder saw. A match of the nice length or longer is taken
// without looking at the positions it covers.
#pragma once
#include <cstdint>
#include <vector>

#include "LzxItems.h"
#include "LzxPrices.h"
#include "Parser.h"

class OptimalParser {
public:
    // Appends the parse of input to items; reps go from the group's start to
    // its end.
    void Parse(const ParseInput& input, const LzxPrices& prices, std::uint32_t niceLength, LzxRepeats& reps,
               std::vector<LzxItem>& items);

private:
    // The cheapest way here: one item, or a match, a literal and a match at
    // the first match's distance (head: the first match's length).
    struct Arrival {
        std::uint32_t cost;
        std::uint32_t length;  // bytes the arrival covers; 0 at the start
        std::uint32_t value;   // the (first) item's value
        std::uint32_t head;    // 0: one item
        LzxRepeats reps;       // after it, once the position is reached
    };

    void Offer(std::uint32_t from, std::uint32_t length, std::uint32_t value, std::uint32_t cost);
    void Settle(std::uint32_t i);
    void OfferLengths(std::uint32_t i, std::uint32_t from, std::uint32_t to, std::uint32_t value, int slot,
                      std::uint32_t base, const LzxPrices& prices);
    std::uint32_t OfferRepeats(const ParseInput& input, std::uint32_t i, std::uint32_t room, const LzxPrices& prices,
                               std::uint32_t& first);
    std::uint32_t OfferMatches(const ParseInput& input, std::uint32_t i, std::uint32_t repeat0,
                               const LzxPrices& prices);
    void OfferFollower(const ParseInput& input, std::uint32_t i, std::uint32_t length, std::uint32_t value,
                       std::uint32_t distance, std::uint32_t cost, const LzxPrices& prices);
    void Trace(const ParseInput& input, std::vector<LzxItem>& items);

    std::vector<Arrival> arrivals_;
    std::uint32_t niceLength_ = 0;
    std::vector<LzxItem> reversed_;
};
