// Reads a cabinet held in memory with libmspack (checksums checked), for the
// writer's tests and its fuzz target.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ReadFile {
    std::string name;
    std::vector<std::uint8_t> data;
    int attributes;
    int year, month, day, hour, minute, second;
};

// Every file of the cabinet in stored order; false with error set when
// libmspack refuses the cabinet or a file.
bool ReadCabinetWithMspack(const std::vector<std::uint8_t>& cabinet, std::vector<ReadFile>& files,
                           std::string& error);
