#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "core/geometry/base/robust_predicates.h"
#include "core/geometry/tin/delaunay.h"
#include "core/geometry/tin/tin_adjacency.h"
#include "core/geometry/tin/first_use_numbering.h"
#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/tin_edge_table.h"
#include "core/geometry/tin/tin_triangle_grid.h"
#include "core/geometry/tin/zone_order.h"

namespace kz {
namespace {

using Edge = std::pair<int32_t, int32_t>;

// Up to this many candidates an edge's pair of triangles is found by scanning them.
constexpr size_t kScanCandidates = 48;
// Up to this many crossing edges of one edge are told apart by searching a list.
constexpr size_t kListedKeys = 32;
// Fewer edges than this are made in order, never side by side.
constexpr size_t kSideBySideEdges = 64;

// Working copy of the mesh, renumbered for locality. Triangles are stored in the order of
// the index cells they start in and vertices in order of first use by them, so that the
// few dozen triangles one breakline edge touches lie close together in memory whatever
// the caller's numbering. Only equality of vertex numbers matters to the method, and the
// order of triangles enters only through `order` (the caller's index), which candidates
// are sorted by; the result is written back in the caller's numbering.
//
// The edge map of the method (edge key -> the one or two triangles having the edge) is
// only ever read for edges of the candidate triangles of the edge being made: every edge
// that crosses ab lies in two triangles that meet ab, and flips only exchange vertices
// between candidates. So it is built per edge from the candidates, in triangle order, in
// a table that stays in cache; what persists between edges is the triangle list and the
// spatial index of the triangles' boxes, kept current across every flip. (For a mesh with
// an edge in more than two triangles the first two are taken, as a whole map would.)
class Enforcer {
public:
    Enforcer(const std::vector<Vec2>& pts, std::vector<int32_t>& tris, const std::vector<Edge>& edges);
    // Works on the caller's triangles and their neighbours in place (see InPlace below).
    Enforcer(const std::vector<Vec2>& pts, std::vector<int32_t>& tris, std::vector<int32_t>& neighbour,
             const std::vector<Edge>& edges);
    // In place: whether every edge's ends are vertices of the mesh (the walk starts from them).
    bool walkable() const { return walkable_; }
    // In place: whether a walk met a mesh it cannot follow; the work must then be undone.
    bool lost() const { return lost_.load(std::memory_order_relaxed); }
    // In place: puts back every triangle and neighbour the work changed.
    void undo();

    int32_t run(std::vector<Edge>& list);
    // How the edges of list may be made side by side on `threads` threads; false when they
    // had better be made one by one.
    struct Plan;
    bool plan(const std::vector<Edge>& list, unsigned threads, Plan& out) const;
    // Makes the edges of list as run would, side by side; false when it had to give up, which
    // leaves the mesh part made: the work must then start again from the caller's mesh.
    bool runSideBySide(const std::vector<Edge>& list, const Plan& plan, int32_t& failed);
    // Writes the working triangles back into the caller's; changed, when given, gets the caller
    // indices of those whose corners differ, ascending.
    void writeBack(std::vector<int32_t>* changed) const;

    // Internal number of caller vertex v, or `invalid` when v is no vertex.
    int32_t vertexIn(int32_t v, int32_t invalid) const {
        if (nb_) return v >= 0 && static_cast<size_t>(v) < pCount_ ? v : invalid;
        return v >= 0 && static_cast<size_t>(v) < inner_.size() ? inner_[v] : invalid;
    }

private:
    // Work space of one thread.
    struct Scratch {
        EdgeTable map;
        EdgeSet queued;
        std::vector<uint64_t> queuedKeys;
        std::vector<uint64_t> keyed; // (caller index, internal index) of the candidates
        std::vector<int32_t> candidates;
        std::vector<int32_t> local; // the candidates' corners, side by side
        std::vector<uint64_t> bits; // the candidates' corner bits, kept with local
        std::vector<int32_t> moved; // candidates flipped while making the edge (positions)
        std::vector<uint8_t> isMoved;
        std::vector<Edge> queue;
        std::vector<Edge> pieces; // an edge and the pieces it splits into, next last
        // In place: the triangles across the flipped ones' outer edges, and the rows as they
        // were before this run first changed them.
        struct Outside {
            int32_t across, owner; // the triangle beyond (or -1), the flipped one that had the edge
        };
        std::vector<Outside> outside;
        EdgeTable edges;
        struct Back {
            int32_t across, owner, now; // the triangle beyond, the one it named, the one now
            int entry = -1;
        };
        std::vector<Back> back;
        struct Row {
            int32_t t, corners[3], across[3];
            bool whole; // corners and neighbours, or the neighbours alone
        };
        std::vector<Row> undo;
        std::vector<int32_t> ranked; // vertices on the edge already ranked
    };
    // What a step made side by side with others may touch: boxes within xmin .. xmax, and
    // triangles that stay on levels up to `level` of the index.
    struct Reach {
        double xmin, xmax;
        int32_t level;
    };
    enum class Step { kMade, kNotMade, kBeyondReach };
    enum class Walk { kExists, kFound, kBeyondReach, kLost };

