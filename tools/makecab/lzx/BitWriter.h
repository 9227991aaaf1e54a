// The LZX bitstream: 16-bit little-endian words, each filled from its most
// significant bit down. Raw bytes (an uncompressed block's) go in between
// once the stream is aligned to a word.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class BitWriter {
public:
    // Appends the low count bits of value (count at most 32), highest first.
    void Bits(std::uint32_t value, int count);
    // Zero bits up to the next word boundary; none when already there.
    void AlignToWord();
    // Raw bytes; only on a word boundary.
    void Bytes(const std::uint8_t* data, std::size_t size);
    // Bits written but not yet in a whole word.
    int PendingBits() const { return pending_; }
    // The bytes so far, taken out of the writer (pending bits stay).
    std::vector<std::uint8_t> Take();

private:
    std::uint64_t accumulator_ = 0;  // the pending bits in its low bits
    int pending_ = 0;
    std::vector<std::uint8_t> out_;
};
