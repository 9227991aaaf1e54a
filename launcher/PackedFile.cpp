/*
 * Reads a packed resource's size field and derives the zlib stream's length; the name bytes are
 * skipped.
 */
#include "PackedFile.h"

bool ReadPackedFileHeader(const unsigned char* header, std::uint32_t totalSize, PackedFileHeader* result)
{
    if (totalSize < kPackedHeaderSize)
        return false;
    const unsigned char* size = header + kPackedNameSize;
    // Little-endian: bytes 00 00 01 00 give 65536.
    result->unpackedSize = static_cast<std::uint32_t>(size[0]) | static_cast<std::uint32_t>(size[1]) << 8 |
                           static_cast<std::uint32_t>(size[2]) << 16 | static_cast<std::uint32_t>(size[3]) << 24;
    result->streamSize = totalSize - static_cast<std::uint32_t>(kPackedHeaderSize);
    return true;
}
