#include "LzxEncoder.h"

#include <algorithm>
#include <stdexcept>

#include "Parser.h"

namespace {

constexpr std::uint32_t kLzxFrame = 32768;
constexpr std::size_t kMaxFrameBytes = 32768 + 6144;

}  // namespace

LzxEncoder::LzxEncoder(const LzxSettings& settings, FrameSink& sink)
    : settings_(settings), sink_(sink), mainSymbols_(kLzxChars + kLzxLengthHeaders * LzxSlotCount(settings.windowBits)),
      finder_(settings.windowBits, settings.niceLength, settings.maxDepth)
{
    // The stream's header, read once before the first block.
    bits_.Bits(settings_.e8 ? 1 : 0, 1);
    if (settings_.e8) {
        bits_.Bits(static_cast<std::uint32_t>(settings_.translationSize) >> 16, 16);
        bits_.Bits(static_cast<std::uint32_t>(settings_.translationSize) & 0xFFFF, 16);
    }
}

void LzxEncoder::EncodeGroup(const std::uint8_t* data, std::uint32_t size, std::uint32_t lookahead)
{
    FindMatches(data, size, lookahead);
    Parse(data, size);
    SplitFrames(size);
    WriteBlocks(data);
    reps_ = frameReps_.back();
}

void LzxEncoder::FindMatches(const std::uint8_t* data, std::uint32_t size, std::uint32_t lookahead)
{
    cache_.Reset();
    LzxMatch found[MatchFinder::kMaxMatchesPerPosition];
    std::uint32_t skip = 0;
    const std::uint32_t start = static_cast<std::uint32_t>(position_);
    for (std::uint32_t i = 0; i < size; ++i) {
        const std::uint32_t avail = size - i + lookahead;
        if (skip > 0) {
            finder_.Skip(data + i, start + i, avail);
            cache_.Add(nullptr, 0);
            --skip;
            continue;
        }
        int count = finder_.Find(data + i, start + i, avail, found);
        // Cut at the frame's end; of the matches that reach it, the nearest.
        const std::uint32_t room = MatchRoom(i, size);
        int kept = 0;
        while (kept < count && found[kept].length < room)
            ++kept;
        if (kept < count)
            found[kept++].length = room;
        count = room >= kLzxMinMatch ? kept : 0;
        cache_.Add(found, count);
        if (count > 0 && found[count - 1].length >= settings_.niceLength)
            skip = found[count - 1].length - 1;
    }
}

// Each pass is priced by the one before; the first by the last group's
// codes (a greedy parse's at the folder's start).
void LzxEncoder::Parse(const std::uint8_t* data, std::uint32_t size)
{
    const ParseInput input{data, size, static_cast<std::uint32_t>(position_), &cache_};
    if (!havePrices_) {
        LzxRepeats reps = reps_;
        group_.items.clear();
        ParseGreedy(input, reps, group_.items);
        PricesFromItems(prices_);
        havePrices_ = true;
    }
    for (int pass = 0; pass < settings_.passes; ++pass) {
        if (pass > 0)
            PricesFromItems(prices_);
        LzxRepeats reps = reps_;
        group_.items.clear();
        parser_.Parse(input, prices_, settings_.niceLength, reps, group_.items);
    }
    PricesFromItems(prices_);
}

// Prices from the codes the current items would get, footers priced as in
// the cheaper block type.
void LzxEncoder::PricesFromItems(LzxPrices& prices) const
{
    LzxFrequencies frequencies;
    TallyItems(group_.items.data(), group_.items.data() + group_.items.size(), frequencies);
    LzxCodes codes;
    BuildCodes(frequencies, mainSymbols_, codes);
    const LzxItem* begin = group_.items.data();
    const LzxItem* end = begin + group_.items.size();
    const bool aligned = ItemsCost(begin, end, codes, LzxBlockType::Aligned) + 3 * kLzxAlignedSymbols <
                         ItemsCost(begin, end, codes, LzxBlockType::Verbatim);
    PricesFromCodes(codes, aligned, prices);
}

