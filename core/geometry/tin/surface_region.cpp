#include "core/geometry/tin/surface_region.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/geometry/base/fnv_hash.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

// Cells of one try at most before the region is made coarser: a triangle of a few kilometres in
// cells of a few centimetres must not ask for them by the billion.
constexpr size_t kMaxTryCells = size_t(1) << 22;
// Beyond this a cell index would not be exact in a double.
constexpr double kMaxCellIndex = 4.0e15;

bool cellIndex(double v, double cell, int64_t& out) {
    const double f = std::floor(v / cell);
    if (!(std::fabs(f) < kMaxCellIndex)) return false;
    out = int64_t(f);
    return true;
}

// Separating axes of a triangle and an axis-aligned box (closed): the box's two axes, then each
// edge's normal with the third corner on its inner side.
bool triangleMeetsBox(Vec2 a, Vec2 b, Vec2 c, double x0, double y0, double x1, double y1) {
    if (std::max({a.x, b.x, c.x}) < x0 || std::min({a.x, b.x, c.x}) > x1) return false;
    if (std::max({a.y, b.y, c.y}) < y0 || std::min({a.y, b.y, c.y}) > y1) return false;
    const Vec2 p[3] = {a, b, c};
    const Vec2 box[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int e = 0; e < 3; ++e) {
        const Vec2 u = p[e], v = p[(e + 1) % 3], w = p[(e + 2) % 3];
        const double side = (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
        if (side == 0) continue; // no area: the boxes decide
        bool apart = true;
        for (const Vec2& q : box) {
            const double s = (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x);
            if (side > 0 ? s >= 0 : s <= 0) {
                apart = false;
                break;
            }
        }
        if (apart) return false;
    }
    return true;
}

bool finitePlan(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The cells (row, column) of one try; false when they would be too many or a corner is not finite
// enough to place.
bool cellsOf(const Surface& s, const std::vector<int32_t>& triangles, const std::vector<Vec2>& misses,
             const std::vector<Box>& boxes, double cell, std::vector<std::pair<int64_t, int64_t>>& cells) {
    cells.clear();
    for (const Box& b : boxes) {
        int64_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
        if (!cellIndex(b.xmin, cell, c0) || !cellIndex(b.xmax, cell, c1) || !cellIndex(b.ymin, cell, r0) ||
            !cellIndex(b.ymax, cell, r1))
            return false;
        if (double(c1 - c0 + 1) * double(r1 - r0 + 1) > double(kMaxTryCells)) return false;
        for (int64_t r = r0; r <= r1; ++r)
            for (int64_t c = c0; c <= c1; ++c) cells.emplace_back(r, c);
        if (cells.size() > kMaxTryCells) return false;
    }
    for (int32_t t : triangles) {
        size_t ia = 0, ib = 0, ic = 0;
        if (!s.cornersOf(t, ia, ib, ic)) continue;
        const Vec3 &A = s.vertices[ia], &B = s.vertices[ib], &C = s.vertices[ic];
        if (!finitePlan(A) || !finitePlan(B) || !finitePlan(C)) continue;
        int64_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
        if (!cellIndex(std::min({A.x, B.x, C.x}), cell, c0) || !cellIndex(std::max({A.x, B.x, C.x}), cell, c1) ||
            !cellIndex(std::min({A.y, B.y, C.y}), cell, r0) || !cellIndex(std::max({A.y, B.y, C.y}), cell, r1))
            return false;
        if (double(c1 - c0 + 1) * double(r1 - r0 + 1) > double(kMaxTryCells)) return false;
        for (int64_t r = r0; r <= r1; ++r)
            for (int64_t c = c0; c <= c1; ++c)
                if (triangleMeetsBox(A.xy(), B.xy(), C.xy(), double(c) * cell, double(r) * cell, double(c + 1) * cell,
                                     double(r + 1) * cell))
                    cells.emplace_back(r, c);
        if (cells.size() > kMaxTryCells) return false;
    }
    for (Vec2 p : misses) {
        int64_t c = 0, r = 0;
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue; // a query no triangle could answer
        if (!cellIndex(p.x, cell, c) || !cellIndex(p.y, cell, r)) return false;
        cells.emplace_back(r, c);
        if (cells.size() > kMaxTryCells) return false;
    }
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return true;
}

uint64_t triangleStamp(Vec3 a, Vec3 b, Vec3 c) {
    // Started at its least corner, its turn kept: the same triangle gives the same stamp wherever
    // the lists hold it.
    const auto less = [](const Vec3& p, const Vec3& q) {
        return p.x != q.x ? p.x < q.x : p.y != q.y ? p.y < q.y : p.z < q.z;
    };
    if (less(b, a) && !less(c, b)) std::swap(a, b), std::swap(b, c);     // b least: b c a
    else if (less(c, a) && less(c, b)) std::swap(a, c), std::swap(b, c); // c least: c a b
    FnvWords h;
    for (const Vec3& v : {a, b, c})
        for (double x : {v.x, v.y, v.z}) h.f64(x);
    return h.value;
}

constexpr double kMicrometre = 1e-6;

// The grid point a record keeps, as its reader makes it again: whole micrometres times 1e-6.
Vec2 onMicrometres(Vec2 p) {
    // Within what a record reads back exactly (kMaxMicrometres).
    if (!(std::fabs(p.x) < 1e9) || !(std::fabs(p.y) < 1e9)) return {NAN, NAN};
    return {double(std::llround(p.x / kMicrometre)) * kMicrometre,
            double(std::llround(p.y / kMicrometre)) * kMicrometre};
}

// p in the open triangle, either winding.
bool strictlyInside(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
    const double c1 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const double c2 = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
    const double c3 = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
    return (c1 > 0 && c2 > 0 && c3 > 0) || (c1 < 0 && c2 < 0 && c3 < 0);
}

// The triangle of s holding p as the grid index finds it (edges included), -1 for none; notes
// nothing.
int32_t holdingTriangle(const Surface& s, Vec2 p) {
    const auto cell = s.gridCellAt(p);
    if (!cell) return -1;
    for (const int32_t t : *cell) {
        size_t ia = 0, ib = 0, ic = 0;
        if (!s.cornersOf(t, ia, ib, ic)) continue;
        const Vec2 A = s.vertices[ia].xy(), B = s.vertices[ib].xy(), C = s.vertices[ic].xy();
        const double c1 = cross(B - A, p - A), c2 = cross(C - B, p - B), c3 = cross(A - C, p - C);
        if ((c1 >= 0 && c2 >= 0 && c3 >= 0) || (c1 <= 0 && c2 <= 0 && c3 <= 0)) return t;
    }
    return -1;
}

// The corners of the triangle holding p whose heights weigh in a height at p, each by its place
// and height, in the order of their places; 0 where no triangle holds p.
uint64_t supportStamp(const Surface& s, Vec2 p) {
    const int32_t t = holdingTriangle(s, p);
    size_t ix[3] = {0, 0, 0};
    if (t < 0 || !s.cornersOf(t, ix[0], ix[1], ix[2])) return 0;
    const Vec3 &A = s.vertices[ix[0]], &B = s.vertices[ix[1]], &C = s.vertices[ix[2]];
    const double det = (B.y - C.y) * (A.x - C.x) + (C.x - B.x) * (A.y - C.y);
    std::vector<Vec3> weigh;
    if (std::fabs(det) < 1e-14) {
        weigh = {A, B, C};
    } else {
        const double l1 = ((B.y - C.y) * (p.x - C.x) + (C.x - B.x) * (p.y - C.y)) / det;
        const double l2 = ((C.y - A.y) * (p.x - C.x) + (A.x - C.x) * (p.y - C.y)) / det;
        const double l3 = 1 - l1 - l2;
        constexpr double kNone = 1e-9; // as a height query takes a corner to weigh nothing
        if (l1 > kNone) weigh.push_back(A);
        if (l2 > kNone) weigh.push_back(B);
        if (l3 > kNone) weigh.push_back(C);
    }
    std::sort(weigh.begin(), weigh.end(), [](const Vec3& a, const Vec3& b) {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    });
    FnvWords h;
    h.u64(weigh.size());
    for (const Vec3& v : weigh)
        for (double x : {v.x, v.y, v.z}) h.f64(x);
    return h.value;
}

} // namespace

double regionCellOf(const Surface& s) {
    const double c = s.gridCell / 2;
    return s.gridColumns > 0 && s.gridRows > 0 && c > 0 && std::isfinite(c) ? c : 0;
}

bool regionOf(const Surface& s, const std::vector<int32_t>& triangles, const std::vector<uint8_t>& corners,
              const std::vector<Vec2>& misses, const std::vector<Box>& boxes, double cell, SurfaceRegion& out) {
    // Each triangle read by a point where what was read of it stands: inside it on a micrometre
    // grid where that grid still puts it inside (a sliver thinner than that is kept in the
    // cells), on the edge or at the corner exactly.
    std::vector<Vec2> inside, onEdges, atCorners;
    std::vector<int32_t> inCells;
    if (triangles.size() > kMaxRegionTriangles) inCells = triangles;
    else
        for (size_t i = 0; i < triangles.size(); ++i) {
            const int32_t t = triangles[i];
            size_t ix[3] = {0, 0, 0};
            if (!s.cornersOf(t, ix[0], ix[1], ix[2])) continue;
            const Vec3 &A = s.vertices[ix[0]], &B = s.vertices[ix[1]], &C = s.vertices[ix[2]];
            const uint8_t used = i < corners.size() ? uint8_t(corners[i] & 7) : uint8_t(7);
            const int count = (used & 1) + ((used >> 1) & 1) + ((used >> 2) & 1);
            if (count == 1 || count == 2) {
                Vec2 sum{0, 0};
                for (int k = 0; k < 3; ++k)
                    if (used & (1 << k)) sum = sum + s.vertices[ix[k]].xy();
                const Vec2 at = count == 1 ? sum : Vec2{sum.x / 2, sum.y / 2};
                if (std::isfinite(at.x) && std::isfinite(at.y)) (count == 1 ? atCorners : onEdges).push_back(at);
                else inCells.push_back(t);
                continue;
            }
            const Vec2 centre{(A.x + B.x + C.x) / 3, (A.y + B.y + C.y) / 3};
            const Vec2 p = onMicrometres(centre);
            if (std::isfinite(p.x) && std::isfinite(p.y) && strictlyInside(A.xy(), B.xy(), C.xy(), p))
                inside.push_back(p);
            else inCells.push_back(t);
        }
    for (std::vector<Vec2>* list : {&onEdges, &atCorners}) {
        std::sort(list->begin(), list->end(), [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    std::sort(inside.begin(), inside.end(), [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    inside.erase(std::unique(inside.begin(), inside.end(), [](Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }),
                 inside.end());
    std::vector<std::pair<int64_t, int64_t>> cells;
    for (int k = 0; k < 64 && cell > 0 && std::isfinite(cell); ++k, cell *= 2) {
        if (!cellsOf(s, inCells, misses, boxes, cell, cells)) continue;
        std::vector<SurfaceRegion::Run> runs;
        bool fits = true;
        for (const auto& [r, c] : cells) {
            if (!runs.empty() && runs.back().row == r && runs.back().to + 1 == c) {
                runs.back().to = c;
                continue;
            }
            if (runs.size() == kMaxRegionRuns) {
                fits = false;
                break;
            }
            runs.push_back({r, c, c});
        }
        if (!fits) continue;
        out.cell = cell;
        out.runs = std::move(runs);
        out.inside = std::move(inside);
        out.onEdges = std::move(onEdges);
        out.atCorners = std::move(atCorners);
        return true;
    }
    return false;
}

namespace {

// The stamp kept for what the digest names while the mesh stands, or made and kept.
template <class Make> uint64_t keptStamp(const Surface& s, uint64_t digest, const Make& make) {
    Surface::ReadStamps& kept = s.readStamps;
    if (kept.changeCount != s.changeCount) {
        kept.stamps.clear();
        kept.changeCount = s.changeCount;
    }
    for (const auto& [d, stamp] : kept.stamps)
        if (d == digest) return stamp;
    const uint64_t stamp = make();
    if (kept.stamps.size() < 64) kept.stamps.emplace_back(digest, stamp);
    return stamp;
}

uint64_t regionDigest(const SurfaceRegion& region) {
    FnvWords h;
    h.f64(region.cell);
    h.u64(uint64_t(region.indexCell) | uint64_t(region.heightRange) << 1);
    for (const SurfaceRegion::Run& r : region.runs)
        for (int64_t v : {r.row, r.from, r.to}) h.i64(v);
    for (const std::vector<Vec2>* list : {&region.inside, &region.onEdges, &region.atCorners}) {
        h.u64(list->size());
        for (Vec2 p : *list) {
            h.f64(p.x);
            h.f64(p.y);
        }
    }
    return h.value;
}

uint64_t regionStampNow(const Surface& s, const SurfaceRegion& region);
uint64_t wholeStampNow(const Surface& s);

} // namespace

uint64_t regionStamp(const Surface& s, const SurfaceRegion& region) {
    return keptStamp(s, regionDigest(region), [&] { return regionStampNow(s, region); });
}

uint64_t wholeSurfaceStamp(const Surface& s) {
    return keptStamp(s, 0, [&] { return wholeStampNow(s); });
}

namespace {

uint64_t regionStampNow(const Surface& s, const SurfaceRegion& region) {
    FnvWords h;
    if (region.indexCell) h.f64(s.gridCell);
    if (region.heightRange) {
        double lo = 1e300, hi = -1e300;
        for (const Vec3& v : s.vertices)
            if (std::isfinite(v.z)) lo = std::min(lo, v.z), hi = std::max(hi, v.z);
        h.f64(lo);
        h.f64(hi);
    }
    const int32_t columns = s.gridColumns, rows = s.gridRows;
    if (columns <= 0 || rows <= 0 || !(s.gridCell > 0) || s.gridCells.size() != size_t(columns) * size_t(rows)) {
        h.u64(0); // no index: no query is answered anywhere
        return h.value;
    }
    const size_t count = s.triangles.size() / 3;
    std::vector<int32_t> candidates;
    std::vector<uint64_t> met;
    // At each point the corners that weigh in a height there now (those it was read from while
    // they stand as they were).
    for (const std::vector<Vec2>* list : {&region.inside, &region.onEdges, &region.atCorners}) {
        h.u64(list->size());
        for (Vec2 p : *list) h.u64(supportStamp(s, p));
    }
    // The grid cells a span of the plane falls in, clamped to the grid.
    const auto span = [&](double lo, double hi, double origin, int32_t n, int32_t& first, int32_t& last) {
        const double f = std::floor((lo - origin) / s.gridCell), l = std::floor((hi - origin) / s.gridCell);
        first = f < 0 ? 0 : f > n - 1 ? n : int32_t(f);
        last = l > n - 1 ? n - 1 : l < 0 ? -1 : int32_t(l);
    };
    for (const SurfaceRegion::Run& run : region.runs) {
        const double x0 = double(run.from) * region.cell, x1 = double(run.to + 1) * region.cell;
        const double y0 = double(run.row) * region.cell, y1 = double(run.row + 1) * region.cell;
        int32_t c0 = 0, c1 = -1, r0 = 0, r1 = -1;
        // A triangle is listed in every grid cell its box meets; the cells beside the run's own
        // hold those whose box reaches into it across a cell's edge.
        span(x0, x1, s.gridOriginX, columns, c0, c1);
        span(y0, y1, s.gridOriginY, rows, r0, r1);
        c0 = std::max(c0 - 1, 0);
        r0 = std::max(r0 - 1, 0);
        c1 = std::min(c1 + 1, columns - 1);
        r1 = std::min(r1 + 1, rows - 1);
        candidates.clear();
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c)
                for (int32_t t : s.gridCells[size_t(r) * size_t(columns) + size_t(c)])
                    if (t >= 0 && size_t(t) < count) candidates.push_back(t);
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (int32_t t : candidates) {
            size_t ia = 0, ib = 0, ic = 0;
            if (!s.cornersOf(t, ia, ib, ic)) continue;
            const Vec3 &A = s.vertices[ia], &B = s.vertices[ib], &C = s.vertices[ic];
            if (triangleMeetsBox(A.xy(), B.xy(), C.xy(), x0, y0, x1, y1)) met.push_back(triangleStamp(A, B, C));
        }
    }
    std::sort(met.begin(), met.end());
    met.erase(std::unique(met.begin(), met.end()), met.end());
    h.u64(met.size());
    for (uint64_t v : met) h.u64(v);
    return h.value;
}

uint64_t wholeStampNow(const Surface& s) {
    FnvWords h;
    h.u64(s.vertices.size());
    for (const Vec3& v : s.vertices)
        for (double x : {v.x, v.y, v.z}) h.f64(x);
    h.u64(s.triangles.size());
    for (int32_t t : s.triangles) h.i64(t);
    return h.value;
}

} // namespace

std::string regionText(const SurfaceRegion& region) {
    char b[64];
    std::snprintf(b, sizeof b, "%.17g %d|", region.cell, (region.indexCell ? 1 : 0) | (region.heightRange ? 2 : 0));
    std::string out = b;
    int64_t x = 0, y = 0;
    for (size_t i = 0; i < region.inside.size(); ++i) {
        const int64_t px = std::llround(region.inside[i].x / kMicrometre),
                      py = std::llround(region.inside[i].y / kMicrometre);
        if (i) out.append(" ");
        out.append(std::to_string(px - x)).append(",").append(std::to_string(py - y));
        x = px;
        y = py;
    }
    for (const std::vector<Vec2>* list : {&region.onEdges, &region.atCorners}) {
        out.append("|");
        for (size_t i = 0; i < list->size(); ++i) {
            char p[64];
            std::snprintf(p, sizeof p, "%s%.17g,%.17g", i ? " " : "", (*list)[i].x, (*list)[i].y);
            out.append(p);
        }
    }
    out.append("|");
    int64_t row = 0;
    for (size_t i = 0; i < region.runs.size(); ++i) {
        const SurfaceRegion::Run& r = region.runs[i];
        if (i == 0 || r.row != row) {
            if (i) out.append(";");
            out.append(std::to_string(r.row)).append(":");
            row = r.row;
        } else {
            out.append(",");
        }
        out.append(std::to_string(r.from));
        if (r.to != r.from) out.append("-").append(std::to_string(r.to));
    }
    return out;
}

bool readRegionText(std::string_view text, SurfaceRegion& region) {
    SurfaceRegion r;
    const auto number = [&text](auto& v) {
        const auto got = std::from_chars(text.data(), text.data() + text.size(), v);
        if (got.ec != std::errc()) return false;
        text.remove_prefix(size_t(got.ptr - text.data()));
        return true;
    };
    const auto take = [&text](char c) {
        if (text.empty() || text.front() != c) return false;
        text.remove_prefix(1);
        return true;
    };
    int flags = 0;
    if (!number(r.cell) || !(r.cell > 0) || !std::isfinite(r.cell) || !take(' ') || !number(flags) || flags < 0 ||
        flags > 3 || !take('|'))
        return false;
    r.indexCell = (flags & 1) != 0;
    r.heightRange = (flags & 2) != 0;
    // The points, each from the one before, within the count a record keeps and the micrometres
    // that read back to themselves through a double (2^50, a million kilometres).
    constexpr int64_t kExact = int64_t(1) << 53, kMaxMicrometres = int64_t(1) << 50;
    const auto within = [](int64_t v) { return v <= kMaxMicrometres && v >= -kMaxMicrometres; };
    int64_t x = 0, y = 0;
    while (!take('|')) {
        if (!r.inside.empty() && !take(' ')) return false;
        int64_t dx = 0, dy = 0;
        if (r.inside.size() == kMaxRegionTriangles || !number(dx) || !take(',') || !number(dy)) return false;
        if (!within(dx) || !within(dy)) return false;
        x += dx;
        y += dy;
        if (!within(x) || !within(y)) return false;
        r.inside.push_back({double(x) * kMicrometre, double(y) * kMicrometre});
    }
    for (std::vector<Vec2>* list : {&r.onEdges, &r.atCorners})
        while (!take('|')) {
            if (!list->empty() && !take(' ')) return false;
            Vec2 p;
            if (list->size() == kMaxRegionTriangles || !number(p.x) || !take(',') || !number(p.y) ||
                !std::isfinite(p.x) || !std::isfinite(p.y))
                return false;
            list->push_back(p);
        }
    const auto exact = [](int64_t v) { return v <= kExact && v >= -kExact; };
    while (!text.empty()) {
        int64_t row = 0;
        if (!number(row) || !take(':') || !exact(row)) return false;
        do {
            SurfaceRegion::Run run{row, 0, 0};
            if (!number(run.from) || !exact(run.from)) return false;
            run.to = run.from;
            if (take('-') && (!number(run.to) || run.to < run.from || !exact(run.to))) return false;
            if (!r.runs.empty()) {
                const SurfaceRegion::Run& last = r.runs.back();
                if (run.row < last.row || (run.row == last.row && run.from <= last.to + 1)) return false;
            }
            if (r.runs.size() == kMaxRegionRuns) return false;
            r.runs.push_back(run);
        } while (take(','));
        if (!text.empty() && (!take(';') || text.empty())) return false;
    }
    region = std::move(r);
    return true;
}

} // namespace kz
