#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include "core/geometry/base/split_ranges.h"

#include "core/geometry/tin/surface_build_steps.h"
#include "core/geometry/tin/tin_edge_table.h"

namespace kz {

namespace {

// Vertices each thread takes at least in the passes over all of them.
constexpr size_t kVerticesPerThread = size_t{1} << 16;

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
// table and a next link per kept vertex. The key kNoEdgeKey, which the table uses for
// empty slots, lives in a slot of its own.
class CellLists {
public:
    explicit CellLists(size_t expected) : table_(expected) {}

    int32_t head(uint64_t key) const {
        if (key == kNoEdgeKey) return specialHead_;
        const EdgeTable::Slot* s = table_.find(key);
        return s ? s->a : -1;
    }

    void append(uint64_t key, int32_t kept, std::vector<int32_t>& next) {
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
    EdgeTable table_;
    int32_t specialHead_ = -1, specialTail_ = -1;
};

// A set of blocks of 4 x 4 cells as a filter: 16 bits per expected block, three bits of
// one 64-bit word per block, so a question costs one cache line and under 1% of the
// answers are false "yes".
class BlockBits {
public:
    explicit BlockBits(size_t expected) {
        size_t words = 1;
        while (words * 64 < expected * 16) words <<= 1;
        words_.assign(words, 0);
        mask_ = words - 1;
    }
    // Sets block (bx, by); true when it seemed set already.
    bool set(int64_t bx, int64_t by) {
        const uint64_t h = mix(bx, by);
        uint64_t& w = words_[h & mask_];
        const bool was = (w & bits(h)) == bits(h);
        w |= bits(h);
        return was;
    }
    // The same, safe beside other threads setting blocks at once.
    bool setShared(int64_t bx, int64_t by) {
        const uint64_t h = mix(bx, by);
        const uint64_t was = std::atomic_ref<uint64_t>(words_[h & mask_]).fetch_or(bits(h), std::memory_order_relaxed);
        return (was & bits(h)) == bits(h);
    }
    bool test(int64_t bx, int64_t by) const {
        const uint64_t h = mix(bx, by);
        return (words_[h & mask_] & bits(h)) == bits(h);
    }
    // Asks for the word of block (bx, by) ahead of its use: the points come in no spatial order,
    // so nearly every question is a cache miss.
    void prefetch(int64_t bx, int64_t by) const { __builtin_prefetch(&words_[mix(bx, by) & mask_]); }

private:
    static uint64_t mix(int64_t bx, int64_t by) {
        uint64_t k =
            static_cast<uint64_t>(bx) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(by) * 0xC2B2AE3D27D4EB4Full;
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdull;
        k ^= k >> 29;
        return k;
    }
    static uint64_t bits(uint64_t h) {
        return uint64_t{1} << (h >> 40 & 63) | uint64_t{1} << (h >> 46 & 63) | uint64_t{1} << (h >> 52 & 63);
    }
    std::vector<uint64_t> words_;
    uint64_t mask_ = 0;
};

// A point can match, or be matched by, only a point in the 3 x 3 cells around its own;
// those cells lie in the blocks (cell >> 2) from (c - 1) >> 2 to (c + 1) >> 2 on each axis.
template <class F> void forNearBlocks(int64_t cx, int64_t cy, F&& f) {
    for (int64_t bx = (cx - 1) >> 2; bx <= (cx + 1) >> 2; ++bx)
        for (int64_t by = (cy - 1) >> 2; by <= (cy + 1) >> 2; ++by) f(bx, by);
}

} // namespace

int32_t dropNonFinite(std::vector<Vec3>& vertices, std::vector<VertexPair>& edges, size_t& firstBreakline,
                      int32_t& edgesLost) {
    edgesLost = 0;
    auto finite = [](const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    std::atomic<bool> allFinite{true};
    splitRanges(vertices.size(), kVerticesPerThread, [&](size_t from, size_t to) {
        if (!std::all_of(vertices.begin() + static_cast<std::ptrdiff_t>(from),
                         vertices.begin() + static_cast<std::ptrdiff_t>(to), finite))
            allFinite.store(false, std::memory_order_relaxed);
    });
    if (allFinite.load()) return 0;
    std::vector<int32_t> map(vertices.size(), -1);
    size_t kept = 0, keptBefore = 0;
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (!finite(vertices[i])) continue;
        if (i < firstBreakline) ++keptBefore;
        map[i] = static_cast<int32_t>(kept);
        vertices[kept++] = vertices[i];
    }
    const int32_t dropped = static_cast<int32_t>(vertices.size() - kept);
    vertices.resize(kept);
    firstBreakline = keptBefore;
    size_t keptEdges = 0;
    for (const VertexPair& e : edges) {
        const int32_t a = map[static_cast<size_t>(e.first)], b = map[static_cast<size_t>(e.second)];
        if (a < 0 || b < 0) {
            ++edgesLost;
            continue;
        }
        edges[keptEdges++] = {a, b};
    }
    edges.resize(keptEdges);
    return dropped;
}

int32_t mergeDuplicates(std::vector<Vec3>& vertices, std::vector<VertexPair>& edges, size_t firstBreakline, double tol,
                        int32_t elevationMode) {
    if (!(tol > 0) || vertices.size() < 2) return 0;
    const size_t n = vertices.size();

    // Cells of side tol; for a tolerance so small that cell numbers would leave int64,
    // the cells grow just enough to keep them in range. Matching still compares with tol,
    // so only the search order among several matching points could differ there.
    double inv = 1 / tol;
    // The passes over all points run side by side in pieces; what one piece finds does not
    // depend on how many there are.
    const size_t chunks = std::max<size_t>(1, rangeCount(n, kVerticesPerThread));
    std::vector<double> chunkMax(chunks, 0.0);
    auto forChunks = [&](const auto& work) {
        splitRanges(chunks, 1, [&](size_t from, size_t to) {
            for (size_t c = from; c < to; ++c) work(c, n * c / chunks, n * (c + 1) / chunks);
        });
    };
    forChunks([&](size_t c, size_t first, size_t last) {
        double m = 0;
        for (size_t i = first; i < last; ++i) {
            const Vec3& v = vertices[i];
            if (std::isfinite(v.x)) m = std::max(m, std::fabs(v.x));
            if (std::isfinite(v.y)) m = std::max(m, std::fabs(v.y));
        }
        chunkMax[c] = m;
    });
    const double maxAbs = *std::max_element(chunkMax.begin(), chunkMax.end());
    if (maxAbs > 0 && !(maxAbs * inv <= 4e18)) inv = 4e18 / maxAbs;
    if (!std::isfinite(inv)) inv = 4e18;

    // A point's cell is worked out again where it is needed: a table of them for millions of
    // points costs more to fill, page in and give back than the few operations it saves.
    const auto cellX = [&](size_t i) { return cellNumber(vertices[i].x * inv); };
    const auto cellY = [&](size_t i) { return cellNumber(vertices[i].y * inv); };
    // Most points have no other point within the tolerance: they are kept and need not
    // enter the cell lists, which only ever serve to find matches. A point is alone when
    // no other point's block is near its cell: `occupied` holds every point's block,
    // `shared` the blocks entered twice. The filters only ever answer "yes" too often, so
    // filling them side by side (in any order) never calls a point alone that is not.
    const std::unique_ptr<uint8_t[]> alone(new uint8_t[n]);
    {
        BlockBits occupied(n), shared(n);
        constexpr size_t kAhead = 16;
        forChunks([&](size_t, size_t first, size_t last) {
            for (size_t i = first; i < last; ++i) {
                if (i + kAhead < last) occupied.prefetch(cellX(i + kAhead) >> 2, cellY(i + kAhead) >> 2);
                const int64_t bx = cellX(i) >> 2, by = cellY(i) >> 2;
                if (occupied.setShared(bx, by)) shared.setShared(bx, by);
            }
        });
        forChunks([&](size_t, size_t first, size_t last) {
            for (size_t i = first; i < last; ++i) {
                if (i + kAhead < last) {
                    const int64_t ax = cellX(i + kAhead), ay = cellY(i + kAhead);
                    shared.prefetch(ax >> 2, ay >> 2);
                    forNearBlocks(ax, ay, [&](int64_t bx, int64_t by) { occupied.prefetch(bx, by); });
                }
                const int64_t cx = cellX(i), cy = cellY(i);
                alone[i] = 1;
                if (shared.test(cx >> 2, cy >> 2)) {
                    alone[i] = 0;
                    continue;
                }
                forNearBlocks(cx, cy, [&](int64_t bx, int64_t by) {
                    if ((bx != cx >> 2 || by != cy >> 2) && occupied.test(bx, by)) alone[i] = 0;
                });
            }
        });
    }

    // The points that are not alone, in order (each piece lists its own after those of the
    // pieces before): only they go through the ordered search, and its tables are sized for
    // them, not for all points.
    std::vector<size_t> busyBefore(chunks + 1, 0);
    forChunks([&](size_t c, size_t first, size_t last) {
        size_t k = 0;
        for (size_t i = first; i < last; ++i) k += !alone[i];
        busyBefore[c + 1] = k;
    });
    for (size_t c = 0; c < chunks; ++c) busyBefore[c + 1] += busyBefore[c];
    const size_t busyCount = busyBefore[chunks];
    std::vector<int32_t> busy(busyCount);
    forChunks([&](size_t c, size_t first, size_t last) {
        size_t at = busyBefore[c];
        for (size_t i = first; i < last; ++i)
            if (!alone[i]) busy[at++] = static_cast<int32_t>(i);
    });

    // Each busy point matches the first kept one found near it, or is kept; points are named
    // by their place in busy here.
    std::vector<int32_t> matchOf(busyCount, -1), counts(busyCount, 1), next(busyCount, -1);
    std::vector<uint8_t> fromBreakline(busyCount, 0);
    std::vector<double> z(busyCount, 0); // the kept points' elevations as merging changes them
    CellLists lists(busyCount);
    BlockBits near(busyCount); // blocks near some kept busy point
    int32_t merged = 0;
    for (size_t j = 0; j < busyCount; ++j) {
        const size_t i = static_cast<size_t>(busy[j]);
        const Vec3 p = vertices[i];
        const int64_t icx = cellX(i), icy = cellY(i);
        const uint64_t cx = static_cast<uint64_t>(icx), cy = static_cast<uint64_t>(icy);
        int32_t match = -1;
        if (near.test(icx >> 2, icy >> 2))
            for (uint64_t dx = 0; dx < 3 && match < 0; ++dx)
                for (uint64_t dy = 0; dy < 3 && match < 0; ++dy)
                    for (int32_t k = lists.head(cellKey(cx + dx - 1, cy + dy - 1)); k >= 0; k = next[k]) {
                        const Vec3& q = vertices[static_cast<size_t>(busy[static_cast<size_t>(k)])];
                        if (std::fabs(q.x - p.x) <= tol && std::fabs(q.y - p.y) <= tol) {
                            match = k;
                            break;
                        }
                    }
        const bool breakVertex = i >= firstBreakline;
        if (match < 0) {
            fromBreakline[j] = breakVertex ? 1 : 0;
            z[j] = p.z;
            lists.append(cellKey(cx, cy), static_cast<int32_t>(j), next);
            forNearBlocks(icx, icy, [&](int64_t bx, int64_t by) { near.set(bx, by); });
            continue;
        }
        matchOf[j] = match;
        ++merged;
        const size_t m = static_cast<size_t>(match);
        double& v = z[m];
        switch (elevationMode) {
        case 2: v = std::max(v, p.z); break;
        case 3: v = std::min(v, p.z); break;
        case 1: v = (counts[m] * v + p.z) / (counts[m] + 1); break;
        default:
            if (breakVertex && !fromBreakline[m]) {
                v = p.z;
                fromBreakline[m] = 1;
            }
            break;
        }
        ++counts[m];
    }
    if (merged == 0) return 0;

    // Kept points keep their order: each piece numbers its own after those of the pieces before.
    // A piece's busy points are busy[busyBefore[c] .. busyBefore[c + 1]), met in the same order.
    std::vector<size_t> keptBefore(chunks + 1, 0);
    forChunks([&](size_t c, size_t first, size_t last) {
        size_t gone = 0;
        for (size_t j = busyBefore[c]; j < busyBefore[c + 1]; ++j) gone += matchOf[j] >= 0;
        keptBefore[c + 1] = last - first - gone;
    });
    for (size_t c = 0; c < chunks; ++c) keptBefore[c + 1] += keptBefore[c];
    std::vector<Vec3> kept(keptBefore[chunks]);
    std::vector<int32_t> map(n);
    forChunks([&](size_t c, size_t first, size_t last) {
        size_t at = keptBefore[c], j = busyBefore[c];
        const size_t busyEnd = busyBefore[c + 1];
        for (size_t i = first; i < last; ++i) {
            if (j < busyEnd && static_cast<size_t>(busy[j]) == i) {
                if (matchOf[j++] >= 0) continue;
                kept[at] = vertices[i];
                kept[at].z = z[j - 1];
            } else {
                kept[at] = vertices[i];
            }
            map[i] = static_cast<int32_t>(at++);
        }
    });
    forChunks([&](size_t c, size_t, size_t) {
        for (size_t j = busyBefore[c]; j < busyBefore[c + 1]; ++j)
            if (matchOf[j] >= 0)
                map[static_cast<size_t>(busy[j])] = map[static_cast<size_t>(busy[static_cast<size_t>(matchOf[j])])];
    });
    vertices.swap(kept);
    for (VertexPair& e : edges) {
        e.first = map[static_cast<size_t>(e.first)];
        e.second = map[static_cast<size_t>(e.second)];
    }
    return merged;
}

} // namespace kz
