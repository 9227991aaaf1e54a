/*
 * Parses the fixed header, the first folder entry and the chain of CFDATA blocks that folder
 * points to, all little-endian. ReadLayout fills the layout only as far as it gets, so a caller
 * must trust the layout only when it returns true.
 */
#include "CabinetLayout.h"

namespace {

// Little-endian 16 bits, e.g. bytes 0x34 0x12 give 0x1234; returned as 32 bits so callers can add
// it to offsets without wrapping.
std::uint32_t Get16(const std::vector<std::uint8_t>& data, std::size_t at)
{
    return data[at] | std::uint32_t(data[at + 1]) << 8;
}

std::uint32_t Get32(const std::vector<std::uint8_t>& data, std::size_t at)
{
    // The low half comes first: bytes 78 56 34 12 give 0x12345678.
    return Get16(data, at) | Get16(data, at + 2) << 16;
}

}  // namespace

bool ReadLayout(const std::vector<std::uint8_t>& cabinet, CabinetLayout& layout, std::string& error)
{
    // 44 is the 36-byte header plus the 8-byte folder entry read below, so every fixed offset up
    // to 43 is in range.
    if (cabinet.size() < 44 || std::string(cabinet.begin(), cabinet.begin() + 4) != "MSCF") {
        error = "no cabinet header";
        return false;
    }
    layout.cabinetSize = Get32(cabinet, 8);
    layout.folders = static_cast<std::uint16_t>(Get16(cabinet, 26));
    layout.files = static_cast<std::uint16_t>(Get16(cabinet, 28));
    layout.flags = static_cast<std::uint16_t>(Get16(cabinet, 30));
    layout.setId = static_cast<std::uint16_t>(Get16(cabinet, 32));
    layout.cabinetIndex = static_cast<std::uint16_t>(Get16(cabinet, 34));
    // The folder entry's offset of its first CFDATA, its block count and its compression type sit
    // at 36, 40 and 42, right after the 36-byte header; only the first folder is read.
    std::size_t at = Get32(cabinet, 36);
    const std::uint32_t count = Get16(cabinet, 40);
    layout.compressionType = static_cast<std::uint16_t>(Get16(cabinet, 42));
    layout.frames.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        // The first test keeps the size read at at+4 in range; the second keeps the block's data
        // in range, e.g. at=100, size 50 needs 158 bytes.
        if (at + 8 > cabinet.size() || at + 8 + Get16(cabinet, at + 4) > cabinet.size()) {
            error = "CFDATA " + std::to_string(i) + " runs past the end";
            return false;
        }
        // Each CFDATA has a 4-byte checksum, then its compressed and uncompressed sizes at +4 and
        // +6, then the data at +8.
        layout.frames.push_back({static_cast<std::uint32_t>(at + 8), Get16(cabinet, at + 4), Get16(cabinet, at + 6)});
        // Blocks follow one another with no gap, so the next starts right after this one's data.
        at += 8 + Get16(cabinet, at + 4);
    }
    if (at != cabinet.size()) {
        error = "bytes after the last CFDATA";
        return false;
    }
    return true;
}