    void renumber(const std::vector<int32_t>& tris, size_t vertexCount);
    // Caller index of internal triangle t.
    int32_t callerOf(int32_t t) const { return nb_ ? t : order_[static_cast<size_t>(t)]; }
    Box box(int32_t t) const {
        const int32_t* c = &tri_[3 * static_cast<size_t>(t)];
        Box b;
        b.add(p_[c[0]]);
        b.add(p_[c[1]]);
        b.add(p_[c[2]]);
        return b;
    }
    // Candidate (by position) of the pair in which the edge runs from `from` to `to`, and
    // its third vertex.
    static bool directed(const Scratch& w, const EdgeTable::Slot& s, int32_t from, int32_t to, int32_t& t,
                         int32_t& third) {
        for (int32_t cand : {s.a, s.b}) {
            if (cand < 0) continue;
            const int32_t* c = &w.local[3 * static_cast<size_t>(cand)];
            for (int k = 0; k < 3; ++k)
                if (c[k] == from && c[(k + 1) % 3] == to) {
                    t = cand;
                    third = c[(k + 2) % 3];
                    return true;
                }
        }
        return false;
    }
    // One of 64 bits per vertex; a triangle's bits are those of its corners.
    static uint64_t vertexBit(int32_t v) { return uint64_t{1} << (static_cast<uint32_t>(v) & 63); }
    static uint64_t cornerBits(const int32_t* c) { return vertexBit(c[0]) | vertexBit(c[1]) | vertexBit(c[2]); }
    static void rename(EdgeTable::Slot* s, int32_t from, int32_t to) {
        if (!s) return;
        if (s->a == from) s->a = to;
        else if (s->b == from) s->b = to;
    }
    void gatherCandidates(Scratch& w, const Box& q) const;
    // In place: the candidates that matter, found by walking the mesh from a to b.
    Walk walkCandidates(Scratch& w, int32_t a, int32_t b, const Reach* reach);
    template <class F> Walk aroundVertex(int32_t v, int32_t start, const Reach* reach, F&& each);
    bool within(int32_t t, const Reach* reach) const {
        if (!reach) return true;
        const int32_t* c = &tri_[3 * static_cast<size_t>(t)];
        for (int k = 0; k < 3; ++k) {
            const double x = p_[c[k]].x;
            if (!(x >= reach->xmin && x <= reach->xmax)) return false;
        }
        return true;
    }
    // In place: the vertex lying on ab that the candidates in caller order would meet first, or
    // -1; kBeyondReach when telling needs triangles beyond reach.
    Step splitVertex(Scratch& w, int32_t a, int32_t b, const Box& q, const Reach* reach, int32_t& found);
    void commitInPlace(Scratch& w);
    void keepRow(Scratch& w, int32_t t);
    void keepAcross(Scratch& w, int32_t t);
    // In place: a triangle at every vertex the edges name (walkable_ false when one has none).
    void findVertices(const std::vector<Edge>& edges);
    // The first two candidates (by position) having the edge {p, q}; false when none has it.
    static bool scanPair(const Scratch& w, int32_t p, int32_t q, EdgeTable::Slot& pair) {
        pair.a = pair.b = -1;
        const int32_t n = static_cast<int32_t>(w.candidates.size());
        const uint64_t need = vertexBit(p) | vertexBit(q);
        for (int32_t i = 0; i < n; ++i) {
            // Only a triangle with both ends can have the edge; most fail on their bits.
            if ((w.bits[static_cast<size_t>(i)] & need) != need) continue;
            const int32_t* c = &w.local[3 * static_cast<size_t>(i)];
            const bool both = ((c[0] == p) | (c[1] == p) | (c[2] == p)) & ((c[0] == q) | (c[1] == q) | (c[2] == q));
            if (!both) continue;
            for (int k = 0; k < 3; ++k) {
                const int32_t u = c[k], v = c[(k + 1) % 3];
                if ((u == p && v == q) || (u == q && v == p)) {
                    if (pair.a < 0) pair.a = i;
                    else {
                        pair.b = i;
                        return true;
                    }
                }
            }
        }
        return pair.a >= 0;
    }
    Step enforceOne(Scratch& w, int32_t a, int32_t b, std::vector<Edge>& list, const Reach* reach);
    // Whether the flipped candidates, before and after, stay within reach.
    bool movesWithin(const Scratch& w, const Reach& reach) const;
    // True the first time key is offered for the edge being made: a short list is searched
    // directly, a longer one through a set.
    static bool firstQueued(Scratch& w, uint64_t key) {
        if (w.queuedKeys.size() < kListedKeys) {
            for (uint64_t k : w.queuedKeys)
                if (k == key) return false;
            w.queuedKeys.push_back(key);
            if (w.queuedKeys.size() == kListedKeys)
                for (uint64_t k : w.queuedKeys) w.queued.insert(k);
            return true;
        }
        if (!w.queued.insert(key)) return false;
        w.queuedKeys.push_back(key);
        return true;
    }
    // The enforced edges; while edges are made side by side several threads share them.
    bool isFixed(uint64_t key) const { return shared_ ? fixed_.containsShared(key) : fixed_.contains(key); }
    bool onFixed(int32_t v) const { return testBit(onFixed_, v); }
    // False when the shared set is too full to take the edge.
    bool fix(int32_t a, int32_t b, uint64_t key) {
        if (shared_) {
            if (!fixed_.insertShared(key)) return false;
        } else {
            fixed_.insert(key);
        }
        for (int32_t v : {a, b}) setBit(onFixed_, v);
        return true;
    }
    // Flags of vertices or triangles one bit each, so that they stay in cache whatever the
    // numbering; threads may set bits side by side.
    static bool testBit(const std::vector<uint64_t>& bits, int32_t i) {
        const uint64_t w = std::atomic_ref<uint64_t>(const_cast<uint64_t&>(bits[static_cast<size_t>(i) >> 6]))
                               .load(std::memory_order_relaxed);
        return w >> (i & 63) & 1;
    }
    // Whether the bit was set already.
    static bool setBit(std::vector<uint64_t>& bits, int32_t i) {
        const uint64_t bit = uint64_t{1} << (i & 63);
        std::atomic_ref<uint64_t> w(bits[static_cast<size_t>(i) >> 6]);
        if (w.load(std::memory_order_relaxed) & bit) return true;
        return w.fetch_or(bit, std::memory_order_relaxed) & bit;
    }
    static std::vector<uint64_t> bitsFor(size_t count) { return std::vector<uint64_t>((count + 63) / 64, 0); }

    std::vector<int32_t>& out_;  // the caller's triangles
    std::vector<Vec2> ownP_;     // vertices, internal numbering (working copy)
    const Vec2* p_ = nullptr;    // the vertices worked on: ownP_ or the caller's
    size_t pCount_ = 0;
    std::vector<int32_t> outer_; // internal vertex -> caller vertex
    std::vector<int32_t> inner_; // caller vertex -> internal vertex
    std::vector<int32_t> ownTri_; // triangles, internal numbering and order (working copy)
    int32_t* tri_ = nullptr;      // the triangles worked on: ownTri_ or the caller's
    std::vector<int32_t> order_;  // internal triangle -> caller triangle index
    TriangleGrid grid_;
    // In place: the caller's neighbours (null for the working copy), a triangle at each vertex
    // an edge names (kept current through the flips), and which rows undo() would put back.
    int32_t* nb_ = nullptr;
    std::unique_ptr<int32_t[]> at_;
    std::vector<uint64_t> kept_, keptAcross_; // per triangle: row kept whole, neighbours alone
    std::vector<uint64_t> named_; // per vertex: an end of an edge to be made, whose at_ is kept
    const std::vector<Edge>* namedBy_ = nullptr;
    bool walkable_ = false;
    std::atomic<bool> lost_{false};
    // In place: the left of the mesh, the least reach of a step (a few triangles' side) and
    // the width of the mesh in those.
    double zoneOrigin_ = 0, zoneSide_ = 1, zoneColumns_ = 1;
    EdgeSet fixed_;
    std::vector<uint64_t> onFixed_; // per vertex: an end of an enforced edge (spares lookups)
    bool shared_ = false;          // fixed_ shared by threads
    std::vector<Scratch> scratch_; // per thread
};

// Edges made side by side: the index level whose columns are the zones, the margin by which
// a step may reach beyond its edge's box, and each edge's zones (none for an edge that
// names no vertex; all for one that must run alone).
struct Enforcer::Plan {
    int32_t level = 0;
    int32_t zones = 0;
    double margin = 0;
    unsigned threads = 1;
    std::vector<ZoneSpan> spans;

    // Whether edge i runs alone: all zones are its, so nothing runs beside it.
    bool alone(size_t i) const { return spans[i].first == 0 && spans[i].last == zones - 1; }
};

// Larger extent of the box of edge ab.
inline double extentOf(Vec2 a, Vec2 b) { return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y)); }

// The x-range a step making edge ab may touch: its box, widened by the plan's margin or by
// twice its own extent when that is more.
inline std::pair<double, double> reachOf(const Enforcer::Plan& plan, Vec2 a, Vec2 b) {
    const double margin = std::max(plan.margin, 2 * extentOf(a, b));
    return {std::min(a.x, b.x) - margin, std::max(a.x, b.x) + margin};
}

// The mesh passes below read vertices in the caller's triangle order, which may be any;
// asking for them a few triangles ahead hides most of the memory latency.
inline void prefetchCorners(const std::vector<Vec2>& pts, const int32_t* c, int32_t n) {
    for (int k = 0; k < 3; ++k)
        if (c[k] >= 0 && c[k] < n) __builtin_prefetch(&pts[c[k]]);
}

// The per-triangle and per-vertex passes over a whole mesh touch each item alone, so they
// are split into contiguous ranges run side by side; the result does not depend on how many
// threads there are.
constexpr size_t kItemsPerThread = size_t(1) << 17;

Box finiteBounds(const std::vector<Vec2>& pts) {
    Box b;
    for (const Vec2& v : pts)
        if (std::isfinite(v.x) && std::isfinite(v.y)) b.add(v);
    return b;
}

