#include "MatchFinder.h"

#include <cstring>

#include "CommonPrefix.h"
#include "LzxFormat.h"

namespace {

// Positions are stored plus the window's size, so that the 0 of an empty
// slot is always farther away than any match may reach.
std::uint32_t Bias(std::uint32_t mask) { return mask + 1; }

}  // namespace

// One tree walk: the matches collected so far.
struct MatchFinder::Search {
    LzxMatch* out;  // null: only enter the position
    int count;
    std::uint32_t best;
};

MatchFinder::MatchFinder(int windowBits, std::uint32_t niceLength, int maxDepth)
    : mask_((1u << windowBits) - 1), maxDistance_(LzxMaxDistance(windowBits)), niceLength_(niceLength),
      maxDepth_(maxDepth)
{
    const int hashBits = windowBits - 1 < 16 ? 16 : windowBits - 1 > 20 ? 20 : windowBits - 1;
    hashShift_ = 32 - hashBits;
    head2_.assign(1u << 16, 0);
    head4_.assign(1u << hashBits, 0);
    tree_.assign(2 * std::size_t(mask_ + 1), 0);
}

// The latest position with the same two bytes, extended; enters node in
// the table. (A table of 3-byte hashes as well finds nothing the parse
// wants: measured.)
int MatchFinder::ShortMatch(const std::uint8_t* cur, std::uint32_t node, std::uint32_t limit, LzxMatch* out)
{
    std::uint32_t& head = head2_[cur[0] | std::uint32_t(cur[1]) << 8];
    const std::uint32_t distance = node - head;
    head = node;
    if (!out || distance > maxDistance_)
        return 0;
    const std::uint32_t len = CommonPrefixLength(cur, cur - distance, 0, limit);
    if (len < kLzxMinMatch)
        return 0;
    out[0] = {len, distance};
    return 1;
}

// Enters node at the root of its hash's tree, splitting the old tree into the
// new root's smaller and larger subtrees on the way down, and collects the
// longer matches met on the way. A node's pair holds its smaller subtree,
// then its larger.
void MatchFinder::WalkTree(const std::uint8_t* cur, std::uint32_t node, std::uint32_t limit, Search& search)
{
    std::uint32_t& head = head4_[Hash4(cur)];
    std::uint32_t candidate = head;
    head = node;
    std::uint32_t* smaller = &tree_[2 * (node & mask_)];
    std::uint32_t* larger = smaller + 1;
    std::uint32_t smallerLen = 0, largerLen = 0;  // bytes every node on each side shares with cur
    for (int depth = maxDepth_;; --depth) {
        const std::uint32_t distance = node - candidate;
        if (depth == 0 || distance > maxDistance_) {
            *smaller = *larger = 0;
            return;
        }
        std::uint32_t* pair = &tree_[2 * (candidate & mask_)];
        const std::uint8_t* match = cur - distance;
        std::uint32_t len = smallerLen < largerLen ? smallerLen : largerLen;
        if (match[len] == cur[len])
            len = CommonPrefixLength(cur, match, len + 1, limit);
        if (search.out && len > search.best) {
            search.out[search.count++] = {len, distance};
            search.best = len;
        }
        if (len == limit) {  // equal as far as the tree looks: the candidate's subtrees become the node's
            *smaller = pair[0];
            *larger = pair[1];
            return;
        }
        if (match[len] < cur[len]) {
            *smaller = candidate;
            smaller = pair + 1;
            candidate = *smaller;
            smallerLen = len;
        } else {
            *larger = candidate;
            larger = pair;
            candidate = *larger;
            largerLen = len;
        }
    }
}

// Starts the loads the next steps wait for: the tree root's node and bytes,
// and the next position's root.
void MatchFinder::Prefetch(const std::uint8_t* cur, std::uint32_t node, std::uint32_t avail) const
{
    if (avail < 4)
        return;
    const std::uint32_t root = head4_[Hash4(cur)];
    if (node - root <= maxDistance_) {
        __builtin_prefetch(&tree_[2 * (root & mask_)]);
        __builtin_prefetch(cur - (node - root));
    }
    if (avail >= 5)
        __builtin_prefetch(&head4_[Hash4(cur + 1)]);
}

int MatchFinder::Find(const std::uint8_t* cur, std::uint32_t pos, std::uint32_t avail, LzxMatch* out)
{
    const std::uint32_t node = pos + Bias(mask_);
    if (avail < 2)
        return 0;
    Prefetch(cur, node, avail);
    const std::uint32_t limit = avail < niceLength_ ? avail : niceLength_;
    Search search{out, ShortMatch(cur, node, limit, out), 1};
    if (search.count > 0)
        search.best = out[search.count - 1].length;
    if (avail >= 4)
        WalkTree(cur, node, limit, search);
    // A match that reached the nice length may go on up to the longest.
    const std::uint32_t longest = avail < kLzxMaxMatch ? avail : kLzxMaxMatch;
    if (search.count > 0 && search.best == limit && limit < longest) {
        LzxMatch& last = out[search.count - 1];
        last.length = CommonPrefixLength(cur, cur - last.distance, limit, longest);
    }
    return search.count;
}

void MatchFinder::Skip(const std::uint8_t* cur, std::uint32_t pos, std::uint32_t avail)
{
    const std::uint32_t node = pos + Bias(mask_);
    if (avail < 2)
        return;
    Prefetch(cur, node, avail);
    const std::uint32_t limit = avail < niceLength_ ? avail : niceLength_;
    ShortMatch(cur, node, limit, nullptr);
    Search search{nullptr, 0, 0};
    if (avail >= 4)
        WalkTree(cur, node, limit, search);
}
