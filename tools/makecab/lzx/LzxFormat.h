// Constants of the LZX bitstream and the position-slot arithmetic.
#pragma once
#include <cstdint>

constexpr int kLzxMinMatch = 2;
constexpr int kLzxMaxMatch = 257;
constexpr int kLzxChars = 256;
constexpr int kLzxLengthHeaders = 8;    // the main symbol's low 3 bits: length - 2, 7 = see the length tree
constexpr int kLzxLengthSymbols = 249;  // lengths 9 to 257
constexpr int kLzxPretreeSymbols = 20;
constexpr int kLzxAlignedSymbols = 8;
constexpr int kLzxMaxSlots = 50;        // a 2 MB window
constexpr int kLzxMaxMainSymbols = kLzxChars + kLzxMaxSlots * kLzxLengthHeaders;
constexpr int kLzxMaxCodeLength = 16;   // main and length trees (deltas modulo 17)
constexpr int kLzxMaxPretreeLength = 15;  // 4-bit fields
constexpr int kLzxMaxAlignedLength = 7;   // 3-bit fields
constexpr int kLzxRepeats = 3;            // R0, R1, R2

enum class LzxBlockType { Verbatim = 1, Aligned = 2, Uncompressed = 3 };

// Position slots of a window of 2^bits bytes (15 to 21).
inline int LzxSlotCount(int windowBits)
{
    return windowBits == 21 ? 50 : windowBits == 20 ? 42 : windowBits * 2;
}

// The greatest match distance of the window: the largest formatted offset is
// window - 1, and formatted offsets of real distances start at 3.
inline std::uint32_t LzxMaxDistance(int windowBits)
{
    return (std::uint32_t(1) << windowBits) - 3;
}

// The slot of a formatted offset (0-2 the repeated offsets, else distance + 2).
inline int LzxSlotOf(std::uint32_t formatted)
{
    if (formatted < 4)
        return static_cast<int>(formatted);
    if (formatted >= 262144)  // slots 36 and up: 17 footer bits each
        return 36 + static_cast<int>((formatted - 262144) >> 17);
    const int top = 31 - __builtin_clz(formatted);
    return 2 * top + static_cast<int>((formatted >> (top - 1)) & 1);
}

inline int LzxFooterBits(int slot)
{
    return slot < 4 ? 0 : slot < 36 ? slot / 2 - 1 : 17;
}

inline std::uint32_t LzxSlotBase(int slot)
{
    if (slot < 4)
        return static_cast<std::uint32_t>(slot);
    if (slot >= 36)
        return 262144 + (std::uint32_t(slot - 36) << 17);
    return (std::uint32_t(2) | (slot & 1)) << (slot / 2 - 1);
}

// The main symbol of a match: slot and length header.
inline int LzxMatchSymbol(int slot, std::uint32_t length)
{
    const std::uint32_t header = length - kLzxMinMatch < 7 ? length - kLzxMinMatch : 7;
    return kLzxChars + slot * kLzxLengthHeaders + static_cast<int>(header);
}
