// The LZX stream of one folder, written group by group: each group of whole
// frames is searched for matches, parsed, cut into blocks and written, and
// every frame goes to the sink as soon as it is complete, its bitstream
// padded with zero bits to a 16-bit word.
#pragma once
#include <cstdint>
#include <vector>

#include "BitWriter.h"
#include "BlockPlanner.h"
#include "FrameSink.h"
#include "LzxCodes.h"
#include "MatchCache.h"
#include "MatchFinder.h"
#include "OptimalParser.h"
#include "PendingBlock.h"

struct LzxSettings {
    int windowBits = 21;
    bool e8 = true;                // the x86 CALL translation, announced in the stream's header
    std::int32_t translationSize = 0;  // its size: displacements to targets below it are translated
    std::uint32_t niceLength = 32; // a match this long is taken without looking further
    int maxDepth = 32;             // match finder: tree nodes per position
};

class LzxEncoder {
public:
    LzxEncoder(const LzxSettings& settings, FrameSink& sink);

    // Compresses the size bytes at data: whole frames, but the folder's
    // last, following the previous group. The window's bytes before data and
    // lookahead bytes after the group are readable (already translated).
    void EncodeGroup(const std::uint8_t* data, std::uint32_t size, std::uint32_t lookahead);
    // Ends the folder's last frame.
    void Finish();

private:
    void FindMatches(const std::uint8_t* data, std::uint32_t size, std::uint32_t lookahead);
    void Parse(const std::uint8_t* data, std::uint32_t size);
    void PricesFromItems(LzxPrices& prices) const;
    void SplitFrames(std::uint32_t size);
    void WriteBlocks(const std::uint8_t* data);
    void TakeCompressed(const PlannedBlock& block);
    void FlushPending();
    void WriteCompressed(const ParsedGroup& group, const PlannedBlock& block);
    void WriteStored(const PlannedBlock& block, const std::uint8_t* data);
    void Advance(std::uint32_t bytes);
    void EndFrame();

    LzxSettings settings_;
    FrameSink& sink_;
    int mainSymbols_;
    MatchFinder finder_;
    MatchCache cache_;
    OptimalParser parser_;
    LzxPrices prices_;                   // the last group's, to start the next
    bool havePrices_ = false;
    ParsedGroup group_;
    PendingBlock pending_;
    LzxRepeats reps_;                    // at the group's start
    LzxTreeHistory history_;
    BitWriter bits_;
    std::uint32_t headerBits_;           // the stream's header, before the first block
    std::uint64_t parsed_ = 0;           // folder bytes parsed (some may be held)
    std::uint64_t position_ = 0;         // folder bytes written
    std::uint64_t frameStart_ = 0;
};
