// The writer's cabinets as the format lays them out, read back field by
// field for the checks no decompressor makes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct LayoutFrame {
    std::uint32_t offset;  // of its data in the cabinet
    std::uint32_t compressed;
    std::uint32_t uncompressed;
};

struct CabinetLayout {
    std::uint32_t cabinetSize;
    std::uint16_t folders, files, flags, setId, cabinetIndex;
    std::uint16_t compressionType;
    std::vector<LayoutFrame> frames;
};

// false with error when the bytes do not hold one whole cabinet: a wrong
// signature, a field or CFDATA reaching past the end, or bytes after the
// last CFDATA.
bool ReadLayout(const std::vector<std::uint8_t>& cabinet, CabinetLayout& layout, std::string& error);
