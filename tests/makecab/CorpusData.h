// Deterministic data for the writer's corpus: each kind stresses another
// part of the encoder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

Bytes RandomBytes(std::size_t size, std::uint32_t seed);
// Words of a small vocabulary: many short and medium matches.
Bytes TextLike(std::size_t size, std::uint32_t seed);
// Something like 32-bit x86 code: CALLs (E8 and a displacement) to a few
// hundred functions, among other instructions and some tables.
Bytes CodeLike(std::size_t size, std::uint32_t seed);
// 16-byte records drawn from a small pool, each with its own first byte:
// matches at distances that are multiples of 16, which the aligned-offset
// tree codes best.
Bytes AlignedRecords(std::size_t size, std::uint32_t seed);
// Long runs of one byte and of short patterns.
Bytes Runs(std::size_t size);
// Text with a random piece of 400 bytes placed so that it recurs exactly
// distance bytes later (once) and once more one byte farther than that.
Bytes PieceAtDistance(std::size_t distance, std::uint32_t seed);
// Text, then a random frame ending in a copy of the text's end (one frame
// back), then a copy of that random frame (one frame back again), then text:
// a frame stored uncompressed whose last match sets the repeated offset the
// next frame goes on with.
Bytes StoredFrameBetweenMatches(std::uint32_t seed);
// Text with E8 bytes around the ends of the frames and in the last 10 bytes,
// followed by displacements at the edges of the translated range.
Bytes E8AtEdges(std::size_t size, std::uint32_t seed);
