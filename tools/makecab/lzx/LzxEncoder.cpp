#include "LzxEncoder.h"

#include <algorithm>
#include <stdexcept>

#include "Parser.h"

namespace {

constexpr std::uint32_t kLzxFrame = 32768;
constexpr std::uint32_t kEnterStride = 8;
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
    headerBits_ = static_cast<std::uint32_t>(bits_.PendingBits());
}

void LzxEncoder::EncodeGroup(const std::uint8_t* data, std::uint32_t size, std::uint32_t lookahead)
{
    FindMatches(data, size, lookahead);
    Parse(data, size);
    SplitFrames(size);
    WriteBlocks(data);
    reps_ = group_.frames.back().repsAfter;
    parsed_ += size;
}

void LzxEncoder::FindMatches(const std::uint8_t* data, std::uint32_t size, std::uint32_t lookahead)
{
    cache_.Reset();
    LzxMatch found[MatchFinder::kMaxMatchesPerPosition];
    std::uint32_t skip = 0;
    const std::uint32_t start = static_cast<std::uint32_t>(parsed_);
    for (std::uint32_t i = 0; i < size; ++i) {
        const std::uint32_t avail = size - i + lookahead;
        if (skip > 0) {
            // Inside a long match only some positions are entered: the rest
            // repeat what the window holds, and entering costs as much as
            // finding.
            if (skip % kEnterStride == 0)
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

// Priced by the last group's codes (a greedy parse's at the folder's start).
// A second parse priced by the first gains under 1% for half as much time
// again: measured on executables.
void LzxEncoder::Parse(const std::uint8_t* data, std::uint32_t size)
{
    const ParseInput input{data, size, static_cast<std::uint32_t>(parsed_), &cache_};
    LzxRepeats reps = reps_;
    group_.items.clear();
    if (!havePrices_) {
        ParseGreedy(input, reps, group_.items);
        PricesFromItems(prices_);
        havePrices_ = true;
        reps = reps_;
        group_.items.clear();
    }
    parser_.Parse(input, prices_, settings_.niceLength, reps, group_.items);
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
    const bool aligned = SymbolsCost(frequencies, codes, LzxBlockType::Aligned) + 3 * kLzxAlignedSymbols <
                         SymbolsCost(frequencies, codes, LzxBlockType::Verbatim);
    PricesFromCodes(codes, aligned, prices);
}

// Cuts the group's items into its frames (no item crosses a frame's end).
void LzxEncoder::SplitFrames(std::uint32_t size)
{
    group_.frames.clear();
    LzxRepeats reps = reps_;
    std::uint32_t done = 0, frameStart = 0, firstItem = 0;
    for (std::uint32_t i = 0; i < group_.items.size(); ++i) {
        ApplyItem(reps, group_.items[i]);
        done += group_.items[i].length;
        if (done % kLzxFrame != 0 && done != size)
            continue;
        FrameItems frame{firstItem, i + 1 - firstItem, done - frameStart, {}, reps};
        TallyItems(group_.items.data() + firstItem, group_.items.data() + i + 1, frame.frequencies);
        group_.frames.push_back(frame);
        frameStart = done;
        firstItem = i + 1;
    }
}

// Plans the group's blocks after the held one's trees; compressed blocks go
// to the held block, uncompressed ones out at once.
void LzxEncoder::WriteBlocks(const std::uint8_t* data)
{
    LzxTreeHistory trees = history_;
    if (pending_.Active())
        AdvanceHistory(trees, pending_.Block().codes);
    const std::vector<PlannedBlock> blocks = PlanBlocks(group_, trees, mainSymbols_, headerBits_);
    std::uint32_t offset = 0;
    for (const PlannedBlock& block : blocks) {
        if (block.type == LzxBlockType::Uncompressed) {
            FlushPending();
            WriteStored(block, data + offset);
        } else {
            TakeCompressed(block);
        }
        for (std::uint32_t k = block.firstFrame; k < block.firstFrame + block.frames; ++k)
            offset += group_.frames[k].size;
    }
    headerBits_ = 0;
}

void LzxEncoder::TakeCompressed(const PlannedBlock& block)
{
    if (pending_.Active() && pending_.Join(group_, block, history_, mainSymbols_))
        return;
    FlushPending();
    pending_.Hold(group_, block, block.firstFrame == 0 ? headerBits_ : 0);
}

void LzxEncoder::FlushPending()
{
    if (!pending_.Active())
        return;
    WriteCompressed(pending_.Group(), pending_.Block());
    pending_.Clear();
}

void LzxEncoder::WriteCompressed(const ParsedGroup& group, const PlannedBlock& block)
{
    std::uint32_t bytes = 0;
    for (std::uint32_t k = block.firstFrame; k < block.firstFrame + block.frames; ++k)
        bytes += group.frames[k].size;
    WriteBlockHeader(bits_, block.type, bytes);
    WriteBlockTrees(bits_, block.codes, block.type, history_);
    const FrameItems& last = group.frames[block.firstFrame + block.frames - 1];
    for (std::uint32_t i = group.frames[block.firstFrame].firstItem; i < last.firstItem + last.itemCount; ++i) {
        WriteItem(bits_, group.items[i], block.codes, block.type);
        Advance(group.items[i].length);
    }
}

void LzxEncoder::WriteStored(const PlannedBlock& block, const std::uint8_t* data)
{
    std::uint32_t bytes = 0;
    for (std::uint32_t k = block.firstFrame; k < block.firstFrame + block.frames; ++k)
        bytes += group_.frames[k].size;
    WriteBlockHeader(bits_, LzxBlockType::Uncompressed, bytes);
    // The decoders take R0-R2 from here: those the parse reached at the end.
    WriteUncompressedStart(bits_, group_.frames[block.firstFrame + block.frames - 1].repsAfter);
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
    FlushPending();
    if (position_ > frameStart_)
        EndFrame();
}
