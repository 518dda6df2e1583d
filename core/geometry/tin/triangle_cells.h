#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/geometry/base/default_init_allocator.h"

namespace kz {

// The triangles of every cell of a surface's grid index in one flat list: cell c holds
// items[start[c]] .. items[start[c + 1] - 1]. Two allocations for millions of cells, and a copy
// (an undo snapshot, say) is two block copies instead of one allocation per cell. A resize
// leaves the new entries unset: the index build writes every one of them side by side.
struct TriangleCells {
    std::vector<size_t, DefaultInitAllocator<size_t>> start; // cells + 1 entries; empty when there are no cells
    std::vector<int32_t, DefaultInitAllocator<int32_t>> items;

    size_t size() const { return start.empty() ? 0 : start.size() - 1; }
    std::span<const int32_t> operator[](size_t c) const {
        return {items.data() + start[c], items.data() + start[c + 1]};
    }
    void clear() {
        start.clear();
        items.clear();
    }
    bool operator==(const TriangleCells&) const = default;
};

} // namespace kz