// The cells of a square grid that the boxes of the edges to be made touch. A triangle is
// a candidate only for an edge whose box its own box meets, and only candidates are ever
// flipped (a flip's two new triangles lie within the old pair's boxes), so a triangle
// whose box touches none of these cells never changes and is left out of the working mesh:
// with sparse breaklines most of a large TIN is.
class EdgeReach {
public:
    EdgeReach(const Box& bounds, double side, const std::vector<Vec2>& pts, const std::vector<Edge>& edges) {
        if (bounds.valid()) {
            ox_ = bounds.xmin;
            oy_ = bounds.ymin;
        }
        inv_ = 1 / side;
        const double nx = bounds.valid() ? (bounds.xmax - bounds.xmin) * inv_ + 1 : 1;
        const double ny = bounds.valid() ? (bounds.ymax - bounds.ymin) * inv_ + 1 : 1;
        if (!(nx * ny < 1e9)) {
            all_ = true;
            return;
        }
        nx_ = static_cast<int32_t>(nx);
        ny_ = static_cast<int32_t>(ny);
        bits_.assign((static_cast<size_t>(nx_) * static_cast<size_t>(ny_) + 63) / 64, 0);
        const int32_t n = static_cast<int32_t>(pts.size());
        for (const Edge& e : edges) {
            if (e.first < 0 || e.first >= n || e.second < 0 || e.second >= n) continue;
            Box b;
            b.add(pts[e.first]);
            b.add(pts[e.second]);
            const int32_t c0 = index(b.xmin - ox_, nx_), c1 = index(b.xmax - ox_, nx_);
            const int32_t r0 = index(b.ymin - oy_, ny_), r1 = index(b.ymax - oy_, ny_);
            if (static_cast<int64_t>(c1 - c0 + 1) * (r1 - r0 + 1) > (1 << 16)) {
                all_ = true; // a very long edge reaches most of the mesh anyway
                return;
            }
            for (int32_t r = r0; r <= r1; ++r)
                for (int32_t c = c0; c <= c1; ++c) {
                    const size_t i = static_cast<size_t>(r) * static_cast<size_t>(nx_) + static_cast<size_t>(c);
                    bits_[i >> 6] |= uint64_t{1} << (i & 63);
                }
        }
    }

    // Whether box b may meet some edge's box (never false when it does).
    bool touches(const Box& b) const {
        if (all_) return true;
        const int32_t c0 = index(b.xmin - ox_, nx_), c1 = index(b.xmax - ox_, nx_);
        const int32_t r0 = index(b.ymin - oy_, ny_), r1 = index(b.ymax - oy_, ny_);
        if (static_cast<int64_t>(c1 - c0 + 1) * (r1 - r0 + 1) > 64) return true;
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c) {
                const size_t i = static_cast<size_t>(r) * static_cast<size_t>(nx_) + static_cast<size_t>(c);
                if (bits_[i >> 6] >> (i & 63) & 1) return true;
            }
        return false;
    }

private:
    // Clamped cell of an offset from the origin; monotone, so boxes that meet share a cell.
    int32_t index(double offset, int32_t cells) const {
        const double c = offset * inv_;
        if (!(c > 0)) return 0;
        return c >= cells - 1 ? cells - 1 : static_cast<int32_t>(c);
    }

    double ox_ = 0, oy_ = 0, inv_ = 1;
    int32_t nx_ = 1, ny_ = 1;
    bool all_ = false;
    std::vector<uint64_t> bits_;
};

Enforcer::Enforcer(const std::vector<Vec2>& pts, std::vector<int32_t>& tris, const std::vector<Edge>& edges)
    : out_(tris), grid_(finiteBounds(pts), static_cast<int32_t>(tris.size() / 3)), scratch_(1) {
    const int32_t n = static_cast<int32_t>(pts.size());
    const size_t count = tris.size() / 3;
    auto valid = [&](size_t t) {
        const int32_t* c = &tris[3 * t];
        return c[0] >= 0 && c[0] < n && c[1] >= 0 && c[1] < n && c[2] >= 0 && c[2] < n;
    };
    const EdgeReach reach(finiteBounds(pts), grid_.finestSide(), pts, edges);
    // Triangles by start cell (counting sort; within a cell in caller order). A triangle
    // naming a missing vertex takes no part: it is never a candidate and never flipped;
    // neither is one out of every edge's reach.
    std::vector<int32_t> cellOf(count, -1);
    splitRanges(count, kItemsPerThread, [&](size_t first, size_t last) {
        for (size_t t = first; t < last; ++t) {
            if (t + 16 < last) prefetchCorners(pts, &tris[3 * (t + 16)], n);
            if (!valid(t)) continue;
            Box b;
            for (int k = 0; k < 3; ++k) b.add(pts[tris[3 * t + k]]);
            if (reach.touches(b)) cellOf[t] = grid_.cellFor(b);
        }
    });
    // Counted and filled side by side; a cell filled out of order is then put back in
    // caller order, so the order is the one a single pass gives.
    const size_t cellTotal = static_cast<size_t>(grid_.cellCount());
    std::vector<int32_t> start(cellTotal + 1, 0);
    splitRanges(count, kItemsPerThread, [&](size_t first, size_t last) {
        for (size_t t = first; t < last; ++t)
            if (cellOf[t] >= 0)
                std::atomic_ref<int32_t>(start[static_cast<size_t>(cellOf[t]) + 1]).fetch_add(1, std::memory_order_relaxed);
    });
    for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    order_.resize(static_cast<size_t>(start.back()));
    {
        std::vector<int32_t> fill(start.begin(), start.end() - 1);
        splitRanges(count, kItemsPerThread, [&](size_t first, size_t last) {
            for (size_t t = first; t < last; ++t)
                if (cellOf[t] >= 0) {
                    const int32_t at = std::atomic_ref<int32_t>(fill[static_cast<size_t>(cellOf[t])])
                                           .fetch_add(1, std::memory_order_relaxed);
                    order_[static_cast<size_t>(at)] = static_cast<int32_t>(t);
                }
        });
    }
    std::vector<int32_t>().swap(cellOf);
    if (rangeCount(count, kItemsPerThread) > 1)
        splitRanges(cellTotal, kItemsPerThread, [&](size_t from, size_t to) {
            for (size_t c = from; c < to; ++c) {
                int32_t* const first = order_.data() + start[c];
                int32_t* const last = order_.data() + start[c + 1];
                if (last - first > 32) {
                    std::sort(first, last);
                    continue;
                }
                for (int32_t* i = first + 1; i < last; ++i) { // a few triangles: insertion sort
                    const int32_t t = *i;
                    int32_t* j = i;
                    for (; j > first && j[-1] > t; --j) *j = j[-1];
                    *j = t;
                }
            }
        });

    renumber(tris, pts.size());
    onFixed_ = bitsFor(outer_.size());
    ownP_.resize(outer_.size());
    splitRanges(outer_.size(), kItemsPerThread, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            if (i + 16 < last) __builtin_prefetch(&pts[outer_[i + 16]]);
            ownP_[i] = pts[outer_[i]];
        }
    });
    p_ = ownP_.data();
    pCount_ = ownP_.size();
    grid_.load(
        start, [&](int32_t t) { return box(t); },
        [](size_t cells, const auto& work) { splitRanges(cells, kItemsPerThread * 2, work); });
}

Enforcer::Enforcer(const std::vector<Vec2>& pts, std::vector<int32_t>& tris, std::vector<int32_t>& neighbour,
                   const std::vector<Edge>& edges)
    : out_(tris), p_(pts.data()), pCount_(pts.size()), tri_(tris.data()), grid_(Box{}, 0), nb_(neighbour.data()),
      namedBy_(&edges), scratch_(1) {
    const size_t count = tris.size() / 3;
    // The columns edges are made side by side in span the mesh; a step reaches at least a few
    // triangles' side beyond its edge, as on the index's finest level.
    const size_t pieces = std::max<size_t>(1, rangeCount(pCount_, kItemsPerThread));
    std::vector<Box> boxes(pieces);
    splitRanges(pieces, 1, [&](size_t from, size_t to) {
        for (size_t c = from; c < to; ++c)
            for (size_t i = pCount_ * c / pieces, end = pCount_ * (c + 1) / pieces; i < end; ++i)
                if (std::isfinite(pts[i].x) && std::isfinite(pts[i].y)) boxes[c].add(pts[i]);
    });
    Box bounds;
    for (const Box& b : boxes) bounds.add(b);
    if (bounds.valid()) {
        const double dx = bounds.xmax - bounds.xmin, dy = bounds.ymax - bounds.ymin;
        const double side = 5 * std::sqrt(std::max(dx * dy, 1e-300) / static_cast<double>(std::max<size_t>(count, 1)));
        if (side > 0 && std::isfinite(side) && std::isfinite(dx)) {
            zoneOrigin_ = bounds.xmin;
            zoneSide_ = side;
            zoneColumns_ = dx / side;
        }
    }
    kept_ = bitsFor(count);
    keptAcross_ = bitsFor(count);
    onFixed_ = bitsFor(pCount_);
    at_.reset(new int32_t[std::max<size_t>(pCount_, 1)]);
    findVertices(edges);
}

