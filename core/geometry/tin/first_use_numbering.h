#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/geometry/base/split_ranges.h"

namespace kz {

// Vertices numbered in the order of their first use along a list of positions (the
// corners of a triangle list, say): neighbouring triangles then get neighbouring numbers
// whatever the caller's numbering, which keeps their data close together in memory.
struct FirstUseNumbering {
    std::vector<int32_t> number; // per vertex: its number, -1 when no position uses it
    std::vector<int32_t> vertex; // per number: the vertex
};

// vertexAt(q) gives the vertex at position q (0 .. positions - 1), or -1 for none. The
// first use of each vertex, the least position naming it, is found side by side with an
// atomic minimum; the positions that are first uses, counted per block in order, give the
// numbers. They are those one pass in order gives, whatever the thread count.
template <class VertexAt>
FirstUseNumbering numberByFirstUse(size_t positions, size_t vertexCount, const VertexAt& vertexAt, size_t perThread) {
    FirstUseNumbering out;
    out.number.assign(vertexCount, -1);
    constexpr uint32_t kUnused = UINT32_MAX;
    // On one thread a single pass in order is the cheapest: each position looks its vertex up
    // once, where the passes side by side look it up three times.
    if (positions >= kUnused || rangeCount(positions, perThread) <= 1) {
        out.vertex.reserve(std::min(positions, vertexCount));
        for (size_t q = 0; q < positions; ++q) {
            if (q + 24 < positions) {
                const int32_t ahead = vertexAt(q + 24);
                if (ahead >= 0) __builtin_prefetch(&out.number[static_cast<size_t>(ahead)]);
            }
            const int32_t v = vertexAt(q);
            if (v < 0 || out.number[static_cast<size_t>(v)] >= 0) continue;
            out.number[static_cast<size_t>(v)] = static_cast<int32_t>(out.vertex.size());
            out.vertex.push_back(v);
        }
        return out;
    }
    std::vector<uint32_t> first(vertexCount, kUnused);
    splitRanges(positions, perThread, [&](size_t from, size_t to) {
        for (size_t q = from; q < to; ++q) {
            // The vertices may be numbered in any order: asking for their slots some
            // positions ahead hides most of the memory latency.
            if (q + 24 < to) {
                const int32_t ahead = vertexAt(q + 24);
                if (ahead >= 0) __builtin_prefetch(&first[static_cast<size_t>(ahead)]);
            }
            const int32_t v = vertexAt(q);
            if (v < 0) continue;
            std::atomic_ref<uint32_t> slot(first[static_cast<size_t>(v)]);
            uint32_t seen = slot.load(std::memory_order_relaxed);
            const uint32_t at = static_cast<uint32_t>(q);
            while (at < seen && !slot.compare_exchange_weak(seen, at, std::memory_order_relaxed)) {}
        }
    });
    auto isFirst = [&](size_t q, int32_t& v) {
        v = vertexAt(q);
        return v >= 0 && first[static_cast<size_t>(v)] == q;
    };
    constexpr size_t kBlock = size_t(1) << 14;
    const size_t blocks = (positions + kBlock - 1) / kBlock;
    const size_t blocksPerThread = std::max<size_t>(1, perThread / kBlock);
    std::vector<int32_t> base(blocks + 1, 0);
    splitRanges(blocks, blocksPerThread, [&](size_t from, size_t to) {
        for (size_t blk = from; blk < to; ++blk) {
            int32_t firsts = 0, v;
            for (size_t q = blk * kBlock, end = std::min(positions, q + kBlock); q < end; ++q) firsts += isFirst(q, v);
            base[blk + 1] = firsts;
        }
    });
    for (size_t blk = 0; blk < blocks; ++blk) base[blk + 1] += base[blk];
    out.vertex.resize(static_cast<size_t>(base[blocks]));
    splitRanges(blocks, blocksPerThread, [&](size_t from, size_t to) {
        for (size_t blk = from; blk < to; ++blk) {
            int32_t next = base[blk], v;
            for (size_t q = blk * kBlock, end = std::min(positions, q + kBlock); q < end; ++q) {
                if (!isFirst(q, v)) continue;
                out.number[static_cast<size_t>(v)] = next;
                out.vertex[static_cast<size_t>(next)] = v;
                ++next;
            }
        }
    });
    return out;
}

} // namespace kz
