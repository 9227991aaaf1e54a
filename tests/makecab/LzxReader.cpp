/*
 * Decodes an LZX folder frame by frame, refuses anything outside the format's strict rules, and
 * records what the stream used. ReadLzxFolder calls DecodeFrame for each CFDATA with one Decoder,
 * whose window, repeated offsets, trees and remaining block length carry over between frames. Each
 * frame gets a fresh BitReader, so bits can't straddle CFDATAs even though blocks can. StartBlock
 * reads block headers, and DecodeItem or CopyBytes produce the bytes. Each finished frame's CALL
 * translation is undone only in the output copy, while the window keeps the bytes as decoded. Any
 * violation throws Refused, which ReadLzxFolder turns into an error message.
 */
#include "LzxReader.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Only this exception type is caught in ReadLzxFolder; any other exception passes through.
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void Require(bool holds, const char* what)
{
    if (!holds)
        throw Refused(what);
}

// One CFDATA's bits: 16-bit little-endian words, each read from its top.
class BitReader {
public:
    explicit BitReader(const std::vector<std::uint8_t>& data) : data_(data) {}

    // Refills whole 16-bit words, low byte first, until count bits are pending, then returns the
    // top count of them; after the word 0xA246, reading 3 bits gives 0b101 and leaves 13 pending.
    std::uint32_t Bits(int count)  // up to 16
    {
        while (pending_ < count) {
            Require(at_ + 2 <= data_.size(), "the bitstream runs past its CFDATA");
            buffer_ = buffer_ << 16 | data_[at_] | std::uint32_t(data_[at_ + 1]) << 8;
            at_ += 2;
            pending_ += 16;
        }
        pending_ -= count;
        const std::uint32_t value = buffer_ >> pending_;
        // Masks off the bits just returned, so buffer_ holds only unread bits, at most 31 of them.
        buffer_ &= (1u << pending_) - 1;
        return value;
    }
    // Reads more than 16 bits as two reads, high part first; 17 bits become 1 bit and then 16.
    std::uint32_t Long(int count) { return count > 16 ? Bits(count - 16) << 16 | Bits(16) : Bits(count); }
    // The rest of the current word, which must be zero.
    void EndWord()
    {
        // Because unread bits stay masked, buffer_ == 0 means every remaining bit of the current
        // word is zero.
        Require(buffer_ == 0, "padding bits are not zero");
        pending_ = 0;
    }
    // Before an uncompressed block's bytes: 1 to 16 zero bits.
    void PadForBytes()
    {
        // On a word boundary a whole zero word is required, so the padding is always 1 to 16 bits.
        if (pending_ == 0)
            Require(Bits(16) == 0, "padding bits are not zero");
        EndWord();
    }
    std::uint8_t Byte()
    {
        // Raw bytes may be read only on a word boundary.
        Require(pending_ == 0 && at_ < data_.size(), "the bytes run past their CFDATA");
        return data_[at_++];
    }
    bool AtEnd() const { return pending_ == 0 && at_ == data_.size(); }

private:
    const std::vector<std::uint8_t>& data_;
    std::size_t at_ = 0;
    std::uint32_t buffer_ = 0;  // the unread bits of the last word
    int pending_ = 0;
};

// A canonical Huffman code rebuilt from its lengths; only complete codes.
class Code {
public:
    void Build(const std::uint8_t* lengths, int count)
    {
        std::uint32_t kraft = 0;
        std::fill(std::begin(counts_), std::end(counts_), 0);
        symbols_.clear();
        // Orders symbols by length and then by symbol number, the canonical order Decode relies
        // on; symbols of length 0 are left out.
        for (int length = 1; length <= 16; ++length) {
            for (int symbol = 0; symbol < count; ++symbol) {
                if (lengths[symbol] == length) {
                    symbols_.push_back(symbol);
                    ++counts_[length];
                    // A length-l code uses 2^(16-l) of 65536, and only a sum of exactly 65536
                    // passes, so all-zero lengths are refused too.
                    kraft += 1u << (16 - length);
                }
            }
        }
        for (int symbol = 0; symbol < count; ++symbol)
            Require(lengths[symbol] <= 16, "a code length over 16");
        Require(kraft == 1u << 16, "a code is not complete");
    }
    int Decode(BitReader& in) const
    {
        // code holds the bits read so far, first is the first code of the current length, and
        // index is how many symbols have shorter codes.
        int code = 0, first = 0, index = 0;
        for (int length = 1; length <= 16; ++length) {
            code |= static_cast<int>(in.Bits(1));
            // The test is code < first + count: for lengths {2,1,3,0,3}, the bits 1,0 give code 2
            // at length 2 with first 2, which selects symbols_[1], symbol 0.
            if (code - counts_[length] < first)
                return symbols_[index + code - first];
            index += counts_[length];
            first = (first + counts_[length]) << 1;
            code <<= 1;
        }
        throw Refused("no symbol for the bits");
    }

private:
    int counts_[17] = {};
    std::vector<int> symbols_;
};