void Enforcer::findVertices(const std::vector<Edge>& edges) {
    const int32_t n = static_cast<int32_t>(pCount_);
    named_ = bitsFor(pCount_);
    for (const Edge& e : edges)
        for (int32_t v : {e.first, e.second})
            if (v >= 0 && v < n) {
                setBit(named_, v);
                at_[static_cast<size_t>(v)] = -1;
            }
    const size_t count = out_.size() / 3;
    splitRanges(count, kItemsPerThread, [&](size_t first, size_t last) {
        for (size_t t = first; t < last; ++t)
            for (int k = 0; k < 3; ++k) {
                const int32_t v = tri_[3 * t + static_cast<size_t>(k)];
                if (v >= 0 && v < n && testBit(named_, v))
                    std::atomic_ref<int32_t>(at_[static_cast<size_t>(v)]).store(static_cast<int32_t>(t), std::memory_order_relaxed);
            }
    });
    walkable_ = true;
    for (const Edge& e : edges)
        for (int32_t v : {e.first, e.second})
            if (v >= 0 && v < n && e.first != e.second && at_[static_cast<size_t>(v)] < 0) walkable_ = false;
}

// Vertices are numbered in order of first use by the working triangles; vertices no
// triangle uses follow in the caller's order.
void Enforcer::renumber(const std::vector<int32_t>& tris, size_t vertexCount) {
    const size_t n = vertexCount;
    ownTri_.resize(order_.size() * 3);
    tri_ = ownTri_.data();
    splitRanges(order_.size(), kItemsPerThread, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            if (i + 16 < to) __builtin_prefetch(&tris[3 * static_cast<size_t>(order_[i + 16])]);
            for (int k = 0; k < 3; ++k) tri_[3 * i + k] = tris[3 * static_cast<size_t>(order_[i]) + k];
        }
    });
    FirstUseNumbering numbering = numberByFirstUse(
        ownTri_.size(), n, [&](size_t q) { return tri_[q]; }, 3 * kItemsPerThread);
    inner_ = std::move(numbering.number);
    outer_ = std::move(numbering.vertex);
    splitRanges(order_.size(), kItemsPerThread, [&](size_t from, size_t to) {
        for (size_t q = 3 * from; q < 3 * to; ++q) {
            if (q + 48 < 3 * to) __builtin_prefetch(&inner_[static_cast<size_t>(tri_[q + 48])]);
            tri_[q] = inner_[static_cast<size_t>(tri_[q])];
        }
    });
    // The unused ones counted and numbered side by side in fixed pieces, in caller order.
    const size_t used = outer_.size();
    const size_t pieces = std::max<size_t>(1, rangeCount(n, kItemsPerThread));
    auto pieceStart = [&](size_t c) { return n * c / pieces; };
    std::vector<size_t> unusedBefore(pieces + 1, 0);
    splitRanges(pieces, 1, [&](size_t from, size_t to) {
        for (size_t c = from; c < to; ++c) {
            size_t k = 0;
            for (size_t v = pieceStart(c), end = pieceStart(c + 1); v < end; ++v) k += inner_[v] < 0;
            unusedBefore[c + 1] = k;
        }
    });
    for (size_t c = 0; c < pieces; ++c) unusedBefore[c + 1] += unusedBefore[c];
    outer_.reserve(used + unusedBefore[pieces]); // exactly: a resize alone may double it
    outer_.resize(used + unusedBefore[pieces]);
    splitRanges(pieces, 1, [&](size_t from, size_t to) {
        for (size_t c = from; c < to; ++c) {
            size_t next = used + unusedBefore[c];
            for (size_t v = pieceStart(c), end = pieceStart(c + 1); v < end; ++v)
                if (inner_[v] < 0) {
                    inner_[v] = static_cast<int32_t>(next);
                    outer_[next++] = static_cast<int32_t>(v);
                }
        }
    });
}

void Enforcer::writeBack(std::vector<int32_t>* changed) const {
    const size_t pieces = std::max<size_t>(1, rangeCount(order_.size(), kItemsPerThread));
    std::vector<std::vector<int32_t>> found(changed ? pieces : 0);
    splitRanges(pieces, 1, [&](size_t from, size_t to) {
        for (size_t c = from; c < to; ++c)
            for (size_t i = order_.size() * c / pieces, end = order_.size() * (c + 1) / pieces; i < end; ++i) {
                int32_t* corners = &out_[3 * static_cast<size_t>(order_[i])];
                bool same = true;
                for (int k = 0; k < 3; ++k) {
                    const int32_t v = outer_[tri_[3 * i + k]];
                    same = same && corners[k] == v;
                    corners[k] = v;
                }
                if (changed && !same) found[c].push_back(order_[i]);
            }
    });
    if (!changed) return;
    changed->clear();
    for (const auto& f : found) changed->insert(changed->end(), f.begin(), f.end());
    std::sort(changed->begin(), changed->end());
}

void Enforcer::gatherCandidates(Scratch& w, const Box& q) const {
    w.keyed.clear();
    grid_.query(q, [&](int32_t t) {
        const Box tb = box(t);
        if (tb.xmin <= q.xmax && tb.xmax >= q.xmin && tb.ymin <= q.ymax && tb.ymax >= q.ymin)
            w.keyed.push_back(static_cast<uint64_t>(order_[t]) << 32 | static_cast<uint32_t>(t));
    });
    // Candidates in the caller's triangle order (a few dozen: insertion sort).
    if (w.keyed.size() > 32) {
        std::sort(w.keyed.begin(), w.keyed.end());
    } else {
        for (size_t i = 1; i < w.keyed.size(); ++i) {
            const uint64_t k = w.keyed[i];
            size_t j = i;
            for (; j > 0 && w.keyed[j - 1] > k; --j) w.keyed[j] = w.keyed[j - 1];
            w.keyed[j] = k;
        }
    }
    w.candidates.clear();
    w.local.clear();
    w.bits.clear();
    for (uint64_t k : w.keyed) {
        const int32_t t = static_cast<int32_t>(k & 0xFFFFFFFFu);
        w.candidates.push_back(t);
        const int32_t* c = &tri_[3 * static_cast<size_t>(t)];
        w.local.insert(w.local.end(), c, c + 3);
        w.bits.push_back(cornerBits(c));
    }
}

