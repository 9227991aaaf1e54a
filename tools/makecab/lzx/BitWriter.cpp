/*
 * Packs bits highest first into 16-bit words written low byte first. Between calls accumulator_
 * holds fewer than 16 pending bits; Take hands over the whole words so far.
 */
#include "BitWriter.h"

#include <cassert>

void BitWriter::Bits(std::uint32_t value, int count)
{
    assert(count >= 0 && count <= 32 && pending_ < 16);
    if (count == 0)
        return;
    // The mask is 64-bit so a count of 32 doesn't shift a 32-bit value by its full width.
    const std::uint64_t mask = (std::uint64_t(1) << count) - 1;
    // At most 15 + 32 = 47 bits, well within 64.
    accumulator_ = accumulator_ << count | (value & mask);
    pending_ += count;
    while (pending_ >= 16) {
        pending_ -= 16;
        // With 20 bits pending, bits 19 to 4 form the word and 4 bits stay pending.
        const std::uint32_t word = static_cast<std::uint32_t>(accumulator_ >> pending_) & 0xFFFF;
        out_.push_back(static_cast<std::uint8_t>(word));
        out_.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    // Drops the bits already written out.
    accumulator_ &= (std::uint64_t(1) << pending_) - 1;
}

void BitWriter::AlignToWord()
{
    // With 5 bits pending, 11 zero bits complete the word.
    if (pending_ > 0)
        Bits(0, 16 - pending_);
}

void BitWriter::Bytes(const std::uint8_t* data, std::size_t size)
{
    assert(pending_ == 0);
    out_.insert(out_.end(), data, data + size);
}

std::vector<std::uint8_t> BitWriter::Take()
{
    std::vector<std::uint8_t> bytes;
    // The swap leaves out_ empty; pending bits are untouched.
    bytes.swap(out_);
    return bytes;
}
