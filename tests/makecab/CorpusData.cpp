/*
 * Generates deterministic inputs for the cabinet writer's corpus. Each random generator seeds its
 * own std::mt19937, so the same size and seed always give the same bytes. Most generators append
 * whole units (words, instructions, records, runs) until the size is reached, then truncate, so
 * the last unit may be cut short. PieceAtDistance, StoredFrameBetweenMatches and E8AtEdges start
 * from TextLike output and then overwrite or append pieces at computed positions. Put32 writes the
 * little-endian values that the code-like generators plant.
 */
#include "CorpusData.h"

#include <cstring>
#include <random>
#include <string>

namespace {

// Writes value little-endian at position at and drops any byte that would fall past the end, so
// the buffer never grows; for example, at = size - 2 stores only the two low bytes.
void Put32(Bytes& data, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4 && at + i < data.size(); ++i)
        data[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

Bytes RandomBytes(std::size_t size, std::uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes data(size);
    // Each byte takes the top 8 bits of a 32-bit output rather than the low ones.
    for (std::uint8_t& byte : data)
        byte = static_cast<std::uint8_t>(random() >> 24);
    return data;
}

Bytes TextLike(std::size_t size, std::uint32_t seed)
{
    // There are exactly 20 words, which is the modulus the picker below uses, so the list and that
    // 20 must change together.
    static const char* const words[] = {"map",   "layer", "quill", "route",  "north", "scale", "legend",
                                        "grid",  "river", "road",  "border", "the",   "of",    "and",
                                        "index", "sheet", "print", "colour", "zoom",  "tile"};
    std::mt19937 random(seed);
    Bytes data;
    // The longest word is 6 bytes plus a separator, so the last word overshoots size by at most 7
    // bytes and the reserve covers it.
    data.reserve(size + 16);
    while (data.size() < size) {
        const std::string word = words[random() % 20];
        data.insert(data.end(), word.begin(), word.end());
        data.push_back(random() % 9 == 0 ? '\n' : ' ');
    }
    // Cuts back to exactly size bytes; size 0 gives an empty vector because the loop never runs.
    data.resize(size);
    return data;
}

Bytes CodeLike(std::size_t size, std::uint32_t seed)
{
    std::mt19937 random(seed);
    // Holds 300 call targets in [0, size); for size 0 the modulus falls back to 1, so every target
    // is 0.
    std::vector<std::uint32_t> functions(300);
    for (std::uint32_t& function : functions)
        function = random() % (size ? size : 1);
    static const std::uint8_t others[][3] = {{0x8B, 0x45, 0x08}, {0x89, 0xE5, 0x90}, {0x83, 0xEC, 0x18},
                                             {0x5D, 0xC3, 0x90}, {0x31, 0xC0, 0x90}, {0xFF, 0x75, 0x0C}};
    Bytes data;
    data.reserve(size + 8);
    while (data.size() < size) {
        const std::uint32_t choice = random() % 10;
        if (choice < 3) {  // a call: displacement relative to the next instruction
            // from is the position just past the 5-byte call, and the stored displacement is the
            // target minus from; a call at 100 to target 2000 stores 2000 - 105 = 1895.
            const std::uint32_t from = static_cast<std::uint32_t>(data.size()) + 5;
            data.push_back(0xE8);
            // Room for the displacement is made first, so Put32 writes all four bytes here.
            data.resize(data.size() + 4);
            Put32(data, data.size() - 4, functions[random() % functions.size()] - from);
        } else if (choice < 9) {
            const std::uint8_t* instruction = others[random() % 6];
            data.insert(data.end(), instruction, instruction + 3);
        } else {  // a table entry
            data.resize(data.size() + 4);
            // Picks one of 64 values, 16 apart from 0x401000, so a few 4-byte values recur often.
            Put32(data, data.size() - 4, 0x401000 + 16 * (random() % 64));
        }
    }
    data.resize(size);
    return data;
}

Bytes AlignedRecords(std::size_t size, std::uint32_t seed)
{
    // The pool holds 64 random 16-byte records; the record choices use seed + 1, so they don't
    // follow the pool's own bytes.
    const Bytes pool = RandomBytes(64 * 16, seed);
    std::mt19937 random(seed + 1);
    Bytes data;
    data.reserve(size + 16);
    for (std::uint32_t record = 0; data.size() < size; ++record) {
        const std::size_t from = 16 * (random() % 64);
        // Each record starts with the record counter times 7 (wrapping at 256), so matches can
        // only cover the 15 bytes copied after it from a pool record.
        data.push_back(static_cast<std::uint8_t>(record * 7));
        data.insert(data.end(), pool.begin() + from + 1, pool.begin() + from + 16);
    }
    data.resize(size);
    return data;
}

Bytes Runs(std::size_t size)
{
    Bytes data;
    data.reserve(size);
    for (std::size_t run = 0; data.size() < size; ++run) {
        // Run lengths step by 7919 modulo 70000 and stay between 1000 and 70999; run 0 has 1000
        // bytes and run 1 has 8919.
        const std::size_t length = 1000 + (run * 7919) % 70000;
        // Every third run (run % 3 == 2) alternates 'a' and 'b'; the other runs repeat the low
        // byte of the run number.
        for (std::size_t i = 0; i < length && data.size() < size; ++i)
            data.push_back(run % 3 == 2 ? static_cast<std::uint8_t>("ab"[i % 2]) : static_cast<std::uint8_t>(run));
    }
    return data;
}

Bytes PieceAtDistance(std::size_t distance, std::uint32_t seed)
{
    const Bytes piece = RandomBytes(400, seed);
    const Bytes other = RandomBytes(400, seed + 1);
    // The text is distance + 3000 bytes long, so the last copy of other ends at distance + 1901
    // and fits; the two pieces and the two copies of other never overlap.
    Bytes data = TextLike(distance + 3000, seed + 2);
    std::memcpy(data.data() + 1000, piece.data(), piece.size());
    std::memcpy(data.data() + 1000 + distance, piece.data(), piece.size());
    std::memcpy(data.data() + 1500, other.data(), other.size());
    std::memcpy(data.data() + 1500 + distance + 1, other.data(), other.size());
    return data;
}

Bytes StoredFrameBetweenMatches(std::uint32_t seed)
{
    const std::size_t frame = 32768;
    Bytes data = TextLike(frame, seed);
    Bytes random = RandomBytes(frame, seed + 1);
    // The random frame's last 24 bytes copy the text's last 24, which lie exactly 32768 bytes
    // earlier in the final output.
    std::memcpy(random.data() + frame - 24, data.data() + frame - 24, 24);
    data.insert(data.end(), random.begin(), random.end());
    // This second copy repeats the whole random frame at distance 32768.
    data.insert(data.end(), random.begin(), random.end());
    const Bytes text = TextLike(frame / 2, seed + 2);
    data.insert(data.end(), text.begin(), text.end());
    return data;
}

Bytes E8AtEdges(std::size_t size, std::uint32_t seed)
{
    Bytes data = TextLike(size, seed);
    // Writes an E8 and the 4-byte displacement after it; near the end, Put32 drops any byte past
    // size.
    const auto mark = [&](std::size_t at, std::uint32_t displacement) {
        data[at] = 0xE8;
        Put32(data, at + 1, displacement);
    };
    // Around each frame's end: the last position looked at (11 bytes before
    // the end), the first one not (10), and displacements that run into the
    // next frame.
    static const std::size_t backs[] = {11, 10, 5, 1};
    // k cycles through backs, so successive frame ends get an E8 at 11, 10, 5 and 1 bytes before
    // them; a size under 32768 marks no frame end.
    for (std::size_t end = 32768, k = 0; end <= size; end += 32768, ++k) {
        mark(end - 40, 0x100);
        mark(end - backs[k % 4], 0x200);
    }
    mark(size - 30, 0x100);
    mark(size - 9, 0x200);
    mark(size - 2, 0x300);
    // Displacements at the edges of what the translation takes, from the
    // folder's start (minus the position) to the translation size (the
    // folder's size).
    const std::uint32_t folderSize = static_cast<std::uint32_t>(size);
    // The marks start at 40000 and sit 8 apart, so each 5-byte mark has its own place; the 12
    // marks and the final Put32 need size above 40096.
    std::uint32_t at = 40000;
    // edge takes the values -1 (0u - 1 wraps to 0xFFFFFFFF), 0 and +1, so each bound is hit just
    // below, on and just above.
    for (std::uint32_t edge : {0u - 1, 0u, 1u}) {
        mark(at, edge - at), at += 8;
        mark(at, folderSize - at + edge), at += 8;
        mark(at, folderSize + edge), at += 8;
    }
    // These are the largest positive and the smallest negative 32-bit displacements.
    mark(at, 0x7FFFFFFF), at += 8;
    mark(at, 0x80000000), at += 8;
    // An E8 whose displacement (beyond the folder: it stays) holds an E8 that
    // would be a call to 0x10 if it were looked at.
    mark(at, 0x0010E800);
    Put32(data, at + 5, 0);
    return data;
}