// In place the candidates are found by walking the mesh along ab through the neighbours: the
// triangles around a, those ab passes through (and those around each vertex it passes
// through), and those around b, in caller order. They are the candidates that matter: the
// edges crossing ab are theirs, a flip for ab only exchanges diagonals among the triangles ab
// passes through, and a vertex on ab is a corner of one of them; every other candidate of the
// box test has no edge crossing ab and takes part in no flip, so the method goes as over all.
// Orientation signs are exact here, as the box test is: the walk must take the one path.
template <class F>
Enforcer::Walk Enforcer::aroundVertex(int32_t v, int32_t start, const Reach* reach, F&& each) {
    const size_t limit = out_.size() / 3 + 1;
    size_t steps = 0;
    auto cornerOf = [&](int32_t t) {
        const int32_t* c = &tri_[3 * static_cast<size_t>(t)];
        return c[0] == v ? 0 : c[1] == v ? 1 : c[2] == v ? 2 : -1;
    };
    // Clockwise across the edge leaving v; at the border, counter-clockwise from the start.
    for (int32_t t = start;;) {
        if (++steps > limit) return Walk::kLost;
        // A triangle is read whole only within reach: one beyond may be another step's. Its
        // neighbours are asked for beside its corners, which the test waits for.
        __builtin_prefetch(&nb_[3 * static_cast<size_t>(t)]);
        if (!within(t, reach)) return Walk::kBeyondReach;
        const int k = cornerOf(t);
        if (k < 0) return Walk::kLost;
        each(t, k);
        const int32_t next = nb_[3 * static_cast<size_t>(t) + static_cast<size_t>(k)];
        if (next == start) return Walk::kFound;
        if (next < 0) break;
        t = next;
    }
    for (int32_t t = start;;) {
        const int k = cornerOf(t);
        const int32_t next = nb_[3 * static_cast<size_t>(t) + static_cast<size_t>((k + 2) % 3)];
        if (next < 0) return Walk::kFound;
        if (next == start || ++steps > limit) return Walk::kLost;
        t = next;
        __builtin_prefetch(&nb_[3 * static_cast<size_t>(t)]);
        if (!within(t, reach)) return Walk::kBeyondReach;
        const int kt = cornerOf(t);
        if (kt < 0) return Walk::kLost;
        each(t, kt);
    }
}

Enforcer::Walk Enforcer::walkCandidates(Scratch& w, int32_t a, int32_t b, const Reach* reach) {
    w.keyed.clear();
    const Vec2 pa = p_[a], pb = p_[b], ab = pb - pa;
    auto side = [&](int32_t v) { return orientSign(pa, pb, p_[v]); };
    const size_t limit = out_.size() / 3 + 1;
    size_t steps = 0;
    int32_t v = a, at = at_[static_cast<size_t>(a)];
    int32_t reached = -1; // a triangle at b
    while (reached < 0) {
        // Around v (a, or a vertex ab passes through): where ab goes on from it. In a
        // counter-clockwise triangle (v, u, x) it leaves across ux when u lies right of ab and
        // x left; it runs along vu when u lies on it ahead.
        int32_t exitT = -1, exitK = 0, nextV = -1, nextT = -1, atB = -1;
        const Walk around = aroundVertex(v, at, reach, [&](int32_t t, int k) {
            w.keyed.push_back(static_cast<uint32_t>(t));
            const int32_t* c = &tri_[3 * static_cast<size_t>(t)];
            const int32_t u = c[(k + 1) % 3], x = c[(k + 2) % 3];
            if (u == b || x == b) {
                atB = t;
                return;
            }
            const int su = side(u), sx = side(x);
            if (su < 0 && sx > 0) exitT = t, exitK = (k + 1) % 3;
            if (su == 0 && dot(p_[u] - p_[v], ab) > 0) nextV = u, nextT = t;
            if (sx == 0 && dot(p_[x] - p_[v], ab) > 0) nextV = x, nextT = t;
        });
        if (around != Walk::kFound) return around;
        if (atB >= 0) {
            if (v == a) return Walk::kExists;
            reached = atB;
            break;
        }
        if (nextV >= 0) {
            v = nextV, at = nextT;
            continue;
        }
        if (exitT < 0) return Walk::kLost;
        // Through the triangles ab crosses: out of each across the edge whose first corner
        // lies right of ab and second left, until b or a vertex on ab.
        for (int32_t t = nb_[3 * static_cast<size_t>(exitT) + static_cast<size_t>(exitK)];;) {
            if (t < 0 || ++steps > limit) return Walk::kLost;
            __builtin_prefetch(&nb_[3 * static_cast<size_t>(t)]);
            if (!within(t, reach)) return Walk::kBeyondReach;
            w.keyed.push_back(static_cast<uint32_t>(t));
            const int32_t* c = &tri_[3 * static_cast<size_t>(t)];
            if (c[0] == b || c[1] == b || c[2] == b) {
                reached = t;
                break;
            }
            const int s3[3] = {side(c[0]), side(c[1]), side(c[2])};
            const int on = s3[0] == 0 ? 0 : s3[1] == 0 ? 1 : s3[2] == 0 ? 2 : -1;
            if (on >= 0) {
                v = c[on], at = t;
                break;
            }
            int k = 0;
            while (k < 3 && !(s3[k] < 0 && s3[(k + 1) % 3] > 0)) ++k;
            if (k == 3) return Walk::kLost;
            t = nb_[3 * static_cast<size_t>(t) + static_cast<size_t>(k)];
        }
    }
    const Walk around = aroundVertex(b, reached, reach, [&](int32_t t, int) { w.keyed.push_back(static_cast<uint32_t>(t)); });
    if (around != Walk::kFound) return around;
    std::sort(w.keyed.begin(), w.keyed.end());
    w.keyed.erase(std::unique(w.keyed.begin(), w.keyed.end()), w.keyed.end());
    w.candidates.clear();
    w.local.clear();
    w.bits.clear();
    for (uint64_t k : w.keyed) {
        const int32_t t = static_cast<int32_t>(k);
        w.candidates.push_back(t);
        const int32_t* c = &tri_[3 * static_cast<size_t>(t)];
        w.local.insert(w.local.end(), c, c + 3);
        w.bits.push_back(cornerBits(c));
    }
    return Walk::kFound;
}

Enforcer::Step Enforcer::splitVertex(Scratch& w, int32_t a, int32_t b, const Box& q, const Reach* reach,
                                     int32_t& found) {
    found = -1;
    const Vec2 pa = p_[a], ab = p_[b] - pa;
    const double L2 = dot(ab, ab), L = std::sqrt(L2);
    const double tol = L > 1 ? 1e-6 * L : 1e-6;
    // The box test meets a vertex first at its least (triangle, corner) among the triangles
    // around it whose boxes meet ab's: those are all walked round.
    uint64_t best = ~0ull;
    w.ranked.clear();
    for (size_t i = 0; i < w.candidates.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            const int32_t v = w.local[3 * i + static_cast<size_t>(k)];
            if (v == a || v == b) continue;
            const Vec2 av = p_[v] - pa;
            const double off = std::fabs(cross(av, ab));
            if (off >= 2 * tol * L) continue;
            const double s = dot(av, ab) / L2;
            if (!(s > 1e-9 && s < 0.999999999 && off / L < tol)) continue;
            if (std::find(w.ranked.begin(), w.ranked.end(), v) != w.ranked.end()) continue;
            w.ranked.push_back(v);
            const Walk around = aroundVertex(v, w.candidates[i], reach, [&](int32_t t, int kt) {
                if (!box(t).intersects(q)) return;
                const uint64_t rank = static_cast<uint64_t>(t) << 2 | static_cast<uint64_t>(kt);
                if (rank < best) best = rank, found = v;
            });
            if (around == Walk::kBeyondReach) return Step::kBeyondReach;
            if (around == Walk::kLost) {
                lost_.store(true, std::memory_order_relaxed);
                return Step::kBeyondReach;
            }
        }
    if (found >= 0) {
        setBit(named_, found);
        at_[static_cast<size_t>(found)] = static_cast<int32_t>(best >> 2);
    }
    return Step::kMade;
}

void Enforcer::keepRow(Scratch& w, int32_t t) {
    if (setBit(kept_, t)) return;
    Scratch::Row r{t, {}, {}, true};
    std::copy_n(&tri_[3 * static_cast<size_t>(t)], 3, r.corners);
    std::copy_n(&nb_[3 * static_cast<size_t>(t)], 3, r.across);
    w.undo.push_back(r);
}

// A row whose neighbours alone change keeps them alone (its corners are not read); a row kept
// whole later keeps neighbours changed since, so undo() puts the ones kept alone back last.
void Enforcer::keepAcross(Scratch& w, int32_t t) {
    if (testBit(kept_, t) || setBit(keptAcross_, t)) return;
    Scratch::Row r{t, {}, {}, false};
    std::copy_n(&nb_[3 * static_cast<size_t>(t)], 3, r.across);
    w.undo.push_back(r);
}

