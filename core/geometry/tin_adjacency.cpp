#include "core/geometry/tin_adjacency.h"

#include <algorithm>

namespace kz {

// Edges are bucketed by their lower vertex (a counting sort, so buckets keep triangle
// order) and matched inside each bucket, a handful of entries: flat arrays of about
// 12 bytes per triangle corner instead of a hash table of every edge. The buckets are
// laid out in the order the triangles first use their vertices, so that neighbouring
// triangles fill neighbouring buckets whatever the vertex numbering.
std::vector<int32_t> triangleNeighbours(const std::vector<int32_t>& triangles, size_t vertexCount, bool* manifold) {
    bool plain = true;
    const size_t corners = triangles.size() / 3 * 3;
    std::vector<int32_t> across(corners, -1);
    auto valid = [&](size_t t) {
        for (int k = 0; k < 3; ++k) {
            const int32_t v = triangles[3 * t + k];
            if (v < 0 || static_cast<size_t>(v) >= vertexCount) return false;
        }
        return true;
    };
    std::vector<uint32_t> rank(vertexCount, ~0u);
    uint32_t ranked = 0;
    for (size_t t = 0; 3 * t < corners; ++t) {
        if (!valid(t)) continue;
        for (int k = 0; k < 3; ++k) {
            uint32_t& r = rank[static_cast<size_t>(triangles[3 * t + k])];
            if (r == ~0u) r = ranked++;
        }
    }
    std::vector<uint32_t> start(static_cast<size_t>(ranked) + 1, 0);
    for (size_t t = 0; 3 * t < corners; ++t) {
        if (!valid(t)) continue;
        for (int k = 0; k < 3; ++k) {
            const int32_t a = triangles[3 * t + k], b = triangles[3 * t + (k + 1) % 3];
            ++start[rank[static_cast<size_t>(std::min(a, b))] + 1];
        }
    }
    for (size_t v = 0; v < ranked; ++v) start[v + 1] += start[v];
    struct Entry {
        int32_t upper;   // the edge's higher vertex
        int32_t corner;  // 3t + k
    };
    std::vector<Entry> entries(start[ranked]);
    {
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (size_t t = 0; 3 * t < corners; ++t) {
            if (!valid(t)) continue;
            for (int k = 0; k < 3; ++k) {
                const int32_t a = triangles[3 * t + k], b = triangles[3 * t + (k + 1) % 3];
                entries[fill[rank[static_cast<size_t>(std::min(a, b))]]++] = {std::max(a, b), static_cast<int32_t>(3 * t + k)};
            }
        }
    }
    for (size_t v = 0; v < ranked; ++v) {
        const uint32_t end = start[v + 1];
        for (uint32_t i = start[v]; i < end; ++i) {
            if (across[entries[i].corner] != -1) continue;  // paired with an earlier entry
            // The first later entry with the same upper vertex is the pair; any further
            // ones see the first triangle.
            const int32_t first = entries[i].corner / 3;
            bool paired = false;
            for (uint32_t j = i + 1; j < end; ++j) {
                if (entries[j].upper != entries[i].upper) continue;
                if (!paired) {
                    across[entries[i].corner] = entries[j].corner / 3;
                    paired = true;
                    if (entries[j].corner / 3 == first) plain = false;
                } else {
                    plain = false;
                }
                across[entries[j].corner] = first;
            }
        }
    }
    if (manifold) *manifold = plain;
    return across;
}

} // namespace kz