// Where each frame's items start, and the repeated offsets at each frame's
// start (an uncompressed block stores those at its end).
void LzxEncoder::SplitFrames(std::uint32_t size)
{
    group_.frameItems.assign(1, 0);
    group_.frameSizes.clear();
    frameReps_.assign(1, reps_);
    LzxRepeats reps = reps_;
    std::uint32_t done = 0, frameStart = 0;
    for (std::uint32_t i = 0; i < group_.items.size(); ++i) {
        ApplyItem(reps, group_.items[i]);
        done += group_.items[i].length;
        if (done % kLzxFrame == 0 || done == size) {
            group_.frameItems.push_back(i + 1);
            group_.frameSizes.push_back(done - frameStart);
            frameReps_.push_back(reps);
            frameStart = done;
        }
    }
}

void LzxEncoder::WriteBlocks(const std::uint8_t* data)
{
    const std::uint32_t extraBits = position_ == 0 ? static_cast<std::uint32_t>(bits_.PendingBits()) : 0;
    const std::vector<PlannedBlock> blocks = PlanBlocks(group_, history_, mainSymbols_, extraBits);
    std::uint32_t offset = 0;
    for (const PlannedBlock& block : blocks) {
        if (block.type == LzxBlockType::Uncompressed)
            WriteStored(block, data + offset);
        else
            WriteCompressed(block);
        for (std::uint32_t k = block.firstFrame; k < block.firstFrame + block.frames; ++k)
            offset += group_.frameSizes[k];
    }
}

void LzxEncoder::WriteCompressed(const PlannedBlock& block)
{
    std::uint32_t bytes = 0;
    for (std::uint32_t k = block.firstFrame; k < block.firstFrame + block.frames; ++k)
        bytes += group_.frameSizes[k];
    WriteBlockHeader(bits_, block.type, bytes);
    WriteBlockTrees(bits_, block.codes, block.type, history_);
    const std::uint32_t end = group_.frameItems[block.firstFrame + block.frames];
    for (std::uint32_t i = group_.frameItems[block.firstFrame]; i < end; ++i) {
        WriteItem(bits_, group_.items[i], block.codes, block.type);
        Advance(group_.items[i].length);
    }
}

void LzxEncoder::WriteStored(const PlannedBlock& block, const std::uint8_t* data)
{
    std::uint32_t bytes = 0;
    for (std::uint32_t k = block.firstFrame; k < block.firstFrame + block.frames; ++k)
        bytes += group_.frameSizes[k];
    WriteBlockHeader(bits_, LzxBlockType::Uncompressed, bytes);
    // The decoders take R0-R2 from here: those the parse reached at the end.
    WriteUncompressedStart(bits_, frameReps_[block.firstFrame + block.frames]);
    for (std::uint32_t done = 0; done < bytes;) {
        const std::uint32_t run = std::min<std::uint32_t>(bytes - done, kLzxFrame - (position_ - frameStart_));
        bits_.Bytes(data + done, run);
        done += run;
        if (done == bytes && bytes % 2 == 1) {
            const std::uint8_t pad = 0;
            bits_.Bytes(&pad, 1);
        }
        Advance(run);
    }
}

// Moves the position on; a frame ends on every frame boundary.
void LzxEncoder::Advance(std::uint32_t bytes)
{
    position_ += bytes;
    if (position_ - frameStart_ == kLzxFrame)
        EndFrame();
}

void LzxEncoder::EndFrame()
{
    bits_.AlignToWord();
    const std::vector<std::uint8_t> frame = bits_.Take();
    if (frame.size() > kMaxFrameBytes)
        throw std::logic_error("an LZX frame came out larger than a CFDATA may hold");
    sink_.Frame(frame.data(), frame.size(), static_cast<std::uint32_t>(position_ - frameStart_));
    frameStart_ = position_;
}

void LzxEncoder::Finish()
{
    if (position_ > frameStart_)
        EndFrame();
}
