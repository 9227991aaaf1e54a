// Huffman codes as LZX sends them: only the code lengths travel, and the
// decoders rebuild canonical codes from them (shorter codes first, then by
// symbol). The decoders reject an incomplete code, so every code built here
// is complete.
#pragma once
#include <cstdint>

// Code lengths (at most maxLength) for count symbols of the given
// frequencies. A complete code always: with no used symbol, symbols 0 and 1
// get length 1; with one, it and another symbol get length 1.
void BuildCodeLengths(const std::uint32_t* frequencies, int count, int maxLength, std::uint8_t* lengths);

// The canonical codes of the lengths (codes of length 0 are left 0).
void AssignCodes(const std::uint8_t* lengths, int count, std::uint16_t* codes);
