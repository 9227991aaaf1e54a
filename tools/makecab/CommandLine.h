// The writer's command line:
//   qm-makecab [--compression lzx[:BITS]|mszip|none] [--time YYYY-MM-DDTHH:MM:SS]
//              [--attributes HEX] OUTPUT.cab FILE[=NAME]...
// Options also take the form --option=VALUE; "--" ends the options (a FILE
// whose path starts with "-" follows it).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "CabinetFormat.h"

struct InputSpec {
    std::string path;
    std::string name;  // as stored in the cabinet
};

struct MakeCabOptions {
    CompressionChoice compression{Compression::Lzx, 21};
    std::uint16_t date = (2004 - 1980) << 9 | 6 << 5 | 1;  // 2004-06-01
    std::uint16_t time = 12 << 11;                         // 12:00:00
    std::uint16_t attributes = 0x20;                       // archive, what gcab stores
    std::string output;
    std::vector<InputSpec> inputs;
};

extern const char kUsage[];

// Reads the arguments that follow the program name into options. Returns ""
// or why the command line is refused. A FILE argument is split at its last
// "=" into the path and the stored name; without one the name is the path's
// last component (a path holding "=" is given as PATH=NAME).
std::string ParseCommandLine(const std::vector<std::string>& args, MakeCabOptions& options);

// "YYYY-MM-DDTHH:MM:SS" as the MS-DOS date and time a cabinet stores: years
// 1980 to 2107, seconds rounded down to even. false for anything else.
bool ParseDosTime(const std::string& text, std::uint16_t& date, std::uint16_t& time);