// The flipped triangles are written into the caller's mesh, with their neighbours: the other
// candidate having the edge, else the triangle that was across it before (the outer edges of
// the flipped ones stay), which then points back.
void Enforcer::commitInPlace(Scratch& w) {
    if (w.moved.empty()) return;
    // The candidates' edges as they are now: the one or two candidates having each. An edge a
    // flipped triangle had that only one candidate has now has the triangle beyond (or the
    // border) it had before, recorded as -2 - (its place in outside).
    w.edges.reset(w.candidates.size() * 3);
    for (size_t i = 0; i < w.candidates.size(); ++i) {
        const int32_t* c = &w.local[3 * i];
        for (int k = 0; k < 3; ++k) {
            EdgeTable::Slot& sl = w.edges.insert(edgeKey(c[k], c[(k + 1) % 3]));
            if (sl.a < 0) sl.a = static_cast<int32_t>(i);
            else sl.b = static_cast<int32_t>(i);
        }
    }
    w.outside.clear();
    for (int32_t j : w.moved) {
        const int32_t t = w.candidates[static_cast<size_t>(j)];
        const int32_t* c = &tri_[3 * static_cast<size_t>(t)];
        for (int k = 0; k < 3; ++k) {
            EdgeTable::Slot* sl = w.edges.find(edgeKey(c[k], c[(k + 1) % 3]));
            if (!sl || sl->b != -1) continue;
            sl->b = -2 - static_cast<int32_t>(w.outside.size());
            w.outside.push_back({nb_[3 * static_cast<size_t>(t) + static_cast<size_t>(k)], t});
        }
    }
    for (int32_t j : w.moved) keepRow(w, w.candidates[static_cast<size_t>(j)]);
    for (int32_t j : w.moved)
        std::copy_n(&w.local[3 * static_cast<size_t>(j)], 3,
                    &tri_[3 * static_cast<size_t>(w.candidates[static_cast<size_t>(j)])]);
    w.back.clear();
    for (int32_t j : w.moved) {
        const int32_t t = w.candidates[static_cast<size_t>(j)];
        const int32_t* c = &w.local[3 * static_cast<size_t>(j)];
        for (int k = 0; k < 3; ++k) {
            const int32_t u = c[k], x = c[(k + 1) % 3];
            const EdgeTable::Slot* sl = w.edges.find(edgeKey(u, x));
            const int32_t partner = sl->a == j ? sl->b : sl->a;
            int32_t& across = nb_[3 * static_cast<size_t>(t) + static_cast<size_t>(k)];
            if (partner >= 0) {
                const int32_t other = w.candidates[static_cast<size_t>(partner)];
                across = other;
                // A flipped one has its own row written; one kept may point at another.
                if (w.isMoved[static_cast<size_t>(partner)]) continue;
                keepRow(w, other);
                const int32_t* oc = &tri_[3 * static_cast<size_t>(other)];
                for (int kk = 0; kk < 3; ++kk)
                    if (oc[kk] == x && oc[(kk + 1) % 3] == u)
                        nb_[3 * static_cast<size_t>(other) + static_cast<size_t>(kk)] = t;
                continue;
            }
            if (partner == -1) {
                lost_.store(true, std::memory_order_relaxed);
                continue;
            }
            const Scratch::Outside& o = w.outside[static_cast<size_t>(-2 - partner)];
            across = o.across;
            // Pointed back to once all are known: its row is read for the entry that names
            // the triangle which had the edge, and one triangle may be beside two.
            if (o.across >= 0 && o.owner != t) {
                __builtin_prefetch(&nb_[3 * static_cast<size_t>(o.across)]);
                w.back.push_back({o.across, o.owner, t});
            }
        }
        // Only the vertices walks start from need a triangle at them.
        for (int k = 0; k < 3; ++k)
            if (testBit(named_, c[k])) at_[static_cast<size_t>(c[k])] = t;
    }
    for (Scratch::Back& b : w.back) {
        keepAcross(w, b.across);
        const int32_t* n = &nb_[3 * static_cast<size_t>(b.across)];
        b.entry = n[0] == b.owner ? 0 : n[1] == b.owner ? 1 : n[2] == b.owner ? 2 : -1;
        if (b.entry < 0) lost_.store(true, std::memory_order_relaxed);
    }
    for (const Scratch::Back& b : w.back)
        if (b.entry >= 0) nb_[3 * static_cast<size_t>(b.across) + static_cast<size_t>(b.entry)] = b.now;
}

void Enforcer::undo() {
    for (bool whole : {true, false})
        for (Scratch& w : scratch_)
            for (const Scratch::Row& r : w.undo) {
                if (r.whole != whole) continue;
                if (whole) std::copy_n(r.corners, 3, &tri_[3 * static_cast<size_t>(r.t)]);
                std::copy_n(r.across, 3, &nb_[3 * static_cast<size_t>(r.t)]);
            }
    for (Scratch& w : scratch_) w.undo.clear();
    std::fill(kept_.begin(), kept_.end(), uint64_t{0});
    std::fill(keptAcross_.begin(), keptAcross_.end(), uint64_t{0});
    std::fill(onFixed_.begin(), onFixed_.end(), uint64_t{0});
    fixed_.reset(16);
    lost_.store(false, std::memory_order_relaxed);
    findVertices(*namedBy_);
}

bool Enforcer::movesWithin(const Scratch& w, const Reach& reach) const {
    auto within = [&](const Box& b) {
        return b.xmin >= reach.xmin && b.xmax <= reach.xmax && grid_.levelOf(b) <= reach.level;
    };
    for (int32_t t : w.moved) {
        Box now;
        for (int k = 0; k < 3; ++k) now.add(p_[w.local[3 * static_cast<size_t>(t) + k]]);
        if (!within(box(w.candidates[t])) || !within(now)) return false;
    }
    return true;
}

