// Writes uncompressed cabinets whose names, times and attributes a test
// chooses, including names that a well-behaved packer never stores.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cabtest {

struct CabinetEntry {
    std::string name;  // stored as is, e.g. "sub\\file.txt" or "..\\file.txt"
    std::string data;
    std::uint16_t date;  // MS-DOS format
    std::uint16_t time;
    std::uint16_t attributes;
};

std::uint16_t DosDate(int year, int month, int day);
std::uint16_t DosTime(int hour, int minute, int second);

// The bytes of a one-folder cabinet without compression or checksums.
std::string MakeCabinet(const std::vector<CabinetEntry>& entries);

}  // namespace cabtest
