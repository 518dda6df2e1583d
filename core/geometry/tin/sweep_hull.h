#pragma once
// The sweep-hull triangulation behind triangulate and triangulateInBlocks, and the passes over
// all points they share. For the triangulation's own files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/geometry/base/split_ranges.h"
#include "core/geometry/base/vec.h"

namespace kz::sweep_detail {

inline constexpr int32_t kNone = -1;

inline bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Points each thread takes at least in the passes over all points; smaller inputs run on the
// calling thread alone.
inline constexpr size_t kPointsPerThread = size_t{1} << 16;

inline size_t chunkCount(size_t count) { return std::max<size_t>(1, rangeCount(count, kPointsPerThread)); }

// Runs work(chunk, first, last) over `chunks` fixed pieces of 0..count side by side. The pieces
// are the same whichever threads run them, so the tallies one pass keeps per piece fit the next.
template <class Work> void forChunks(size_t count, size_t chunks, const Work& work) {
    splitRanges(chunks, 1, [&](size_t from, size_t to) {
        for (size_t c = from; c < to; ++c) work(c, count * c / chunks, count * (c + 1) / chunks);
    });
}

// Stable LSD radix sort of (key, index) pairs; equal keys keep their order. The result does not
// depend on `chunks`, the pieces the passes are cut into (1: on the calling thread alone).
struct KeyIndex {
    uint64_t key;
    int32_t index;
};
// Inputs of fewer items are sorted by comparison instead (the same order).
inline constexpr size_t kSmallSortItems = 4096;
void radixSort(std::vector<KeyIndex>& items, size_t chunks);

// The bit pattern of a double that orders like its value, negative values included.
inline uint64_t orderedBits(double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return (u >> 63) ? ~u : u | (uint64_t{1} << 63);
}

// One sweep over a point list. With `rank` (one distinct number per point, the same for a
// point in every sweep that meets it), co-circular points are decided as if each point were
// lifted off the paraboloid by an amount that falls with its rank: the triangles are then the
// one Delaunay triangulation of the points, whatever subset or order a sweep is given.
class Sweep {
public:
    // alone: every pass on the calling thread (a sweep that is itself one of several side by side).
    explicit Sweep(const std::vector<Vec2>& pts, const int32_t* rank = nullptr, bool alone = false)
        : p_(pts.data()), n_(static_cast<int32_t>(pts.size())), rank_(rank), alone_(alone) {}

    // The triangles, counter-clockwise, numbered as the points given. With keepLinks they are
    // left as the sweep keeps them: clockwise, numbered in sweep order (sweptPoints(), and
    // order() gives each one's number among the points given), and takeLinks() gives each
    // half-edge's twin (kNone on the hull): half-edge 3t + k runs from corner k of triangle t
    // to corner (k + 1) % 3. Without keepLinks, `neighbours` (when given) gets what
    // triangleNeighbours gives for the triangles handed back, read off the half-edges.
    std::vector<int32_t> run(bool keepLinks = false, std::vector<int32_t>* neighbours = nullptr);
    std::vector<int32_t> takeLinks() { return std::move(half_); }
    const std::vector<Vec2>& sweptPoints() const { return swept_; }
    const std::vector<int32_t>& order() const { return order_; }

private:
    int32_t hashKey(Vec2 q) const {
        const double dx = q.x - cx_, dy = q.y - cy_;
        const double s = std::fabs(dx) + std::fabs(dy);
        const double p = s > 0 ? dx / s : 0.0;
        double a = (dy > 0 ? 3.0 - p : 1.0 + p) / 4.0;
        if (!(a >= 0)) a = 0; // NaN from overflowing differences
        if (a > 1) a = 1;
        const int64_t k = static_cast<int64_t>(std::floor(a * hashSize_));
        return static_cast<int32_t>(k % hashSize_);
    }

    void link(int32_t a, int32_t b) {
        half_[a] = b;
        if (b != kNone) half_[b] = a;
    }

    int32_t addTriangle(int32_t i0, int32_t i1, int32_t i2, int32_t a, int32_t b, int32_t c) {
        const int32_t t = static_cast<int32_t>(tri_.size());
        tri_.push_back(i0);
        tri_.push_back(i1);
        tri_.push_back(i2);
        half_.push_back(kNone);
        half_.push_back(kNone);
        half_.push_back(kNone);
        link(t, a);
        link(t + 1, b);
        link(t + 2, c);
        return t;
    }

    // Whether point d lies inside the circle through a, b, c (sweep numbers), ties decided by rank.
    bool insideCircle(int32_t a, int32_t b, int32_t c, int32_t d) const;
    bool insideWhenTied(int32_t a, int32_t b, int32_t c, int32_t d) const;
    int32_t legalize(int32_t a);

    const Vec2* p_;
    int32_t n_;
    const int32_t* rank_;
    bool alone_;
    double cx_ = 0, cy_ = 0;
    int32_t hashSize_ = 1;
    int32_t hullStart_ = 0;
    std::vector<int32_t> tri_, half_;
    std::vector<int32_t> prev_, next_, corner_, hash_;
    std::vector<int32_t> stack_;
    std::vector<int32_t> order_; // sweep number -> number of the point given
    std::vector<Vec2> swept_;    // the points in sweep order
};

} // namespace kz::sweep_detail
