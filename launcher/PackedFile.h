// The packed-file resource format of the package: an 11-byte file name (not
// terminated, never used), the unpacked size as 32-bit little-endian, then a
// zlib stream. Platform-free.
#pragma once
#include <cstddef>
#include <cstdint>

// Bytes before the zlib stream.
constexpr std::size_t kPackedNameSize = 11;
constexpr std::size_t kPackedHeaderSize = kPackedNameSize + 4;

struct PackedFileHeader {
    std::uint32_t unpackedSize = 0;
    // Length of the zlib stream that follows the header.
    std::uint32_t streamSize = 0;
};

// Reads the header of a packed file of totalSize bytes from its first
// kPackedHeaderSize bytes. False when the file is too short to hold a header,
// so that a damaged resource is never read as a huge stream.
bool ReadPackedFileHeader(const unsigned char* header, std::uint32_t totalSize, PackedFileHeader* result);
