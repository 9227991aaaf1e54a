// How a block sends a tree: its code lengths as changes from the previous
// block's lengths of the same tree (all 0 at the folder's start), coded with
// a pretree of 20 symbols: 0-16 a change modulo 17, 17 and 18 runs of
// zeros, 19 a run of one new length.
#pragma once
#include <cstdint>

#include "BitWriter.h"

// Writes lengths[0, count) against previous[0, count): the pretree's 20
// lengths (4 bits each), then the pretree symbols.
void WriteTreeLengths(BitWriter& out, const std::uint8_t* lengths, const std::uint8_t* previous, int count);

// The bits WriteTreeLengths writes for the same arguments.
std::uint32_t TreeLengthsCost(const std::uint8_t* lengths, const std::uint8_t* previous, int count);
