/*
 * Builds the bytes of a one-folder, uncompressed cabinet in memory. The file records and the
 * joined file data come first. The data is then cut into blocks, and the header is written last,
 * because its total size and offsets depend on both. Every integer is stored little-endian through
 * Put16 and Put32.
 */
#include "CabinetWriter.h"

namespace cabtest {

namespace {

// The header below is "MSCF" plus five 32-bit fields, two version bytes and five 16-bit fields: 4
// + 20 + 2 + 10 = 36 bytes.
constexpr std::size_t kHeaderSize = 36;
// The single folder record is a 32-bit data offset, a 16-bit block count and a 16-bit compression
// type.
constexpr std::size_t kFolderSize = 8;
constexpr std::size_t kBlockSize = 32768;

void Put16(std::string& out, std::uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}  // namespace

std::uint16_t DosDate(int year, int month, int day)
{
    // For example, DosDate(2001, 2, 3) gives (21 << 9) | (2 << 5) | 3 = 10819.
    return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

std::uint16_t DosTime(int hour, int minute, int second)
{
    // Seconds are halved, so DosTime(4, 5, 6) stores 3 in the low bits and an odd second reads
    // back one lower.
    return static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

std::string MakeCabinet(const std::vector<CabinetEntry>& entries)
{
    std::string files;
    std::string folderData;
    for (const auto& entry : entries) {
        Put32(files, static_cast<std::uint32_t>(entry.data.size()));
        // This is the entry's offset in the folder's uncompressed data, taken before its own bytes
        // are appended.
        Put32(files, static_cast<std::uint32_t>(folderData.size()));
        Put16(files, 0);  // folder 0
        Put16(files, entry.date);
        Put16(files, entry.time);
        Put16(files, entry.attributes);
        files += entry.name;
        files += '\0';
        folderData += entry.data;
    }
    std::string blocks;
    std::size_t blockCount = 0;
    // With no data, the loop still writes one empty block. 70000 bytes would give blocks of 32768,
    // 32768 and 4464 bytes.
    for (std::size_t at = 0; at < folderData.size() || blockCount == 0; at += kBlockSize) {
        const std::string chunk = folderData.substr(at, kBlockSize);
        Put32(blocks, 0);  // no checksum
        Put16(blocks, static_cast<std::uint32_t>(chunk.size()));
        // The compressed and uncompressed sizes are equal because nothing is compressed.
        Put16(blocks, static_cast<std::uint32_t>(chunk.size()));
        blocks += chunk;
        ++blockCount;
    }
    const std::size_t filesOffset = kHeaderSize + kFolderSize;
    const std::size_t dataOffset = filesOffset + files.size();
    std::string cabinet = "MSCF";
    Put32(cabinet, 0);
    Put32(cabinet, static_cast<std::uint32_t>(dataOffset + blocks.size()));
    Put32(cabinet, 0);
    Put32(cabinet, static_cast<std::uint32_t>(filesOffset));
    Put32(cabinet, 0);
    cabinet += '\x03';  // version 1.3
    cabinet += '\x01';
    Put16(cabinet, 1);  // folders
    Put16(cabinet, static_cast<std::uint32_t>(entries.size()));
    Put16(cabinet, 0);  // flags
    Put16(cabinet, 0x5143);  // set id
    Put16(cabinet, 0);  // index in the set
    Put32(cabinet, static_cast<std::uint32_t>(dataOffset));
    Put16(cabinet, static_cast<std::uint32_t>(blockCount));
    Put16(cabinet, 0);  // no compression
    return cabinet + files + blocks;
}

}  // namespace cabtest
