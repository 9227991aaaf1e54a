/*
 * Serializes the cabinet prologue and the CFDATA frame headers into byte vectors, every field
 * little-endian through Put16 and Put32. CabinetPrologue lays down the CFHEADER, the single
 * CFFOLDER and one CFFILE per file, in that order. CabinetPrologueSize must add up to exactly
 * those bytes, because its result is stored as the folder's first CFDATA offset. FrameHeader pairs
 * with CabinetChecksum to give each frame its 8-byte header.
 */
#include "CabinetFormat.h"

namespace {

// 36 bytes: the signature, five 32-bit fields, two version bytes and five 16-bit fields, as
// PutHeader writes them, so the first CFFILE sits at 36 + 8 = 44.
constexpr std::uint32_t kHeaderSize = 36;
constexpr std::uint32_t kFolderEntrySize = 8;
constexpr std::uint32_t kFileEntrySize = 16;  // before the name

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // Low half first, so 0x12345678 is written as 78 56 34 12.
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutHeader(std::vector<std::uint8_t>& out, std::uint32_t cabinetSize, std::size_t fileCount)
{
    for (char c : {'M', 'S', 'C', 'F'})
        out.push_back(static_cast<std::uint8_t>(c));
    Put32(out, 0);                                      // reserved
    Put32(out, cabinetSize);
    Put32(out, 0);                                      // reserved
    Put32(out, kHeaderSize + kFolderEntrySize);         // first CFFILE
    Put32(out, 0);                                      // reserved
    out.push_back(3);                                   // format version 1.3
    out.push_back(1);
    Put16(out, 1);                                      // folders
    Put16(out, static_cast<std::uint32_t>(fileCount));
    Put16(out, 0);                                      // flags: no reserve, no neighbours
    Put16(out, 0);                                      // set ID
    Put16(out, 0);                                      // number in the set
}

void PutFile(std::vector<std::uint8_t>& out, const StoredFile& file)
{
    Put32(out, file.size);
    Put32(out, file.folderOffset);
    Put16(out, 0);  // folder 0
    Put16(out, file.date);
    Put16(out, file.time);
    Put16(out, file.attributes);
    out.insert(out.end(), file.name.begin(), file.name.end());
    out.push_back(0);
}

}  // namespace

std::uint16_t FolderCompressionType(const CompressionChoice& choice)
{
    switch (choice.kind) {
    case Compression::None:
        return 0;
    case Compression::Mszip:
        return 1;
    case Compression::Lzx:
        break;
    }
    // LZX with 21 window bits gives 3 | 21 << 8 = 0x1503.
    return static_cast<std::uint16_t>(3 | choice.windowBits << 8);
}

std::uint32_t CabinetPrologueSize(const std::vector<StoredFile>& files)
{
    // One file named "a.txt" gives 36 + 8 + 16 + 5 + 1 = 66, the trailing 1 being the name's NUL.
    std::uint32_t size = kHeaderSize + kFolderEntrySize;
    for (const StoredFile& file : files)
        size += kFileEntrySize + static_cast<std::uint32_t>(file.name.size()) + 1;
    return size;
}

std::vector<std::uint8_t> CabinetPrologue(const std::vector<StoredFile>& files, const CompressionChoice& choice,
                                          std::uint32_t cabinetSize, std::uint16_t frameCount)
{
    std::vector<std::uint8_t> out;
    out.reserve(CabinetPrologueSize(files));
    PutHeader(out, cabinetSize, files.size());
    // Computed from files rather than from out's length, which so far holds only the header; the
    // data starts after all the CFFILE entries still to be written.
    Put32(out, CabinetPrologueSize(files));  // the folder's first CFDATA
    Put16(out, frameCount);
    Put16(out, FolderCompressionType(choice));
    for (const StoredFile& file : files)
        PutFile(out, file);
    return out;
}

std::uint32_t CabinetChecksum(const std::uint8_t* data, std::size_t size, std::uint32_t seed)
{
    std::uint32_t sum = seed;
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4)
        sum ^= std::uint32_t(data[i]) | std::uint32_t(data[i + 1]) << 8 | std::uint32_t(data[i + 2]) << 16 |
               std::uint32_t(data[i + 3]) << 24;
    std::uint32_t tail = 0;
    // Leftover bytes are shifted in first to last, so a 6-byte input XORs one word and then tail =
    // data[4] << 8 | data[5].
    for (; i < size; ++i)
        tail = tail << 8 | data[i];
    return sum ^ tail;
}

std::vector<std::uint8_t> FrameHeader(const std::uint8_t* data, std::uint16_t size, std::uint16_t uncompressedSize)
{
    std::vector<std::uint8_t> sizes;
    Put16(sizes, size);
    Put16(sizes, uncompressedSize);
    // The data's checksum seeds the checksum of the two size fields.
    const std::uint32_t sum = CabinetChecksum(sizes.data(), sizes.size(), CabinetChecksum(data, size, 0));
    std::vector<std::uint8_t> header;
    Put32(header, sum);
    header.insert(header.end(), sizes.begin(), sizes.end());
    return header;
}
