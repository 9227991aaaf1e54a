// The match finder's and the parser's one way to measure how far two places
// of the data agree.
#pragma once
#include <cstdint>
#include <cstring>

// Length of the common prefix of a and b, counted from start up to limit:
// eight bytes at a time, then byte by byte.
inline __attribute__((always_inline)) std::uint32_t CommonPrefixLength(const std::uint8_t* a, const std::uint8_t* b,
                                                                      std::uint32_t start, std::uint32_t limit)
{
    std::uint32_t len = start;
    while (len + 8 <= limit) {
        std::uint64_t x, y;
        std::memcpy(&x, a + len, 8);
        std::memcpy(&y, b + len, 8);
        if (x != y)
            return len + static_cast<std::uint32_t>(__builtin_ctzll(x ^ y) >> 3);
        len += 8;
    }
    while (len < limit && a[len] == b[len])
        ++len;
    return len;
}
