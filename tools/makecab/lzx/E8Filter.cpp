#include "E8Filter.h"

namespace {

std::int32_t Read32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                     std::uint32_t(p[3]) << 24);
}

void Write32(std::uint8_t* p, std::int32_t value)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// The stored value of a displacement at position (the E8's folder
// position): the decoder maps [0, size) back by subtracting the position and
// [-position, 0) by adding size, and leaves everything else alone.
std::int32_t Translate(std::int32_t displacement, std::int64_t position, std::int32_t size)
{
    if (displacement < -position || displacement >= size)
        return displacement;
    if (displacement < size - position)
        return static_cast<std::int32_t>(displacement + position);
    return displacement - size;
}

}  // namespace

void TranslateE8Frame(std::uint8_t* frame, std::uint32_t size, std::uint32_t frameOffset,
                      std::int32_t translationSize)
{
    if (frameOffset >= 0x40000000u || size <= 10)
        return;
    for (std::uint32_t i = 0; i < size - 10; ++i) {
        if (frame[i] != 0xE8)
            continue;
        const std::int64_t position = std::int64_t(frameOffset) + i;
        Write32(frame + i + 1, Translate(Read32(frame + i + 1), position, translationSize));
        i += 4;
    }
}
