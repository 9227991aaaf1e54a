// The cabinet container as this writer makes it: one cabinet, one folder,
// no reserved areas, set ID 0. Little-endian records, built in memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint32_t kFrameSize = 32768;  // uncompressed bytes of every CFDATA but the folder's last
constexpr std::uint32_t kMaxFrames = 65535;  // the folder's CFDATA count is a 16-bit field
// The largest folder, and so the largest file: 65,535 frames of 32 KB,
// 0x7FFF8000 bytes (2 GiB less 32 KiB).
constexpr std::uint64_t kMaxFolderBytes = std::uint64_t(kMaxFrames) * kFrameSize;
constexpr std::size_t kMaxFiles = 65535;     // the cabinet's file count is a 16-bit field
constexpr std::size_t kMaxNameBytes = 255;   // a stored name and its NUL fill 256 bytes
// What a decompressor's input buffer holds for one CFDATA.
constexpr std::size_t kMaxCompressedFrame = 32768 + 6144;

enum class Compression { None, Mszip, Lzx };

struct CompressionChoice {
    Compression kind;
    int windowBits;  // LZX only: 15 to 21
};

// The folder's typeCompress word: 0 none, 1 MSZIP, 3 | bits << 8 LZX.
std::uint16_t FolderCompressionType(const CompressionChoice& choice);

struct StoredFile {
    std::string name;
    std::uint32_t size;
    std::uint32_t folderOffset;  // where the file starts in the folder's data
    std::uint16_t date;          // MS-DOS date and time, local
    std::uint16_t time;
    std::uint16_t attributes;
};

// Size of the header, the folder entry and every file entry: where the first
// CFDATA starts.
std::uint32_t CabinetPrologueSize(const std::vector<StoredFile>& files);

// CFHEADER, CFFOLDER and the CFFILE entries. cabinetSize and frameCount are
// only known at the end: the writer writes the prologue twice.
std::vector<std::uint8_t> CabinetPrologue(const std::vector<StoredFile>& files, const CompressionChoice& choice,
                                          std::uint32_t cabinetSize, std::uint16_t frameCount);

// The cabinet checksum: 32-bit little-endian words XORed into seed, then a
// tail of one to three bytes read as a big-endian number.
std::uint32_t CabinetChecksum(const std::uint8_t* data, std::size_t size, std::uint32_t seed);

// The 8-byte CFDATA header of one frame, its checksum computed.
std::vector<std::uint8_t> FrameHeader(const std::uint8_t* data, std::uint16_t size, std::uint16_t uncompressedSize);
