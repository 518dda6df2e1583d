#include <algorithm>
#include <cmath>

#include "core/geometry/surface_build_steps.h"
#include "core/geometry/tin_edge_table.h"

namespace kz {

namespace {

// Cell number of a scaled coordinate; NaN lands in cell 0 and the scale is kept small
// enough (see mergeDuplicates) that the conversion never leaves int64.
int64_t cellNumber(double scaled) {
    const double f = std::floor(scaled);
    if (!(f > -4.6e18)) return f != f ? 0 : static_cast<int64_t>(-4.6e18);
    if (f > 4.6e18) return static_cast<int64_t>(4.6e18);
    return static_cast<int64_t>(f);
}

// Cell key (cx * 73856093) XOR (cy * 19349663), wrapping 64-bit arithmetic.
uint64_t cellKey(uint64_t cx, uint64_t cy) { return (cx * 73856093ull) ^ (cy * 19349663ull); }

// Lists of kept vertices per cell key, in insertion order: key -> (head, tail) in a flat
// table, a next link per kept vertex, and a one-bit-per-slot filter that answers most
// lookups of empty cells without touching the table. The key kNoEdgeKey, which the table
// uses for empty slots, lives in a slot of its own.
class CellLists {
public:
    explicit CellLists(size_t expected) : table_(expected) {
        size_t bits = 64;
        while (bits < expected * 8) bits <<= 1;
        filter_.assign(bits / 64, 0);
        filterMask_ = bits - 1;
    }

    int32_t head(uint64_t key) const {
        const uint64_t h = mix(key) & filterMask_;
        if (!(filter_[h >> 6] >> (h & 63) & 1)) return -1;
        if (key == kNoEdgeKey) return specialHead_;
        const EdgeTable::Slot* s = table_.find(key);
        return s ? s->a : -1;
    }

    void append(uint64_t key, int32_t kept, std::vector<int32_t>& next) {
        const uint64_t h = mix(key) & filterMask_;
        filter_[h >> 6] |= uint64_t{1} << (h & 63);
        int32_t* headp;
        int32_t* tailp;
        if (key == kNoEdgeKey) {
            headp = &specialHead_;
            tailp = &specialTail_;
        } else {
            EdgeTable::Slot& s = table_.insert(key);
            headp = &s.a;
            tailp = &s.b;
        }
        if (*headp < 0) *headp = kept;
        else next[*tailp] = kept;
        *tailp = kept;
    }

private:
    static uint64_t mix(uint64_t k) {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdull;
        k ^= k >> 29;
        return k;
    }
    EdgeTable table_;
    std::vector<uint64_t> filter_;
    uint64_t filterMask_ = 0;
    int32_t specialHead_ = -1, specialTail_ = -1;
};

} // namespace

int32_t mergeDuplicates(std::vector<Vec3>& vertices, std::vector<VertexPair>& edges,
                        size_t firstBreakline, double tol, int32_t elevationMode) {
    if (!(tol > 0) || vertices.size() < 2) return 0;
    const size_t n = vertices.size();

    // Cells of side tol; for a tolerance so small that cell numbers would leave int64,
    // the cells grow just enough to keep them in range. Matching still compares with tol,
    // so only the search order among several matching points could differ there.
    double inv = 1 / tol;
    double maxAbs = 0;
    for (const Vec3& v : vertices) {
        if (std::isfinite(v.x)) maxAbs = std::max(maxAbs, std::fabs(v.x));
        if (std::isfinite(v.y)) maxAbs = std::max(maxAbs, std::fabs(v.y));
    }
    if (maxAbs > 0 && !(maxAbs * inv <= 4e18)) inv = 4e18 / maxAbs;
    if (!std::isfinite(inv)) inv = 4e18;

    std::vector<Vec3> kept;
    kept.reserve(n);
    std::vector<int32_t> counts;
    counts.reserve(n);
    std::vector<uint8_t> fromBreakline;
    fromBreakline.reserve(n);
    std::vector<int32_t> next;
    next.reserve(n);
    std::vector<int32_t> map(n);
    CellLists lists(n);
    int32_t merged = 0;

    for (size_t i = 0; i < n; ++i) {
        const Vec3 p = vertices[i];
        const uint64_t cx = static_cast<uint64_t>(cellNumber(p.x * inv));
        const uint64_t cy = static_cast<uint64_t>(cellNumber(p.y * inv));
        int32_t match = -1;
        for (uint64_t dx = 0; dx < 3 && match < 0; ++dx)
            for (uint64_t dy = 0; dy < 3 && match < 0; ++dy)
                for (int32_t k = lists.head(cellKey(cx + dx - 1, cy + dy - 1)); k >= 0; k = next[k])
                    if (std::fabs(kept[k].x - p.x) <= tol && std::fabs(kept[k].y - p.y) <= tol) {
                        match = k;
                        break;
                    }
        const bool breakVertex = i >= firstBreakline;
        if (match < 0) {
            const int32_t k = static_cast<int32_t>(kept.size());
            kept.push_back(p);
            counts.push_back(1);
            fromBreakline.push_back(breakVertex ? 1 : 0);
            next.push_back(-1);
            lists.append(cellKey(cx, cy), k, next);
            map[i] = k;
            continue;
        }
        map[i] = match;
        ++merged;
        Vec3& v = kept[match];
        switch (elevationMode) {
        case 2:
            v.z = std::max(v.z, p.z);
            break;
        case 3:
            v.z = std::min(v.z, p.z);
            break;
        case 1:
            v.z = (counts[match] * v.z + p.z) / (counts[match] + 1);
            break;
        default:
            if (breakVertex && !fromBreakline[match]) {
                v.z = p.z;
                fromBreakline[match] = 1;
            }
            break;
        }
        ++counts[match];
    }
    if (merged == 0) return 0;
    vertices.swap(kept);
    for (VertexPair& e : edges) {
        e.first = map[static_cast<size_t>(e.first)];
        e.second = map[static_cast<size_t>(e.second)];
    }
    return merged;
}

} // namespace kz
