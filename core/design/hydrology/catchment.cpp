#include "core/design/hydrology/catchment.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/design/hydrology/water_path.h"
#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/surface.h"

namespace kz {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kUnknown = -2, kStops = -1, kCaptured = -3;
constexpr size_t kMaxWalk = 200000;
constexpr int32_t kMaxDownstreamSteps = 3000;
constexpr size_t kMaxRingEdges = 2000000;

// Triangle i's three vertex indices, false when one is outside the vertex list.
bool corners(const Surface& s, size_t i, int32_t c[3]) {
    for (int k = 0; k < 3; ++k) {
        c[k] = s.triangles[3 * i + size_t(k)];
        if (c[k] < 0 || size_t(c[k]) >= s.vertices.size()) return false;
    }
    return true;
}

// triangleAt and elevationAt of one point in one pass over its grid cell: the triangle that
// triangleAt gives (or -1) and whether elevationAt gives an elevation (and which).
struct Located {
    int32_t triangle = -1;
    bool hasZ = false;
    double z = 0;
};

Located locate(const Surface& s, Vec2 p) {
    Located out;
    if (s.gridColumns <= 0 || s.gridRows <= 0) return out;
    const double fc = (p.x - s.gridOriginX) / s.gridCell;
    const double fr = (p.y - s.gridOriginY) / s.gridCell;
    if (!(fc > -1 && fc < s.gridColumns && fr > -1 && fr < s.gridRows)) return out;
    const size_t cell = size_t(int32_t(fr)) * size_t(s.gridColumns) + size_t(int32_t(fc));
    if (cell >= s.gridCells.size()) return out;
    const size_t nv = s.vertices.size();
    bool haveTriangle = false;
    for (const int32_t t : s.gridCells[cell]) {
        const size_t at = 3 * size_t(t);
        if (t < 0 || at + 2 >= s.triangles.size()) continue;
        const size_t ia = size_t(s.triangles[at]), ib = size_t(s.triangles[at + 1]), ic = size_t(s.triangles[at + 2]);
        if (ia >= nv || ib >= nv || ic >= nv) continue;
        const Vec3 &A = s.vertices[ia], &B = s.vertices[ib], &C = s.vertices[ic];
        if (!haveTriangle) {
            const double c1 = cross(B.xy() - A.xy(), p - A.xy()), c2 = cross(C.xy() - B.xy(), p - B.xy()),
                         c3 = cross(A.xy() - C.xy(), p - C.xy());
            if ((c1 >= -1e-9 && c2 >= -1e-9 && c3 >= -1e-9) || (c1 <= 1e-9 && c2 <= 1e-9 && c3 <= 1e-9)) {
                out.triangle = t;
                haveTriangle = true;
            }
        }
        if (!out.hasZ) {
            const double det = (B.y - C.y) * (A.x - C.x) + (C.x - B.x) * (A.y - C.y);
            if (std::fabs(det) >= 1e-14) {
                const double l1 = ((B.y - C.y) * (p.x - C.x) + (C.x - B.x) * (p.y - C.y)) / det;
                const double l2 = ((C.y - A.y) * (p.x - C.x) + (A.x - C.x) * (p.y - C.y)) / det;
                const double l3 = 1 - l1 - l2;
                if (l1 >= -1e-9 && l2 >= -1e-9 && l3 >= -1e-9) {
                    const double h = l1 * A.z + l2 * B.z + l3 * C.z;
                    if (std::isfinite(h)) {
                        out.z = h;
                        out.hasZ = true;
                    }
                }
            }
        }
        if (haveTriangle && out.hasZ) break;
    }
    return out;
}

struct Downstream {
    int32_t next = kStops;
    double leg = 0;
};

// Where the flow from triangle t goes: walked from its centroid down the planes until it enters
// the capture circle or another triangle whose centroid lies lower than t's.
Downstream downstreamOf(const Surface& s, int32_t t, const std::vector<Vec2>& centroid,
                        const std::vector<double>& centroidZ, const std::vector<uint8_t>& centroidHasZ, Vec2 outlet,
                        double radius, double step) {
    Downstream d;
    if (!centroidHasZ[size_t(t)]) return d;
    const double z0 = centroidZ[size_t(t)];
    Vec2 p = centroid[size_t(t)];
    double zc = z0, walked = 0;
    int32_t under = s.triangleAt(p);
    for (int32_t i = 0; i < kMaxDownstreamSteps; ++i) {
        const double zLimit = zc - 1e-7;
        bool moved = false;
        Located q;
        Vec2 qp;
        if (under >= 0) {
            const Vec2 g = s.planeGradient(under);
            if (length(g) > 1e-12) {
                qp = p - unitOrEast(g) * step;
                q = locate(s, qp);
                moved = q.hasZ && q.z < zLimit;
            }
        }
        if (!moved) {
            double best = 0;
            for (int k = 0; k < 16; ++k) {
                const double a = k * kPi / 8;
                const Vec2 c = p + Vec2{std::cos(a), std::sin(a)} * step;
                double z = 0;
                if (s.elevationAt(c, z) && z < zLimit && (!moved || z < best)) {
                    best = z;
                    qp = c;
                    moved = true;
                }
            }
            if (!moved) return d;
            q = locate(s, qp);
            q.z = best; // the elevation the candidate was chosen by
        }
        walked += distance(p, qp);
        zc = q.z;
        if (distance(qp, outlet) <= radius) {
            d.next = kCaptured;
            d.leg = walked;
            return d;
        }
        const int32_t t2 = q.triangle;
        if (t2 >= 0 && t2 != t && centroidHasZ[size_t(t2)] && centroidZ[size_t(t2)] < z0 - 1e-9) {
            d.next = t2;
            d.leg = walked;
            return d;
        }
        p = qp;
        under = t2;
    }
    return d;
}

} // namespace