// Slots 0-3 have a base equal to the slot and no footer. Slots 4-35 have bases of 2 or 3 times a
// power of two: slot 4 is 4, slot 5 is 6 and slot 6 is 8 with 2 footer bits. From slot 36 on,
// bases step by 131072 with 17 footer bits.
std::uint32_t SlotBase(int slot)
{
    if (slot < 4)
        return static_cast<std::uint32_t>(slot);
    if (slot >= 36)
        return 262144 + (std::uint32_t(slot - 36) << 17);
    return (std::uint32_t(2) | (slot & 1)) << (slot / 2 - 1);
}

int FooterBits(int slot)
{
    return slot < 4 ? 0 : slot < 36 ? slot / 2 - 1 : 17;
}

struct Decoder {
    // The slot count is 2 * windowBits up to 19 bits, 42 for 20 bits and 50 for 21; the greatest
    // distance is the window size minus 3, for example 32765 for 15 bits.
    Decoder(int windowBits, LzxStreamFacts& found)
        : slots(windowBits == 21 ? 50 : windowBits == 20 ? 42 : 2 * windowBits),
          greatestDistance((1u << windowBits) - 3), facts(found)
    {
    }
    int slots;
    std::uint32_t greatestDistance;
    std::vector<std::uint8_t> out;  // as decoded: what later matches copy, CALLs still translated
    LzxStreamFacts& facts;
    // The repeated offsets start at 1 and persist across blocks and frames; only an uncompressed
    // block header replaces them.
    std::uint32_t r[3] = {1, 1, 1};
    // Sized for 50 slots; the lengths persist between blocks because ReadLengths codes each one as
    // a change from its previous value.
    std::uint8_t mainLengths[256 + 50 * 8] = {};
    std::uint8_t lengthLengths[249] = {};
    int blockType = 0;
    // blockLeft counts the bytes the current block still owes; at 0, DecodeFrame reads a new block
    // header.
    std::uint32_t blockSize = 0, blockLeft = 0;
    Code main, length, aligned;
};

// Lengths [first, end) as changes from their previous values, through a
// pretree read first.
void ReadLengths(BitReader& in, std::uint8_t* lengths, int first, int end)
{
    // Twenty 4-bit pretree lengths come first.
    std::uint8_t pre[20];
    for (std::uint8_t& length : pre)
        length = static_cast<std::uint8_t>(in.Bits(4));
    Code pretree;
    pretree.Build(pre, 20);
    for (int x = first; x < end;) {
        const int z = pretree.Decode(in);
        int run = 1;
        // Pretree symbols 0-16 give the new length as (old - z) mod 17; an old length of 3 with z
        // = 5 gives 15.
        std::uint8_t value = static_cast<std::uint8_t>((lengths[x] + 17 - z) % 17);
        if (z == 17 || z == 18) {
            // Symbol 17 gives 4 to 19 zeros and symbol 18 gives 20 to 51 zeros.
            run = z == 17 ? 4 + static_cast<int>(in.Bits(4)) : 20 + static_cast<int>(in.Bits(5));
            value = 0;
        } else if (z == 19) {
            // Symbol 19 gives 4 or 5 copies of one changed length; the change is a further pretree
            // symbol, which must itself be 0-16.
            run = 4 + static_cast<int>(in.Bits(1));
            const int change = pretree.Decode(in);
            Require(change <= 16, "a run's length is no change");
            value = static_cast<std::uint8_t>((lengths[x] + 17 - change) % 17);
        }
        Require(x + run <= end, "a run of lengths runs past its tree");
        std::fill(lengths + x, lengths + x + run, value);
        x += run;
    }
}

