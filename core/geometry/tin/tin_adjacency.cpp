#include "core/geometry/tin/tin_adjacency.h"

#include <algorithm>
#include <atomic>

#include "core/geometry/tin/first_use_numbering.h"
#include "core/geometry/base/split_ranges.h"

namespace kz {

namespace {

// Passes over the triangles run side by side in ranges of at least this many.
constexpr size_t kTrianglesPerThread = size_t(1) << 17;

} // namespace

// Edges are bucketed by their lower vertex (a counting sort) and matched inside each
// bucket, a handful of entries: flat arrays of about 12 bytes per triangle corner instead
// of a hash table of every edge. The buckets are laid out in the order the triangles first
// use their vertices, so that neighbouring triangles fill neighbouring buckets whatever
// the vertex numbering. The passes run side by side; a bucket filled out of order is put
// back in triangle order before matching, so the result does not depend on the threads.
std::vector<int32_t> triangleNeighbours(const std::vector<int32_t>& triangles, size_t vertexCount, bool* manifold) {
    const size_t count = triangles.size() / 3, corners = count * 3;
    std::vector<int32_t> across(corners, -1);
    // A triangle naming a missing vertex takes no part.
    std::vector<uint8_t> valid(count);
    splitRanges(count, kTrianglesPerThread, [&](size_t from, size_t to) {
        for (size_t t = from; t < to; ++t) {
            bool ok = true;
            for (int k = 0; k < 3; ++k) {
                const int32_t v = triangles[3 * t + k];
                ok = ok && v >= 0 && static_cast<size_t>(v) < vertexCount;
            }
            valid[t] = ok;
        }
    });
    // Buckets are numbered for locality only: what a corner gets depends on its bucket's
    // entries, not on the bucket's number. So each piece of the triangles claims the vertices
    // it meets first (racing with the other pieces for the ones they share) and numbers them
    // in its own span; the numbers differ from run to run, the result does not.
    const size_t pieces = std::max<size_t>(1, rangeCount(count, kTrianglesPerThread));
    int shift = 0;
    while ((size_t{1} << shift) < pieces) ++shift;
    const int localBits = 31 - shift;
    // A piece meets at most 3 * its triangles vertices.
    const bool claimed = shift > 0 && 3 * (count / pieces + 1) < (size_t{1} << localBits);
    std::vector<int32_t> claim; // per vertex: piece << localBits | number within the piece
    std::vector<uint32_t> pieceBase(pieces + 1, 0);
    FirstUseNumbering rank;
    if (claimed) {
        claim.assign(vertexCount, -1);
        splitRanges(pieces, 1, [&](size_t from, size_t to) {
            for (size_t c = from; c < to; ++c) {
                int32_t next = static_cast<int32_t>(c << localBits);
                for (size_t q = 3 * (count * c / pieces), end = 3 * (count * (c + 1) / pieces); q < end; ++q) {
                    if (q + 24 < end && valid[(q + 24) / 3])
                        __builtin_prefetch(&claim[static_cast<size_t>(triangles[q + 24])]);
                    if (!valid[q / 3]) continue;
                    std::atomic_ref<int32_t> slot(claim[static_cast<size_t>(triangles[q])]);
                    int32_t seen = slot.load(std::memory_order_relaxed);
                    if (seen == -1 && slot.compare_exchange_strong(seen, next, std::memory_order_relaxed)) ++next;
                }
                pieceBase[c + 1] = static_cast<uint32_t>(next - static_cast<int32_t>(c << localBits));
            }
        });
        for (size_t c = 0; c < pieces; ++c) pieceBase[c + 1] += pieceBase[c];
    } else {
        rank = numberByFirstUse(
            corners, vertexCount, [&](size_t q) { return valid[q / 3] ? triangles[q] : -1; }, 3 * kTrianglesPerThread);
    }
    const size_t ranked = claimed ? pieceBase[pieces] : rank.vertex.size();
    const uint32_t localMask = (uint32_t{1} << localBits) - 1;
    auto bucketOf = [&](int32_t v) {
        if (!claimed) return static_cast<uint32_t>(rank.number[static_cast<size_t>(v)]);
        const uint32_t code = static_cast<uint32_t>(claim[static_cast<size_t>(v)]);
        return pieceBase[code >> localBits] + (code & localMask);
    };

    // Each corner's bucket, looked up once.
    std::vector<uint32_t> bucket(corners);
    std::vector<uint32_t> start(ranked + 1, 0);
    // The counters below are shared, and each update waits for its line: when the triangles'
    // order scatters them, the lines are asked for some triangles ahead (their vertices' numbers
    // further ahead still), so that the misses overlap.
    auto numberOf = [&](int32_t v) -> const int32_t* {
        return claimed ? &claim[static_cast<size_t>(v)] : &rank.number[static_cast<size_t>(v)];
    };
    splitRanges(count, kTrianglesPerThread, [&](size_t from, size_t to) {
        for (size_t t = from; t < to; ++t) {
            if (t + 16 < to && valid[t + 16])
                for (int k = 0; k < 3; ++k) __builtin_prefetch(numberOf(triangles[3 * (t + 16) + k]));
            if (t + 8 < to && valid[t + 8])
                for (int k = 0; k < 3; ++k) {
                    const int32_t a = triangles[3 * (t + 8) + k], b = triangles[3 * (t + 8) + (k + 1) % 3];
                    __builtin_prefetch(&start[bucketOf(std::min(a, b)) + 1], 1);
                }
            if (!valid[t]) continue;
            for (int k = 0; k < 3; ++k) {
                const int32_t a = triangles[3 * t + k], b = triangles[3 * t + (k + 1) % 3];
                const uint32_t b0 = bucketOf(std::min(a, b));
                bucket[3 * t + k] = b0;
                std::atomic_ref<uint32_t>(start[b0 + 1]).fetch_add(1, std::memory_order_relaxed);
            }
        }
    });
    for (size_t v = 0; v < ranked; ++v) start[v + 1] += start[v];
    struct Entry {
        int32_t upper;  // the edge's higher vertex
        int32_t corner; // 3t + k
    };
    std::vector<Entry> entries(start[ranked]);
    {
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        splitRanges(count, kTrianglesPerThread, [&](size_t from, size_t to) {
            for (size_t t = from; t < to; ++t) {
                if (t + 16 < to)
                    for (int k = 0; k < 3; ++k) __builtin_prefetch(&fill[bucket[3 * (t + 16) + k]], 1);
                if (t + 8 < to)
                    for (int k = 0; k < 3; ++k) {
                        const uint32_t next =
                            std::atomic_ref<uint32_t>(fill[bucket[3 * (t + 8) + k]]).load(std::memory_order_relaxed);
                        if (next < entries.size()) __builtin_prefetch(&entries[next], 1);
                    }
                if (!valid[t]) continue;
                for (int k = 0; k < 3; ++k) {
                    const int32_t a = triangles[3 * t + k], b = triangles[3 * t + (k + 1) % 3];
                    const uint32_t at =
                        std::atomic_ref<uint32_t>(fill[bucket[3 * t + k]]).fetch_add(1, std::memory_order_relaxed);
                    entries[at] = {std::max(a, b), static_cast<int32_t>(3 * t + k)};
                }
            }
        });
    }

    std::atomic<bool> plain{true};
    splitRanges(ranked, kTrianglesPerThread, [&](size_t from, size_t to) {
        bool rangePlain = true;
        for (size_t v = from; v < to; ++v) {
            // The links a few buckets ahead, scattered the same way.
            if (v + 8 < to)
                for (uint32_t i = start[v + 8]; i < start[v + 9]; ++i)
                    __builtin_prefetch(&across[static_cast<size_t>(entries[i].corner)], 1);
            const uint32_t end = start[v + 1];
            // Triangle order within the bucket (a few entries: insertion sort).
            for (uint32_t i = start[v] + 1; i < end; ++i) {
                const Entry e = entries[i];
                uint32_t j = i;
                for (; j > start[v] && entries[j - 1].corner > e.corner; --j) entries[j] = entries[j - 1];
                entries[j] = e;
            }
            for (uint32_t i = start[v]; i < end; ++i) {
                if (across[entries[i].corner] != -1) continue; // paired with an earlier entry
                // The first later entry with the same upper vertex is the pair; any further
                // ones see the first triangle.
                const int32_t first = entries[i].corner / 3;
                bool paired = false;
                for (uint32_t j = i + 1; j < end; ++j) {
                    if (entries[j].upper != entries[i].upper) continue;
                    if (!paired) {
                        across[entries[i].corner] = entries[j].corner / 3;
                        paired = true;
                        if (entries[j].corner / 3 == first) rangePlain = false;
                    } else {
                        rangePlain = false;
                    }
                    across[entries[j].corner] = first;
                }
            }
        }
        if (!rangePlain) plain.store(false, std::memory_order_relaxed);
    });
    if (manifold) *manifold = plain.load();
    return across;
}

// A flip keeps the area its two triangles cover, so the changed triangles cover what they covered
// before: each of their edges lies in another changed triangle, on the mesh's border, or in an
// unchanged triangle that was beside a changed one already. So the changed triangles and those
// beside them, matched among themselves, answer every neighbour that moved.
bool updateNeighbours(const std::vector<int32_t>& triangles, const std::vector<int32_t>& changed,
                      std::vector<int32_t>& neighbour) {
    if (changed.empty()) return true;
    const size_t count = triangles.size() / 3;
    if (neighbour.size() != 3 * count) return false;
    for (int32_t t : changed)
        if (t < 0 || static_cast<size_t>(t) >= count) return false;
    enum : uint8_t { kKept, kChanged, kBeside };
    std::vector<uint8_t> mark(count, kKept);
    splitRanges(changed.size(), kTrianglesPerThread, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) mark[static_cast<size_t>(changed[i])] = kChanged;
    });
    splitRanges(changed.size(), kTrianglesPerThread, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            for (int k = 0; k < 3; ++k) {
                const int32_t n = neighbour[3 * static_cast<size_t>(changed[i]) + k];
                if (n < 0) continue;
                std::atomic_ref<uint8_t> m(mark[static_cast<size_t>(n)]);
                if (m.load(std::memory_order_relaxed) != kChanged) m.store(kBeside, std::memory_order_relaxed);
            }
    });
    std::vector<int32_t> part; // the triangles matched again, ascending
    for (size_t t = 0; t < count; ++t)
        if (mark[t] != kKept) part.push_back(static_cast<int32_t>(t));
    std::vector<int32_t> corners(3 * part.size());
    splitRanges(part.size(), kTrianglesPerThread, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            std::copy_n(&triangles[3 * static_cast<size_t>(part[i])], 3, &corners[3 * i]);
    });
    int32_t vertexCount = 0;
    for (int32_t v : corners) vertexCount = std::max(vertexCount, v + 1);
    bool manifold = true;
    const std::vector<int32_t> local = triangleNeighbours(corners, static_cast<size_t>(vertexCount), &manifold);
    if (!manifold) return false;
    splitRanges(part.size(), kTrianglesPerThread, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const size_t t = static_cast<size_t>(part[i]);
            for (int k = 0; k < 3; ++k) {
                const int32_t l = local[3 * i + k];
                int32_t& n = neighbour[3 * t + k];
                // A triangle beside keeps the neighbours it has outside the changed ones.
                if (mark[t] == kChanged || (n >= 0 && mark[static_cast<size_t>(n)] == kChanged))
                    n = l < 0 ? -1 : part[static_cast<size_t>(l)];
            }
        }
    });
    return true;
}

} // namespace kz
