#include "Huffman.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace {

struct Node {
    std::uint64_t weight;
    int parent;
};

// Unlimited Huffman code lengths of the used symbols, sorted by weight
// (ties by symbol, so the result never depends on the sort's whims): the
// two-queue construction over the sorted leaves.
std::vector<int> PlainLengths(const std::vector<int>& symbols, const std::uint32_t* frequencies)
{
    const int leaves = static_cast<int>(symbols.size());
    std::vector<Node> nodes;
    nodes.reserve(2 * leaves);
    for (int symbol : symbols)
        nodes.push_back({frequencies[symbol], -1});
    int nextLeaf = 0, nextInner = leaves;
    auto takeSmallest = [&]() {
        const bool leaf = nextLeaf < leaves &&
                          (nextInner == static_cast<int>(nodes.size()) || nodes[nextLeaf].weight <= nodes[nextInner].weight);
        return leaf ? nextLeaf++ : nextInner++;
    };
    for (int made = 0; made < leaves - 1; ++made) {
        const int a = takeSmallest(), b = takeSmallest();
        nodes.push_back({nodes[a].weight + nodes[b].weight, -1});
        nodes[a].parent = nodes[b].parent = static_cast<int>(nodes.size()) - 1;
    }
    std::vector<int> depth(nodes.size(), 0);
    for (int i = static_cast<int>(nodes.size()) - 2; i >= 0; --i)
        depth[i] = depth[nodes[i].parent] + 1;
    return std::vector<int>(depth.begin(), depth.begin() + leaves);
}

// Moves codes longer than maxLength up, keeping the code complete: each
// step takes two leaves of the deepest level, puts one a level up and splits
// a shorter leaf into two.
void LimitLengths(std::vector<int>& perLength, int maxLength)
{
    for (int length = static_cast<int>(perLength.size()) - 1; length > maxLength; --length) {
        while (perLength[length] > 0) {
            int shorter = length - 2;
            while (perLength[shorter] == 0)
                --shorter;
            perLength[length] -= 2;
            perLength[length - 1] += 1;
            perLength[shorter + 1] += 2;
            perLength[shorter] -= 1;
        }
    }
}

}  // namespace

void BuildCodeLengths(const std::uint32_t* frequencies, int count, int maxLength, std::uint8_t* lengths)
{
    std::vector<int> symbols;
    for (int symbol = 0; symbol < count; ++symbol) {
        lengths[symbol] = 0;
        if (frequencies[symbol] > 0)
            symbols.push_back(symbol);
    }
    if (symbols.size() < 2) {
        const int used = symbols.empty() ? 0 : symbols[0];
        lengths[used] = 1;
        lengths[used == 0 ? 1 : 0] = 1;
        return;
    }
    std::stable_sort(symbols.begin(), symbols.end(),
                     [&](int a, int b) { return frequencies[a] < frequencies[b]; });
    const std::vector<int> depths = PlainLengths(symbols, frequencies);
    std::vector<int> perLength(*std::max_element(depths.begin(), depths.end()) + 1, 0);
    for (int depth : depths)
        ++perLength[depth];
    LimitLengths(perLength, maxLength);
    // The longest codes go to the rarest symbols.
    int length = static_cast<int>(perLength.size()) - 1;
    for (int symbol : symbols) {
        while (perLength[length] == 0)
            --length;
        lengths[symbol] = static_cast<std::uint8_t>(length);
        --perLength[length];
    }
}

void AssignCodes(const std::uint8_t* lengths, int count, std::uint16_t* codes)
{
    int perLength[17] = {};
    for (int symbol = 0; symbol < count; ++symbol)
        ++perLength[lengths[symbol]];
    perLength[0] = 0;
    std::uint32_t next[17] = {};
    std::uint32_t code = 0;
    for (int length = 1; length <= 16; ++length) {
        code = (code + perLength[length - 1]) << 1;
        next[length] = code;
    }
    for (int symbol = 0; symbol < count; ++symbol) {
        codes[symbol] = 0;
        if (lengths[symbol] > 0)
            codes[symbol] = static_cast<std::uint16_t>(next[lengths[symbol]]++);
    }
    assert(code + perLength[16] <= (1u << 16));
}