CatchmentResult traceCatchment(const Surface& s, Vec2 outlet, double radius) {
    CatchmentResult result;
    const size_t count = s.triangles.size() / 3;
    if (count == 0 || count > kMaxCatchmentTriangles) return result;
    const double step = hydrologyStep(s);

    // Per triangle: centroid and its elevation (what elevationAt gives there), then the
    // downstream step of every triangle not captured, each on its own, side by side.
    std::vector<Vec2> centroid(count, Vec2{NAN, NAN});
    std::vector<double> centroidZ(count, 0);
    std::vector<uint8_t> centroidHasZ(count, 0), valid(count, 0);
    splitRanges(count, 20000, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            int32_t c[3];
            if (!corners(s, i, c)) continue;
            valid[i] = 1;
            const Vec3 &a = s.vertices[size_t(c[0])], &b = s.vertices[size_t(c[1])], &cc = s.vertices[size_t(c[2])];
            centroid[i] = {(a.x + b.x + cc.x) / 3, (a.y + b.y + cc.y) / 3};
            double z = 0;
            if (s.elevationAt(centroid[i], z)) {
                centroidZ[i] = z;
                centroidHasZ[i] = 1;
            }
        }
    });

    enum : uint8_t { kOpen = 0, kDrains = 1, kDry = 2, kOnWalk = 3 };
    std::vector<uint8_t> state(count, kOpen), inCatchment(count, 0);
    std::vector<double> flow(count, 0);
    for (size_t i = 0; i < count; ++i)
        if (valid[i] && distance(centroid[i], outlet) <= radius) state[i] = kDrains;
    const int32_t under = s.triangleAt(outlet);
    if (under >= 0) state[size_t(under)] = kDrains;
    for (size_t i = 0; i < count; ++i)
        if (state[i] == kDrains) inCatchment[i] = 1;

    std::vector<Downstream> down(count, Downstream{kUnknown, 0});
    splitRanges(count, 2000, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i)
            if (state[i] == kOpen)
                down[i] = valid[i]
                    ? downstreamOf(s, int32_t(i), centroid, centroidZ, centroidHasZ, outlet, radius, step)
                    : Downstream{};
    });

    // Walks in index order; each ends at the first triangle already decided, so every triangle
    // is decided once.
    std::vector<int32_t> walk;
    for (size_t i = 0; i < count; ++i) {
        if (state[i] != kOpen) continue;
        walk.clear();
        size_t cur = i;
        bool drains = false;
        double base = 0;
        for (;;) {
            if (state[cur] == kDrains) {
                drains = true;
                base = flow[cur];
                break;
            }
            if (state[cur] != kOpen) break; // dry, or a loop back onto this walk
            state[cur] = kOnWalk;
            walk.push_back(int32_t(cur));
            if (walk.size() > kMaxWalk) break;
            const int32_t next = down[cur].next;
            if (next == kCaptured) {
                drains = true;
                break;
            }
            if (next < 0) break;
            cur = size_t(next);
        }
        double total = base;
        for (size_t k = walk.size(); k-- > 0;) {
            const size_t w = size_t(walk[k]);
            state[w] = drains ? kDrains : kDry;
            if (drains) {
                total += down[w].leg;
                flow[w] = total;
                inCatchment[w] = 1;
            }
        }
    }

    // Measures, in blocks of a fixed size added in order, so that the sums do not depend on how
    // many threads ran.
    constexpr size_t kBlock = 8192;
    const size_t blocks = (count + kBlock - 1) / kBlock;
    struct Measure {
        double area = 0, longest = 0, zMax = -1e300, zMin = 1e300;
    };
    std::vector<Measure> measures(blocks);
    splitRanges(blocks, 4, [&](size_t first, size_t last) {
        for (size_t b = first; b < last; ++b) {
            Measure& m = measures[b];
            for (size_t i = b * kBlock, end = std::min(count, i + kBlock); i < end; ++i) {
                int32_t c[3];
                if (!inCatchment[i] || !corners(s, i, c)) continue;
                const Vec3 &p = s.vertices[size_t(c[0])], &q = s.vertices[size_t(c[1])], &r = s.vertices[size_t(c[2])];
                m.area += 0.5 * std::fabs(cross(q.xy() - p.xy(), r.xy() - p.xy()));
                m.longest = std::max(m.longest, flow[i]);
                m.zMax = std::max({m.zMax, p.z, q.z, r.z});
                m.zMin = std::min({m.zMin, p.z, q.z, r.z});
            }
        }
    });
    for (const Measure& m : measures) {
        result.area += m.area;
        result.longestFlow = std::max(result.longestFlow, m.longest);
        result.zMax = std::max(result.zMax, m.zMax);
        result.zMin = std::min(result.zMin, m.zMin);
    }

    // Boundary edges: an edge of exactly one draining triangle, kept as it runs in that
    // triangle. The edges are bucketed by their smaller vertex (a stable counting sort, linear
    // in the edges, in triangle order) and each vertex's few edges ordered by the larger one:
    // ascending pair order.
    struct Edge {
        int32_t other, from, to; // the pair's larger vertex; the edge as it runs
    };
    const size_t nv = s.vertices.size();
    std::vector<uint32_t> start(nv + 1, 0);
    auto eachEdge = [&](auto&& f) {
        for (size_t i = 0; i < count; ++i) {
            int32_t c[3];
            if (!inCatchment[i] || !corners(s, i, c)) continue;
            for (int k = 0; k < 3; ++k) f(c[k], c[(k + 1) % 3]);
        }
    };
    eachEdge([&](int32_t u, int32_t v) { ++start[size_t(std::min(u, v)) + 1]; });
    for (size_t v = 0; v < nv; ++v) start[v + 1] += start[v];
    std::vector<Edge> sorted(start[nv]);
    {
        std::vector<uint32_t> at(start.begin(), start.end() - 1);
        eachEdge([&](int32_t u, int32_t v) { sorted[at[size_t(std::min(u, v))]++] = {std::max(u, v), u, v}; });
    }
    struct Boundary {
        uint64_t pair;
        int32_t from, to;
    };
    // Vertex ranges side by side, each keeping its singles in order; joined in range order.
    constexpr size_t kVertexBlock = 65536;
    std::vector<std::vector<Boundary>> singles((nv + kVertexBlock - 1) / kVertexBlock);
    splitRanges(singles.size(), 2, [&](size_t first, size_t last) {
        for (size_t b = first; b < last; ++b)
            for (size_t v = b * kVertexBlock, end = std::min(nv, v + kVertexBlock); v < end; ++v) {
                const size_t lo = start[v], hi = start[v + 1];
                // An insertion sort: stable, and the runs are short.
                for (size_t k = lo + 1; k < hi; ++k)
                    for (size_t j = k; j > lo && sorted[j - 1].other > sorted[j].other; --j)
                        std::swap(sorted[j - 1], sorted[j]);
                for (size_t k = lo; k < hi;) {
                    size_t e = k + 1;
                    while (e < hi && sorted[e].other == sorted[k].other) ++e;
                    if (e - k == 1)
                        singles[b].push_back(
                            {uint64_t(v) << 32 | uint64_t(uint32_t(sorted[k].other)), sorted[k].from, sorted[k].to});
                    k = e;
                }
            }
    });
    sorted = {};
    std::vector<Boundary> boundary;
    for (const std::vector<Boundary>& part : singles) boundary.insert(boundary.end(), part.begin(), part.end());
    singles = {};
    // Grouped by start vertex, in ascending pair order within a group: the order a multimap
    // filled in pair order keeps.
    std::stable_sort(boundary.begin(), boundary.end(),
                     [](const Boundary& x, const Boundary& y) { return x.from < y.from; });
    std::vector<int32_t> starts;    // distinct start vertices, ascending
    std::vector<size_t> groupBegin; // first edge of each start's group
    for (size_t k = 0; k < boundary.size(); ++k)
        if (k == 0 || boundary[k].from != boundary[k - 1].from) {
            starts.push_back(boundary[k].from);
            groupBegin.push_back(k);
        }
    groupBegin.push_back(boundary.size());
    std::vector<size_t> cursor(groupBegin.begin(), groupBegin.end() - 1); // next edge not yet taken
    size_t remaining = boundary.size(), lowest = 0;
    auto groupOf = [&](int32_t v) -> ptrdiff_t {
        const auto it = std::lower_bound(starts.begin(), starts.end(), v);
        return it != starts.end() && *it == v ? it - starts.begin() : -1;
    };
    while (remaining > 0) {
        while (cursor[lowest] == groupBegin[lowest + 1]) ++lowest;
        const int32_t first = starts[lowest];
        int32_t v = first;
        std::vector<Vec2> ring;
        for (size_t n = 0; n < kMaxRingEdges; ++n) {
            const ptrdiff_t g = groupOf(v);
            if (g < 0 || cursor[size_t(g)] == groupBegin[size_t(g) + 1]) break;
            const Boundary& e = boundary[cursor[size_t(g)]++];
            --remaining;
            ring.push_back(s.vertices[size_t(v)].xy());
            v = e.to;
            if (v == first) break;
        }
        if (ring.size() >= 3) result.rings.push_back(std::move(ring));
    }
    return result;
}

} // namespace kz