Enforcer::Step Enforcer::enforceOne(Scratch& w, int32_t a, int32_t b, std::vector<Edge>& list, const Reach* reach) {
    const uint64_t key = edgeKey(a, b);
    Box q;
    q.add(p_[a]);
    q.add(p_[b]);
    if (reach && !(q.xmin >= reach->xmin && q.xmax <= reach->xmax)) return Step::kBeyondReach;
    EdgeTable::Slot pair;
    const Vec2 pa = p_[a], pb = p_[b];
    const Vec2 ab = pb - pa;
    const double L2 = dot(ab, ab);
    const double L = std::sqrt(L2);
    if (nb_) {
        if (L == 0) return Step::kMade; // (on the copy, after the existence test: the same answer)
        switch (walkCandidates(w, a, b, reach)) {
        case Walk::kExists: return fix(a, b, key) ? Step::kMade : Step::kBeyondReach;
        case Walk::kFound: break;
        case Walk::kBeyondReach: return Step::kBeyondReach;
        case Walk::kLost: lost_.store(true, std::memory_order_relaxed); return Step::kBeyondReach;
        }
        int32_t v = -1;
        if (splitVertex(w, a, b, q, reach, v) == Step::kBeyondReach) return Step::kBeyondReach;
        if (v >= 0) {
            list.push_back({a, v});
            list.push_back({v, b});
            return Step::kMade;
        }
    } else {
        gatherCandidates(w, q);
        // Every triangle having the edge {a, b} has a box holding a and b: a candidate.
        if (scanPair(w, a, b, pair)) return fix(a, b, key) ? Step::kMade : Step::kBeyondReach;
    }
    if (L == 0) return Step::kMade;

    // A vertex lying on ab splits it; the halves are taken next, (v, b) first.
    const double tol = L > 1 ? 1e-6 * L : 1e-6;
    for (size_t i = 0; i < (nb_ ? 0 : w.candidates.size()); ++i) {
        const int32_t* c = &w.local[3 * i];
        for (int k = 0; k < 3; ++k) {
            const int32_t v = c[k];
            if (v == a || v == b) continue;
            const Vec2 av = p_[v] - pa;
            const double off = std::fabs(cross(av, ab));
            if (off >= 2 * tol * L) continue; // surely off the line; spares the divisions
            const double s = dot(av, ab) / L2;
            if (s > 1e-9 && s < 0.999999999 && off / L < tol) {
                list.push_back({a, v});
                list.push_back({v, b});
                return Step::kMade;
            }
        }
    }

    w.queue.clear();
    w.queuedKeys.clear();
    bool blocked = false;
    for (size_t i = 0; i < w.candidates.size(); ++i) {
        const int32_t* c = &w.local[3 * i];
        // segmentsCross(p, r, a, b) in plain doubles, the sides of p and r of the line ab
        // shared by the triangle's edges. A rounded sign here only queues an edge or not;
        // the flip itself asks the exact segmentsCross whether the quadrilateral is convex.
        double side[3];
        for (int k = 0; k < 3; ++k) side[k] = cross(ab, p_[c[k]] - pa);
        for (int k = 0; k < 3; ++k) {
            const int32_t p = c[k], r = c[(k + 1) % 3];
            if (p == a || p == b || r == a || r == b) continue;
            const double sp = side[k], sr = side[(k + 1) % 3];
            if (sp == 0 || sr == 0 || (sp > 0) == (sr > 0)) continue;
            const Vec2 pr = p_[r] - p_[p];
            const double d1 = cross(pr, pa - p_[p]), d2 = cross(pr, pb - p_[p]);
            if (d1 == 0 || d2 == 0 || (d1 > 0) == (d2 > 0)) continue;
            const uint64_t ek = edgeKey(p, r);
            if (!firstQueued(w, ek)) continue;
            if (onFixed(p) && onFixed(r) && isFixed(ek)) blocked = true;
            w.queue.push_back({p, r});
        }
    }
    if (w.queuedKeys.size() >= kListedKeys) w.queued.clearKeys(w.queuedKeys.begin(), w.queuedKeys.end());
    // An enforced edge crossing ab can never be flipped away, so ab cannot be made; the
    // flips would only disturb the mesh and can swap the same diagonals back and forth
    // for ever. Without any crossing edge there is nothing to flip either.
    if (blocked || w.queue.empty()) return Step::kNotMade;

    // With few candidates, scanning them answers the map's questions faster than a
    // table of their edges would; both give the first two triangles in triangle order.
    const bool useMap = w.candidates.size() > kScanCandidates;
    if (useMap) {
        w.map.reset(w.candidates.size() * 3);
        for (size_t i = 0; i < w.candidates.size(); ++i) {
            const int32_t* c = &w.local[3 * i];
            for (int k = 0; k < 3; ++k) {
                EdgeTable::Slot& sl = w.map.insert(edgeKey(c[k], c[(k + 1) % 3]));
                if (sl.a < 0) sl.a = static_cast<int32_t>(i);
                else if (sl.b < 0) sl.b = static_cast<int32_t>(i);
            }
        }
    }

    // Flipping an unblocked edge ends long before this; the cap only guards against
    // cycles that rounding could make among nearly collinear points.
    std::vector<Edge>& queue = w.queue;
    const size_t flipCap = 64 * (queue.size() + 1) * (queue.size() + 1) + 4096;
    w.moved.clear();
    w.isMoved.assign(w.candidates.size(), 0);
    size_t flips = 0;
    size_t head = 0;
    size_t failures = 0;
    while (head < queue.size()) {
        if (failures > queue.size() - head + 1) break;
        const Edge e = queue[head++];
        if (head > 4096 && head * 2 > queue.size()) {
            queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(head));
            head = 0;
        }
        const int32_t p = e.first, qv = e.second;
        EdgeTable::Slot* slot = &pair;
        if (useMap ? !(slot = w.map.find(edgeKey(p, qv))) : !scanPair(w, p, qv, pair)) {
            failures = 0;
            continue;
        }
        // (An enforced edge would count as a failure here, but none is queued: one among
        // the first crossings ends the edge above, and flips only make new edges.)
        int32_t t1 = -1, t2 = -1, r = -1, s = -1;
        if (!directed(w, *slot, qv, p, t1, r) || !directed(w, *slot, p, qv, t2, s) ||
            !segmentsCross(p_[s], p_[r], p_[p], p_[qv])) {
            ++failures;
            queue.push_back(e);
            continue;
        }
        // t1, t2 are positions among the candidates; the mesh takes the flips at the end.
        int32_t* c1 = &w.local[3 * static_cast<size_t>(t1)];
        c1[0] = r, c1[1] = qv, c1[2] = s;
        int32_t* c2 = &w.local[3 * static_cast<size_t>(t2)];
        c2[0] = p, c2[1] = r, c2[2] = s;
        if (useMap) {
            w.map.erase(slot);
            rename(w.map.find(edgeKey(r, p)), t1, t2);
            rename(w.map.find(edgeKey(s, qv)), t2, t1);
            EdgeTable::Slot& ns = w.map.insert(edgeKey(r, s));
            ns.a = t2;
            ns.b = t1;
        }
        w.bits[static_cast<size_t>(t1)] = cornerBits(c1);
        w.bits[static_cast<size_t>(t2)] = cornerBits(c2);
        for (int32_t t : {t1, t2})
            if (!w.isMoved[static_cast<size_t>(t)]) {
                w.isMoved[static_cast<size_t>(t)] = 1;
                w.moved.push_back(t);
            }
        failures = 0;
        if (++flips > flipCap) break;
        if (r == a || r == b || s == a || s == b) continue;
        if (segmentsCross(p_[s], p_[r], pa, pb)) queue.push_back({s, r});
    }

    // Each flipped triangle is written and moved in the index once, after the last flip.
    if (nb_) {
        commitInPlace(w);
    } else {
        if (reach && !movesWithin(w, *reach)) return Step::kBeyondReach;
        for (int32_t t : w.moved) {
            const int32_t c = w.candidates[t];
            std::copy_n(&w.local[3 * static_cast<size_t>(t)], 3, &tri_[3 * static_cast<size_t>(c)]);
            grid_.place(c, box(c));
        }
    }
    if (useMap ? w.map.find(key) != nullptr : scanPair(w, a, b, pair))
        return fix(a, b, key) ? Step::kMade : Step::kBeyondReach;
    return Step::kNotMade;
}

int32_t Enforcer::run(std::vector<Edge>& list) {
    // Taken from the end, so the list is reversed to keep its order; pieces pushed while
    // an edge is made are taken next.
    std::reverse(list.begin(), list.end());
    int32_t failed = 0;
    int32_t taken = 0;
    while (!list.empty()) {
        if (taken == kEnforceEdgeBudget) {
            // Past the budget every remaining edge counts as not made.
            failed += static_cast<int32_t>(std::min<size_t>(list.size(), 0x7FFFFFFF - static_cast<size_t>(failed)));
            break;
        }
        const Edge e = list.back();
        list.pop_back();
        ++taken;
        if (e.first == e.second) continue;
        if (e.first < 0 || e.second < 0) {
            ++failed;
            continue;
        }
        if (enforceOne(scratch_[0], e.first, e.second, list, nullptr) == Step::kNotMade) ++failed;
        if (lost()) break;
    }
    return failed;
}

