// Parsing a group of frames into literals and matches. No match crosses a
// frame's end (the decoders restart at every frame), so every group starts
// on a frame boundary and lengths are cut at each frame's end.
#pragma once
#include <cstdint>
#include <vector>

#include "LzxCodes.h"
#include "LzxItems.h"
#include "MatchCache.h"

struct ParseInput {
    const std::uint8_t* data;  // the group's first byte; the window's bytes before it are readable
    std::uint32_t size;        // bytes in the group
    std::uint32_t history;     // bytes of the folder before data
    const MatchCache* matches; // per position of the group, lengths already cut at the frame's end
};

// Bytes from position i of a group up to its frame's end, at most 257.
inline std::uint32_t MatchRoom(std::uint32_t i, std::uint32_t size)
{
    const std::uint32_t frameEnd = (i / 32768 + 1) * 32768;
    const std::uint32_t end = frameEnd < size ? frameEnd : size;
    return end - i < kLzxMaxMatch ? end - i : kLzxMaxMatch;
}

// Length of the match at data[i] against the bytes distance before it, up to
// room; 0 when distance reaches before the folder.
std::uint32_t RepeatLength(const ParseInput& input, std::uint32_t i, std::uint32_t distance, std::uint32_t room);

// A quick parse: at each position the longest match (a repeated offset when
// it is about as long), else a literal. For the first statistics.
void ParseGreedy(const ParseInput& input, LzxRepeats& reps, std::vector<LzxItem>& items);
