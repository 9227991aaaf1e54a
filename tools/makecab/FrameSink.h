// Where the compressors hand their frames, one per CFDATA, in order.
#pragma once
#include <cstddef>
#include <cstdint>

class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void Frame(const std::uint8_t* data, std::size_t size, std::uint32_t uncompressedSize) = 0;
};
