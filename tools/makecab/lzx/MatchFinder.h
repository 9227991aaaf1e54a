// Finds earlier occurrences of the bytes at each position of the folder: a
// binary tree of the window's positions ordered by the bytes that follow
// them (one tree per 4-byte hash), plus the latest position of each 2-byte
// value for the short matches. Every position is
// given to Find or Skip once, in order, starting at 0.
#pragma once
#include <cstdint>
#include <vector>

struct LzxMatch {
    std::uint32_t length;
    std::uint32_t distance;
};

class MatchFinder {
public:
    // niceLength: a match this long ends the search (and is then extended up
    // to 257 directly). maxDepth: tree nodes visited per position at most.
    MatchFinder(int windowBits, std::uint32_t niceLength, int maxDepth);

    // The matches of the bytes at cur, folder position pos: at most one per
    // length, lengths rising, each the nearest found of its length; a
    // distance is at most the window's greatest and never reaches before the
    // folder. avail is the number of bytes readable from cur on; the window's
    // bytes before cur are readable too. Returns the number written to out
    // (room for kMaxMatchesPerPosition).
    int Find(const std::uint8_t* cur, std::uint32_t pos, std::uint32_t avail, LzxMatch* out);
    // Enters pos without collecting its matches.
    void Skip(const std::uint8_t* cur, std::uint32_t pos, std::uint32_t avail);

    static constexpr int kMaxMatchesPerPosition = 260;

private:
    struct Search;
    std::uint32_t Hash4(const std::uint8_t* cur) const
    {
        std::uint32_t v;
        __builtin_memcpy(&v, cur, 4);
        return (v * 0x9E3779B1u) >> hashShift_;
    }
    void Prefetch(const std::uint8_t* cur, std::uint32_t node, std::uint32_t avail) const;
    int ShortMatch(const std::uint8_t* cur, std::uint32_t node, std::uint32_t limit, LzxMatch* out);
    void WalkTree(const std::uint8_t* cur, std::uint32_t node, std::uint32_t limit, Search& search);

    std::uint32_t mask_;         // of the cyclic tree buffer, one node pair per window position
    std::uint32_t maxDistance_;
    std::uint32_t niceLength_;
    int maxDepth_;
    int hashShift_;
    std::vector<std::uint32_t> head2_, head4_;  // biased positions; 0 is none
    std::vector<std::uint32_t> tree_;                  // per node: smaller, larger subtree
};
