// What goes into the cabinet, checked before anything is written: every
// limit of the format and every input's readability.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "CommandLine.h"

struct PlannedFile {
    std::string path;
    std::string name;
    std::uint32_t size;
};

// Checks the inputs in order and fills files. Returns "" or the refusal:
// more than 65,535 files, a stored name that is empty, ".", "..", over 255
// bytes or holds "/" or "\", an input that is not a readable regular file, a
// file over 0x7FFF8000 bytes, or files that together need more than 65,535
// data blocks. Sizes come from the file system: nothing is read.
std::string PlanInputs(const std::vector<InputSpec>& inputs, std::vector<PlannedFile>& files);
