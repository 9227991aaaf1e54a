// The packed-file resource: its header, then the zlib one-call unpack into a
// block of the size the header names, as the launcher does.
#include <zlib.h>

#include <memory>

#include "FuzzInput.h"
#include "PackedFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PackedFileHeader header;
    const std::uint32_t total = static_cast<std::uint32_t>(size);
    if (!ReadPackedFileHeader(data, total, &header)) {
        FUZZ_CHECK(size < kPackedHeaderSize);
        return 0;
    }
    FUZZ_CHECK(header.streamSize == size - kPackedHeaderSize);
    // The real library is 64 KB; larger claims would only measure malloc.
    if (header.unpackedSize > (1u << 20))
        return 0;
    std::unique_ptr<unsigned char[]> library(new unsigned char[header.unpackedSize ? header.unpackedSize : 1]);
    uLongf length = header.unpackedSize;
    const int result = uncompress(library.get(), &length, data + kPackedHeaderSize, header.streamSize);
    if (result == Z_OK)
        FUZZ_CHECK(length <= header.unpackedSize);
    return 0;
}