// Edges far enough apart are made side by side, and the result is still exactly that of
// making them in order. A step making edge ab reads only the triangles whose boxes meet
// ab's box and changes only some of them, whose new corners are theirs too; so two steps
// whose reaches are apart give the same whichever runs first. Zones are the columns of
// cells of one level of the index, and a step may run only when every earlier edge sharing
// a zone with it is done. Its reach is its box widened by a margin; a step that would reach
// beyond (a long or odd triangle near the edge) or move a triangle onto a coarser level
// gives up before it changes anything, and the edges are then made again one by one.
bool Enforcer::plan(const std::vector<Edge>& list, unsigned threads, Plan& out) const {
    if (threads < 2 || list.size() < kSideBySideEdges || list.size() > static_cast<size_t>(kEnforceEdgeBudget))
        return false;
    const int32_t n = static_cast<int32_t>(pCount_);
    auto valid = [&](const Edge& e) {
        return e.first != e.second && e.first >= 0 && e.second >= 0 && e.first < n && e.second < n;
    };
    std::vector<double> extents;
    extents.reserve(list.size());
    for (const Edge& e : list) {
        const double d = valid(e) ? extentOf(p_[e.first], p_[e.second]) : HUGE_VAL;
        if (std::isfinite(d)) extents.push_back(d);
    }
    if (extents.empty()) return false;
    // All but the longest edges set the level: the triangles a step changes are seldom much
    // longer than its edge, and they must keep to the level. A longer edge reaches further;
    // one too long for the level runs alone. A level of few columns leaves little to share.
    const size_t cut = extents.size() - 1 - extents.size() / 20;
    std::nth_element(extents.begin(), extents.begin() + static_cast<std::ptrdiff_t>(cut), extents.end());
    // In place the zones are plain columns (a step checks every triangle it reads against its
    // reach); on the working copy, the columns of an index level.
    const double reach = std::max(extents[cut], nb_ ? zoneSide_ : grid_.finestSide());
    int32_t level = 0;
    double side = 0;
    int32_t zones = 0;
    if (nb_) {
        side = 1.5 * reach / 0.999;
        const double columns = (zoneSide_ * zoneColumns_) / side + 1;
        if (!(columns < 1e9)) return false;
        zones = static_cast<int32_t>(columns);
        level = std::numeric_limits<int32_t>::max();
    } else {
        while (level + 1 < grid_.levels() && !(0.999 * grid_.levelSide(level) >= 1.5 * reach)) ++level;
        if (level + 1 >= grid_.levels()) return false;
        zones = grid_.column(level, HUGE_VAL) + 1;
        side = grid_.levelSide(level);
    }
    if (zones < 4 * static_cast<int32_t>(threads)) return false;
    auto column = [&](double x) {
        if (!nb_) return grid_.column(level, x);
        const double c = (x - zoneOrigin_) / side;
        if (!(c > 0)) return 0;
        return c >= zones - 1 ? zones - 1 : static_cast<int32_t>(c);
    };
    out.level = level;
    out.zones = zones;
    out.margin = 2 * reach;
    out.threads = threads;
    out.spans.assign(list.size(), ZoneSpan{});
    for (size_t i = 0; i < list.size(); ++i) {
        const Edge& e = list[i];
        if (!valid(e)) continue;
        const Vec2 a = p_[e.first], b = p_[e.second];
        const auto [x0, x1] = reachOf(out, a, b);
        ZoneSpan& z = out.spans[i];
        // An index query reads cells up to one side left of its box.
        z.first = column(nb_ ? x0 : x0 - 2 * side);
        z.last = column(x1);
        if (!(1.5 * extentOf(a, b) <= 0.999 * side && std::isfinite(a.y) && std::isfinite(b.y)) ||
            z.last - z.first + 1 > zones / 4)
            z = {0, zones - 1};
    }
    return true;
}

bool Enforcer::runSideBySide(const std::vector<Edge>& list, const Plan& plan, int32_t& failed) {
    fixed_.reset(list.size() + list.size() / 2 + 64);
    shared_ = true;
    scratch_.resize(plan.threads);
    std::atomic<size_t> items{list.size()};
    std::atomic<int32_t> notMade{0};
    const bool whole = runInZoneOrder(plan.spans, plan.zones, plan.threads, [&](size_t i, unsigned worker) {
        const Edge e = list[i];
        if (e.first == e.second) return true;
        if (e.first < 0 || e.second < 0) {
            notMade.fetch_add(1, std::memory_order_relaxed);
            return true;
        }
        Scratch& w = scratch_[worker];
        const Vec2 a = p_[e.first], b = p_[e.second];
        const auto [xmin, xmax] = reachOf(plan, a, b);
        const Reach reach{xmin, xmax, plan.level};
        // An edge alone touches what it will.
        const Reach* limit = plan.alone(i) ? nullptr : &reach;
        w.pieces.assign(1, e);
        while (!w.pieces.empty()) {
            const Edge piece = w.pieces.back();
            w.pieces.pop_back();
            const size_t before = w.pieces.size();
            const Step step = enforceOne(w, piece.first, piece.second, w.pieces, limit);
            if (step == Step::kBeyondReach) return false;
            if (step == Step::kNotMade) notMade.fetch_add(1, std::memory_order_relaxed);
            // Made in order, edges past the budget would not be taken.
            const size_t added = w.pieces.size() - before;
            if (added && items.fetch_add(added) + added > static_cast<size_t>(kEnforceEdgeBudget)) return false;
        }
        return true;
    });
    shared_ = false;
    failed = notMade.load();
    return whole;
}

} // namespace

int32_t enforceEdges(const std::vector<Vec2>& points, std::vector<int32_t>& triangles, std::vector<Edge> edges,
                     std::vector<int32_t>* changed) {
    if (changed) changed->clear();
    if (edges.empty()) return 0;
    // Fewer edges than plan() takes side by side are made in order: no need to ask for threads.
    const unsigned threads = edges.size() < kSideBySideEdges ? 1u : workThreads();
    for (bool sideBySide : {true, false}) {
        Enforcer enforcer(points, triangles, edges);
        // Into the internal numbering; a pair naming no vertex keeps its two ends apart
        // (-1, -2) unless they were equal, so that it still counts as not made.
        std::vector<Edge> list = edges;
        for (Edge& e : list) {
            const bool same = e.first == e.second;
            e.first = enforcer.vertexIn(e.first, -1);
            e.second = same ? e.first : enforcer.vertexIn(e.second, -2);
        }
        int32_t failed = 0;
        Enforcer::Plan plan;
        if (sideBySide && enforcer.plan(list, threads, plan)) {
            // Given up, the part made is dropped and the edges are made again one by one.
            if (!enforcer.runSideBySide(list, plan, failed)) continue;
        } else {
            failed = enforcer.run(list);
        }
        enforcer.writeBack(changed);
        return failed;
    }
    return 0; // not reached: the second pass always finishes
}

int32_t enforceEdges(const std::vector<Vec2>& points, std::vector<int32_t>& triangles, std::vector<int32_t>& neighbour,
                     std::vector<Edge> edges) {
    if (edges.empty()) return 0;
    if (neighbour.size() == triangles.size()) {
        const unsigned threads = edges.size() < kSideBySideEdges ? 1u : workThreads();
        Enforcer enforcer(points, triangles, neighbour, edges);
        for (bool sideBySide : {true, false}) {
            if (!enforcer.walkable()) break;
            std::vector<Edge> list = edges;
            for (Edge& e : list) {
                const bool same = e.first == e.second;
                e.first = enforcer.vertexIn(e.first, -1);
                e.second = same ? e.first : enforcer.vertexIn(e.second, -2);
            }
            int32_t failed = 0;
            Enforcer::Plan plan;
            const bool whole = sideBySide && enforcer.plan(list, threads, plan) ? enforcer.runSideBySide(list, plan, failed)
                                                                                 : (failed = enforcer.run(list), true);
            if (whole && !enforcer.lost()) return failed;
            // Given up side by side, the work is undone and made again one by one; a mesh the
            // walk cannot follow goes to the working copy.
            const bool lost = enforcer.lost();
            enforcer.undo();
            if (lost) break;
        }
    }
    std::vector<int32_t> changed;
    const int32_t failed = enforceEdges(points, triangles, std::move(edges), &changed);
    if (neighbour.size() != triangles.size() || !updateNeighbours(triangles, changed, neighbour)) neighbour.clear();
    return failed;
}

} // namespace kz
