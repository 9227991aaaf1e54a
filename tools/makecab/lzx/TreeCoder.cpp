/*
 * Plans the pretree steps of a tree's lengths once and builds the pretree from how often each
 * symbol is sent. It then either writes the pretree and the steps or adds up their bits. Both
 * paths use the same plan, so the cost equals what is written.
 */
#include "TreeCoder.h"

#include <vector>

#include "Huffman.h"
#include "LzxFormat.h"

namespace {

struct PretreeStep {
    std::uint8_t symbol;
    std::uint8_t extraBits;  // bits of the run length that follow the symbol
    std::uint8_t extra;
    std::uint8_t change;     // symbol 19: the change symbol of the run's length
};

std::uint8_t Change(std::uint8_t length, std::uint8_t previous)
{
    // Adding 17 keeps the difference non-negative: previous 3 and length 5 give (3 - 5 + 17) % 17
    // = 15, and previous 0 and length 7 give 10.
    return static_cast<std::uint8_t>((previous - length + 17) % 17);
}

// Runs of 4 or more zeros go as 17 (4-19) or 18 (20-51), runs of 4 or 5 of
// any other length as 19, everything else one change at a time.
std::vector<PretreeStep> PlanSteps(const std::uint8_t* lengths, const std::uint8_t* previous, int count)
{
    std::vector<PretreeStep> steps;
    for (int i = 0; i < count;) {
        int run = 1;
        while (i + run < count && lengths[i + run] == lengths[i])
            ++run;
        if (lengths[i] == 0 && run >= 4) {
            // A run of 60 zeros goes as 18 with extra 31 (51 zeros), then the 9 left over as 17
            // with extra 5.
            const int n = run < 51 ? run : 51;
            steps.push_back(n >= 20 ? PretreeStep{18, 5, std::uint8_t(n - 20), 0} : PretreeStep{17, 4, std::uint8_t(n - 4), 0});
            i += n;
        } else if (run >= 4) {
            // Symbol 19 covers 4 or 5 equal lengths with one extra bit. A run of 7 goes as 19 for
            // 5, then as two single changes, because 2 is under 4.
            const int n = run < 5 ? run : 5;
            steps.push_back({19, 1, std::uint8_t(n - 4), Change(lengths[i], previous[i])});
            i += n;
        } else {
            steps.push_back({Change(lengths[i], previous[i]), 0, 0, 0});
            ++i;
        }
    }
    return steps;
}

void BuildPretree(const std::vector<PretreeStep>& steps, std::uint8_t* lengths)
{
    std::uint32_t frequencies[kLzxPretreeSymbols] = {};
    for (const PretreeStep& step : steps) {
        ++frequencies[step.symbol];
        // Symbol 19 is followed by its change symbol, coded with the same pretree, so that symbol
        // is counted too.
        if (step.symbol == 19)
            ++frequencies[step.change];
    }
    BuildCodeLengths(frequencies, kLzxPretreeSymbols, kLzxMaxPretreeLength, lengths);
}

}  // namespace

void WriteTreeLengths(BitWriter& out, const std::uint8_t* lengths, const std::uint8_t* previous, int count)
{
    const std::vector<PretreeStep> steps = PlanSteps(lengths, previous, count);
    std::uint8_t pretree[kLzxPretreeSymbols];
    std::uint16_t codes[kLzxPretreeSymbols];
    BuildPretree(steps, pretree);
    AssignCodes(pretree, kLzxPretreeSymbols, codes);
    // The 20 pretree lengths go first, 4 bits each, so the reader can rebuild the codes before
    // reading the steps.
    for (std::uint8_t length : pretree)
        out.Bits(length, 4);
    for (const PretreeStep& step : steps) {
        out.Bits(codes[step.symbol], pretree[step.symbol]);
        out.Bits(step.extra, step.extraBits);
        if (step.symbol == 19)
            out.Bits(codes[step.change], pretree[step.change]);
    }
}

std::uint32_t TreeLengthsCost(const std::uint8_t* lengths, const std::uint8_t* previous, int count)
{
    const std::vector<PretreeStep> steps = PlanSteps(lengths, previous, count);
    std::uint8_t pretree[kLzxPretreeSymbols];
    BuildPretree(steps, pretree);
    // 80 bits for the pretree's lengths, then each step's code length and extra bits, as
    // WriteTreeLengths writes them.
    std::uint32_t bits = 4 * kLzxPretreeSymbols;
    for (const PretreeStep& step : steps) {
        bits += pretree[step.symbol] + step.extraBits;
        if (step.symbol == 19)
            bits += pretree[step.change];
    }
    return bits;
}