void StartBlock(Decoder& d, BitReader& in)
{
    // The header is a 3-bit type, then a 24-bit size read as its high 16 bits and low 8 bits.
    d.blockType = static_cast<int>(in.Bits(3));
    d.blockSize = d.blockLeft = in.Bits(16) << 8 | in.Bits(8);
    Require(d.blockType >= 1 && d.blockType <= 3, "no such block type");
    Require(d.blockSize > 0, "an empty block");
    ++d.facts.blocks[d.blockType];
    // An uncompressed block pads to a word and then stores R0, R1 and R2 as little-endian 32-bit
    // values, with no trees.
    if (d.blockType == 3) {
        in.PadForBytes();
        for (std::uint32_t& repeat : d.r) {
            repeat = 0;
            for (int i = 0; i < 4; ++i)
                repeat |= std::uint32_t(in.Byte()) << (8 * i);
        }
        return;
    }
    // An aligned-offset block adds eight 3-bit aligned tree lengths before the main trees.
    if (d.blockType == 2) {
        std::uint8_t lengths[8];
        for (std::uint8_t& length : lengths)
            length = static_cast<std::uint8_t>(in.Bits(3));
        d.aligned.Build(lengths, 8);
    }
    // The main tree's literals and match symbols come as two separate runs, each with its own
    // pretree, followed by the length tree.
    ReadLengths(in, d.mainLengths, 0, 256);
    ReadLengths(in, d.mainLengths, 256, 256 + 8 * d.slots);
    ReadLengths(in, d.lengthLengths, 0, 249);
    d.main.Build(d.mainLengths, 256 + 8 * d.slots);
    d.length.Build(d.lengthLengths, 249);
}

std::uint32_t MatchDistance(Decoder& d, BitReader& in, int slot)
{
    if (slot < 3) {
        // Slots 0-2 use a repeated offset and swap it into R0; slot 0 changes nothing.
        std::swap(d.r[0], d.r[slot]);
        ++d.facts.repeatMatches;
        return d.r[0];
    }
    const int bits = FooterBits(slot);
    std::uint32_t footer;
    // In an aligned-offset block, footers of 3 or more bits take their low 3 bits from the aligned
    // tree and read the rest verbatim.
    if (d.blockType == 2 && bits >= 3)
        footer = in.Long(bits - 3) << 3 | static_cast<std::uint32_t>(d.aligned.Decode(in));
    else
        footer = in.Long(bits);
    d.r[2] = d.r[1];
    d.r[1] = d.r[0];
    // The distance is base + footer - 2: slot 3 gives 1, and slot 4 with footer 1 gives 3. R1 and
    // R2 shift down to make room.
    d.r[0] = SlotBase(slot) + footer - 2;
    return d.r[0];
}

void DecodeItem(Decoder& d, BitReader& in, std::size_t frameEnd)
{
    int symbol = d.main.Decode(in);
    if (symbol < 256) {
        d.out.push_back(static_cast<std::uint8_t>(symbol));
        --d.blockLeft;
        return;
    }
    symbol -= 256;
    // The low 3 bits are the length header: 0-6 give lengths 2-8, and 7 adds a length-tree symbol,
    // up to 7 + 248 + 2 = 257.
    std::uint32_t length = static_cast<std::uint32_t>(symbol & 7);
    if (length == 7)
        length += static_cast<std::uint32_t>(d.length.Decode(in));
    length += 2;
    const std::uint32_t distance = MatchDistance(d, in, symbol >> 3);
    Require(distance <= d.greatestDistance, "a distance beyond the window's greatest");
    // A match may not reach before the folder's first byte and must end within both its block and
    // its frame.
    Require(distance <= d.out.size(), "a distance before the folder's start");
    Require(length <= d.blockLeft, "a match runs past its block's end");
    Require(d.out.size() + length <= frameEnd, "a match runs past its frame's end");
    // Copies byte by byte, so a match whose distance is shorter than its length repeats what it
    // has just written.
    for (std::uint32_t i = 0; i < length; ++i)
        d.out.push_back(d.out[d.out.size() - distance]);
    d.blockLeft -= length;
    d.facts.longestMatch = std::max(d.facts.longestMatch, length);
    // Repeat matches are left out of farthestDistance.
    if (symbol >> 3 >= 3)
        d.facts.farthestDistance = std::max(d.facts.farthestDistance, distance);
}

