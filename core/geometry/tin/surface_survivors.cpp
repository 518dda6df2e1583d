#include <algorithm>
#include <cstring>

#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/surface_build_steps.h"

namespace kz {

namespace {

// The passes run side by side in pieces of at least this many triangles.
constexpr size_t kTrianglesPerPiece = size_t(1) << 17;

} // namespace

// Three passes over fixed pieces of the triangles: each piece counts its survivors, then
// numbers them from its offset and packs them (with their renumbered neighbours) to the front
// of its own span, which only it reads; last the packed spans are moved down in order.
// The numbering and the packed lists are those of one pass in triangle order.
void keepSurvivors(std::vector<int32_t>& triangles, std::vector<int32_t>& neighbour,
                   const std::vector<uint8_t>& removed) {
    const size_t count = triangles.size() / 3;
    const size_t pieces = std::max<size_t>(1, rangeCount(count, kTrianglesPerPiece));
    auto pieceStart = [&](size_t c) { return count * c / pieces; };
    std::vector<size_t> keptBefore(pieces + 1, 0);
    splitRanges(pieces, 1, [&](size_t from, size_t to) {
        for (size_t c = from; c < to; ++c) {
            size_t n = 0;
            for (size_t t = pieceStart(c), end = pieceStart(c + 1); t < end; ++t) n += removed[t] == 0;
            keptBefore[c + 1] = n;
        }
    });
    for (size_t c = 0; c < pieces; ++c) keptBefore[c + 1] += keptBefore[c];
    const size_t kept = keptBefore[pieces];

    std::vector<int32_t> renumber(count);
    splitRanges(pieces, 1, [&](size_t from, size_t to) {
        for (size_t c = from; c < to; ++c) {
            int32_t next = static_cast<int32_t>(keptBefore[c]);
            for (size_t t = pieceStart(c), end = pieceStart(c + 1); t < end; ++t)
                renumber[t] = removed[t] ? -1 : next++;
        }
    });
    // A removed neighbour becomes none (exact while no edge has more than two triangles).
    splitRanges(pieces, 1, [&](size_t from, size_t to) {
        for (size_t c = from; c < to; ++c) {
            size_t at = pieceStart(c);
            for (size_t t = pieceStart(c), end = pieceStart(c + 1); t < end; ++t) {
                if (removed[t]) continue;
                for (int k = 0; k < 3; ++k) {
                    triangles[3 * at + k] = triangles[3 * t + k];
                    const int32_t n = neighbour[3 * t + k];
                    neighbour[3 * at + k] = n < 0 ? -1 : renumber[static_cast<size_t>(n)];
                }
                ++at;
            }
        }
    });
    // Each packed span moves down to its place; the spans before it are already there, and
    // it moves no higher than it was, so in order nothing unread is overwritten.
    for (size_t c = 1; c < pieces; ++c) {
        const size_t n = keptBefore[c + 1] - keptBefore[c];
        if (n == 0 || keptBefore[c] == pieceStart(c)) continue;
        std::memmove(&triangles[3 * keptBefore[c]], &triangles[3 * pieceStart(c)], 3 * n * sizeof(int32_t));
        std::memmove(&neighbour[3 * keptBefore[c]], &neighbour[3 * pieceStart(c)], 3 * n * sizeof(int32_t));
    }
    triangles.resize(3 * kept);
    neighbour.resize(3 * kept);
}

} // namespace kz