void CopyBytes(Decoder& d, BitReader& in, std::size_t frameEnd)
{
    // Copies no more than the block has left or the frame still needs, so an uncompressed block
    // can continue into the next CFDATA.
    const std::uint32_t count = std::min<std::uint32_t>(d.blockLeft, static_cast<std::uint32_t>(frameEnd - d.out.size()));
    for (std::uint32_t i = 0; i < count; ++i)
        d.out.push_back(in.Byte());
    d.blockLeft -= count;
    // An odd-sized uncompressed block is followed by one zero pad byte, read once all its bytes
    // have been copied.
    if (d.blockLeft == 0 && d.blockSize % 2 == 1)
        Require(in.Byte() == 0, "an odd uncompressed block's pad byte is not zero");
}

// Checks positions 0 through size - 11; after each E8 the next four bytes are skipped, whether or
// not they changed.
void UndoE8(std::uint8_t* frame, std::uint32_t size, std::uint32_t offset, std::int32_t translation)
{
    for (std::uint32_t i = 0; i + 10 < size; ++i) {
        if (frame[i] != 0xE8)
            continue;
        const std::int64_t position = std::int64_t(offset) + i;
        std::int32_t value = 0;
        for (int k = 0; k < 4; ++k)
            value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) | std::uint32_t(frame[i + 1 + k]) << (8 * k));
        // Only values in [-position, translation) were translated: non-negative values become
        // value - position and negative ones become value + translation; at position 0x1000, a
        // stored 0x1010 becomes 0x10.
        if (value >= -position && value < translation) {
            const std::int64_t relative = value >= 0 ? value - position : value + std::int64_t(translation);
            for (int k = 0; k < 4; ++k)
                frame[i + 1 + k] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(relative) >> (8 * k));
        }
        i += 4;
    }
}

// Decodes one frame and appends it, CALLs translated back, to output.
void DecodeFrame(Decoder& d, const LzxFrameData& frame, std::uint32_t index, std::vector<std::uint8_t>& output)
{
    BitReader in(frame.compressed);
    // Only the first frame starts with the E8 flag bit and, when that bit is set, a 32-bit
    // translation size.
    if (index == 0) {
        d.facts.e8 = in.Bits(1) == 1;
        if (d.facts.e8)
            d.facts.translationSize = in.Bits(16) << 16 | in.Bits(16);
    }
    const std::size_t start = d.out.size(), end = start + frame.uncompressedSize;
    while (d.out.size() < end) {
        if (d.blockLeft == 0)
            StartBlock(d, in);
        if (d.blockType == 3)
            CopyBytes(d, in, end);
        else
            DecodeItem(d, in, end);
    }
    // The frame's bits must end with zero padding to a word and use up its CFDATA exactly.
    in.EndWord();
    Require(in.AtEnd(), "a CFDATA holds bytes beyond its frame");
    // Copies the frame to output, where the translation is undone, while d.out keeps the decoded
    // bytes for later matches.
    output.insert(output.end(), d.out.begin() + static_cast<std::ptrdiff_t>(start), d.out.end());
    // The translation is undone only for the first 32768 frames, and only for frames longer than
    // 10 bytes.
    if (d.facts.e8 && index < 32768 && frame.uncompressedSize > 10)
        UndoE8(output.data() + start, frame.uncompressedSize, static_cast<std::uint32_t>(start),
               static_cast<std::int32_t>(d.facts.translationSize));
}

}  // namespace

bool ReadLzxFolder(const std::vector<LzxFrameData>& frames, int windowBits, std::vector<std::uint8_t>& out,
                   LzxStreamFacts& facts, std::string& error)
{
    out.clear();
    facts = LzxStreamFacts();
    // The decoder writes into facts through its reference, so the results are filled in directly.
    Decoder decoder(windowBits, facts);
    try {
        for (std::uint32_t i = 0; i < frames.size(); ++i)
            DecodeFrame(decoder, frames[i], i, out);
    } catch (const Refused& refused) {
        // out keeps only the frames that completed, while the position in the message counts
        // decoded bytes, including those of the failing frame.
        error = std::string(refused.what()) + " (at byte " + std::to_string(decoder.out.size()) + ")";
        return false;
    }
    return true;
}
