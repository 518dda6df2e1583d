#include "core/geometry/tin/tin_volumes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/geometry/tin/surface.h"
#include "core/geometry/tin/surface_build_steps.h"

namespace kz {

void clipPolygonToEdge(ClipPolygon& polygon, Vec2 from, Vec2 to) {
    const int32_t n = polygon.n;
    if (n <= 0) return;
    const double ex = to.x - from.x, ey = to.y - from.y;
    double side[ClipPolygon::kCapacity];
    bool kept = false, dropped = false;
    for (int32_t i = 0; i < n; ++i) {
        side[i] = (polygon.v[i].y - from.y) * ex - (polygon.v[i].x - from.x) * ey;
        (side[i] >= 0 ? kept : dropped) = true;
    }
    // Wholly on one side the step keeps every vertex as it is, or none.
    if (!dropped) return;
    if (!kept) {
        polygon.n = 0;
        return;
    }
    double ix[ClipPolygon::kCapacity], iy[ClipPolygon::kCapacity];
    for (int32_t i = 0; i < n; ++i) {
        ix[i] = polygon.v[i].x;
        iy[i] = polygon.v[i].y;
    }
    int32_t m = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t j = i + 1 < n ? i + 1 : 0;
        const double se = side[i], sf = side[j];
        if (se >= 0 && m < ClipPolygon::kCapacity) polygon.v[m++] = {ix[i], iy[i]};
        if ((se >= 0) != (sf >= 0) && m < ClipPolygon::kCapacity) {
            const double f = se / (se - sf);
            polygon.v[m++] = {ix[i] + (ix[j] - ix[i]) * f, iy[i] + (iy[j] - iy[i]) * f};
        }
    }
    polygon.n = m;
}

void addPrismVolumes(const ClipPolygon& polygon, const double* d, double& fill, double& cut, double& area) {
    const int32_t n = polygon.n;
    if (n < 3) return;
    const Vec2 p0 = polygon.v[0];
    for (int32_t i = 2; i < n; ++i) {
        const Vec2 p1 = polygon.v[i - 1], p2 = polygon.v[i];
        const double A = std::fabs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) / 2;
        if (!(A > 0)) continue;
        area += A;
        const double a = d[0], b = d[i - 1], c = d[i];
        const double V = (a + b + c) * A / 3; // signed prism volume
        if (!(a < 0) && !(b < 0) && !(c < 0)) {
            fill += V;
        } else if (!(a > 0) && !(b > 0) && !(c > 0)) {
            cut -= V;
        } else {
            const bool pa = a > 0, pb = b > 0, pc = c > 0;
            double t = a, u = b, w = c;
            if (pa == pb) {
                t = c, u = a, w = b;
            } else if (pa == pc) {
                t = b, u = a, w = c;
            }
            // The corner beyond the zero line is a pyramid over the lone vertex t.
            const double D = 3 * (t - u) * (t - w);
            const double v = std::fabs(D) > 1e-300 ? A * t * t * t / D : 0;
            if (t > 0) {
                fill += v;
                cut += v - V;
            } else {
                cut -= v;
                fill += V - v;
            }
        }
    }
}

namespace {

// A triangle's three corners, or false for a vertex index out of range.
bool cornersOf(const Surface& s, size_t t, Vec3& a, Vec3& b, Vec3& c) {
    const size_t at = 3 * t, nv = s.vertices.size();
    const int32_t ia = s.triangles[at], ib = s.triangles[at + 1], ic = s.triangles[at + 2];
    if (ia < 0 || ib < 0 || ic < 0 || size_t(ia) >= nv || size_t(ib) >= nv || size_t(ic) >= nv) return false;
    a = s.vertices[size_t(ia)];
    b = s.vertices[size_t(ib)];
    c = s.vertices[size_t(ic)];
    return true;
}

bool finite(const Vec3& a, const Vec3& b, const Vec3& c) {
    return std::isfinite(a.x + a.y + a.z + b.x + b.y + b.z + c.x + c.y + c.z);
}

// The corners of a triangle that can be measured: indices in range, every coordinate finite.
bool corners(const Surface& s, size_t t, Vec3& a, Vec3& b, Vec3& c) {
    return cornersOf(s, t, a, b, c) && finite(a, b, c);
}

double min3(double a, double b, double c) { return a < b ? (a < c ? a : c) : (b < c ? b : c); }
double max3(double a, double b, double c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }

double doubledArea(const Vec3& a, const Vec3& b, const Vec3& c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// z = z0 + gx (x - x0) + gy (y - y0): the plane through a triangle, taken about its first corner
// so that large map coordinates cost no precision.
struct Plane {
    double x0 = 0, y0 = 0, z0 = 0, gx = 0, gy = 0;
    double at(Vec2 p) const { return z0 + gx * (p.x - x0) + gy * (p.y - y0); }
};

Plane planeThrough(const Vec3& a, const Vec3& b, const Vec3& c, double area2) {
    Plane p{a.x, a.y, a.z, 0, 0};
    p.gx = ((b.z - a.z) * (c.y - a.y) - (c.z - a.z) * (b.y - a.y)) / area2;
    p.gy = ((c.z - a.z) * (b.x - a.x) - (b.z - a.z) * (c.x - a.x)) / area2;
    return p;
}

// Takes the differences at the corners of one measured polygon into the range.
void takeCorners(const ClipPolygon& polygon, const double* d, DifferenceRange* range) {
    if (!range || polygon.n < 3) return;
    // A clip with no area is where two triangles only touch (a shared edge or corner of surfaces
    // side by side): no part of the overlap, so none of the range. Measured against the clip's
    // own size, relative to its first corner, so that survey coordinates round no sliver in.
    const Vec2 o = polygon.v[0];
    double area2 = 0, span = 0;
    for (int32_t i = 1; i < polygon.n; ++i) {
        const Vec2 u = polygon.v[i], w = polygon.v[i + 1 < polygon.n ? i + 1 : 0];
        area2 += (u.x - o.x) * (w.y - o.y) - (w.x - o.x) * (u.y - o.y);
        span = std::max({span, std::fabs(u.x - o.x), std::fabs(u.y - o.y)});
    }
    if (!(std::fabs(area2) > 1e-9 * span * span)) return;
    for (int32_t i = 0; i < polygon.n; ++i) {
        if (!std::isfinite(d[i])) continue;
        if (!range->any || d[i] < range->least) range->least = d[i], range->leastAt = polygon.v[i];
        if (!range->any || d[i] > range->most) range->most = d[i], range->mostAt = polygon.v[i];
        range->any = true;
    }
}

void levelMode(const Surface& base, double level, double& cut, double& fill, double& area, DifferenceRange* range) {
    const size_t count = base.triangles.size() / 3;
    ClipPolygon tri;
    tri.n = 3;
    for (size_t t = 0; t < count; ++t) {
        Vec3 a, b, c;
        if (!corners(base, t, a, b, c)) continue;
        if (doubledArea(a, b, c) < 0) std::swap(b, c);
        if (std::fabs(doubledArea(a, b, c)) < 1e-14) continue;
        tri.v[0] = a.xy();
        tri.v[1] = b.xy();
        tri.v[2] = c.xy();
        const double d[3] = {level - a.z, level - b.z, level - c.z};
        addPrismVolumes(tri, d, fill, cut, area);
        takeCorners(tri, d, range);
    }
}

// The grid cell range [first, last] of a coordinate span: truncation toward zero, clamped.
void cellRange(double lo, double hi, double origin, double cell, int32_t count, int32_t& first, int32_t& last) {
    const double f = std::trunc((lo - origin) / cell), l = std::trunc((hi - origin) / cell);
    first = f < 0 ? 0 : f > count ? count : int32_t(f);
    last = l > count - 1 ? count - 1 : l < -1 ? -1 : int32_t(l);
}

// The columns [first, last] of the grid row whose band [y0, y1] a triangle crosses, within
// [c0, c1]; false when it misses the band. The band is widened a little and the columns by one
// on each side, so that a point of the triangle that the grid puts in this row lies in them
// whatever the rounding.
bool rowColumns(Vec3 a, Vec3 b, Vec3 c, double y0, double y1, const Surface& base, int32_t c0, int32_t c1,
                int32_t& first, int32_t& last) {
    const double margin = base.gridCell * 1e-6;
    y0 -= margin;
    y1 += margin;
    double lo = 1e300, hi = -1e300;
    const Vec3 p[3] = {a, b, c};
    for (int32_t i = 0; i < 3; ++i) {
        const Vec3 u = p[i], v = p[(i + 1) % 3];
        if (u.y >= y0 && u.y <= y1) {
            lo = std::min(lo, u.x);
            hi = std::max(hi, u.x);
        }
        if (u.y == v.y) continue;
        for (const double y : {y0, y1})
            if ((y - u.y) * (y - v.y) <= 0) {
                const double x = u.x + (v.x - u.x) * ((y - u.y) / (v.y - u.y));
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    }
    if (!(lo <= hi)) return false;
    cellRange(lo, hi, base.gridOriginX, base.gridCell, base.gridColumns, first, last);
    first = std::max(first - 1, c0);
    last = std::min(last + 1, c1);
    return first <= last;
}

// Cut, fill and area of one comparison triangle k against the base triangles under it.
struct Overlay {
    const Surface& base;
    const Surface& other;
    std::vector<int32_t>& stamp;
    DifferenceRange* range = nullptr;
    double cut = 0, fill = 0, area = 0;
    ClipPolygon poly;
    double d[ClipPolygon::kCapacity];
    // The base triangles met under one comparison triangle, each keyed by the cell where a scan of
    // the comparison triangle's whole box meets it first (the first cell of its own box within
    // that box: the grid lists a triangle in every cell of its box, in index order) and then by
    // its index: measured in that order, the sums come out as that scan's would, bit for bit.
    std::vector<uint64_t> met;

    void measure(size_t k, Vec3 a, Vec3 b, Vec3 c) {
        if (doubledArea(a, b, c) < 0) std::swap(b, c);
        const double area2 = doubledArea(a, b, c);
        if (std::fabs(area2) < 1e-14) return;
        const Plane top = planeThrough(a, b, c, area2);
        const double xmin = min3(a.x, b.x, c.x), xmax = max3(a.x, b.x, c.x);
        const double ymin = min3(a.y, b.y, c.y), ymax = max3(a.y, b.y, c.y);
        const int32_t columns = base.gridColumns, rows = base.gridRows;
        int32_t c0, c1, r0, r1;
        cellRange(xmin, xmax, base.gridOriginX, base.gridCell, columns, c0, c1);
        cellRange(ymin, ymax, base.gridOriginY, base.gridCell, rows, r0, r1);
        const int32_t number = int32_t(k);
        const size_t baseCount = base.triangles.size() / 3;
        // Only the cells the triangle crosses are looked in: a long thin one crosses few of its box's.
        met.clear();
        for (int32_t r = r0; r <= r1; ++r) {
            int32_t from = 0, to = -1;
            const double y0 = base.gridOriginY + r * base.gridCell;
            if (!rowColumns(a, b, c, y0, y0 + base.gridCell, base, c0, c1, from, to)) continue;
            for (int32_t col = from; col <= to; ++col) {
                const size_t cell = size_t(r) * size_t(columns) + size_t(col);
                if (cell >= base.gridCells.size()) break;
                for (const int32_t bt : base.gridCells[cell]) {
                    if (bt < 0 || size_t(bt) >= baseCount || stamp[size_t(bt)] == number) continue;
                    stamp[size_t(bt)] = number;
                    Vec3 p, q, s;
                    if (!cornersOf(base, size_t(bt), p, q, s)) continue;
                    if (xmin > max3(p.x, q.x, s.x) || min3(p.x, q.x, s.x) > xmax || ymin > max3(p.y, q.y, s.y) ||
                        min3(p.y, q.y, s.y) > ymax || !finite(p, q, s))
                        continue;
                    const double fc = (min3(p.x, q.x, s.x) - base.gridOriginX) / base.gridCell;
                    const double fr = (min3(p.y, q.y, s.y) - base.gridOriginY) / base.gridCell;
                    const size_t first = size_t(std::max(cellIndex(fr, rows), r0)) * size_t(columns) +
                        size_t(std::max(cellIndex(fc, columns), c0));
                    met.push_back((uint64_t(first) << 32) | uint64_t(uint32_t(bt)));
                }
            }
        }
        std::sort(met.begin(), met.end());
        for (const uint64_t key : met) {
            const size_t bt = size_t(key & 0xffffffffu);
            base.noteTriangleRead(int32_t(bt)); // the base is read under the comparison alone
            Vec3 p, q, s;
            cornersOf(base, bt, p, q, s);
            if (doubledArea(p, q, s) >= 0) std::swap(q, s); // clockwise: p, s, q runs counter-clockwise
            poly.n = 3;
            poly.v[0] = a.xy();
            poly.v[1] = b.xy();
            poly.v[2] = c.xy();
            clipPolygonToEdge(poly, p.xy(), s.xy());
            clipPolygonToEdge(poly, s.xy(), q.xy());
            clipPolygonToEdge(poly, q.xy(), p.xy());
            if (poly.n < 3) continue;
            const double baseArea2 = doubledArea(p, q, s);
            Plane under{p.x, p.y, (p.z + q.z + s.z) / 3, 0, 0};
            if (std::fabs(baseArea2) >= 1e-18) under = planeThrough(p, q, s, baseArea2);
            for (int32_t i = 0; i < poly.n; ++i) d[i] = top.at(poly.v[i]) - under.at(poly.v[i]);
            addPrismVolumes(poly, d, fill, cut, area);
            takeCorners(poly, d, range);
        }
    }
};

// The comparison triangles in the order of the comparison's own grid cells, each at the cell of
// its box's lower corner, where the grid lists it: neighbours come one after another, so the
// base triangles under them stay in the cache. False, with nothing measured, when a triangle is
// not found there (a grid older than the vertices): then the list order must be used.
bool measureByCells(Overlay& o, size_t measurable) {
    const Surface& s = o.other;
    const int32_t columns = s.gridColumns, rows = s.gridRows;
    if (columns <= 0 || rows <= 0 || s.gridCells.size() != size_t(columns) * size_t(rows)) return false;
    size_t found = 0;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t col = 0; col < columns; ++col)
            for (const int32_t t : s.gridCells[size_t(r) * size_t(columns) + size_t(col)]) {
                Vec3 a, b, c;
                if (t < 0 || size_t(t) >= s.triangles.size() / 3 || !corners(s, size_t(t), a, b, c)) continue;
                if (cellIndex((min3(a.x, b.x, c.x) - s.gridOriginX) / s.gridCell, columns) != col ||
                    cellIndex((min3(a.y, b.y, c.y) - s.gridOriginY) / s.gridCell, rows) != r)
                    continue;
                o.measure(size_t(t), a, b, c);
                ++found;
            }
    return found == measurable;
}

void comparisonMode(const Surface& base, const Surface& other, double& cut, double& fill, double& area,
                    DifferenceRange* range) {
    if (base.gridColumns <= 0 || base.gridRows <= 0 || !(base.gridCell > 0)) return;
    // The comparison triangle a base triangle was last clipped against: a base triangle listed in
    // several cells under one comparison triangle is measured once, and nothing is ever cleared.
    std::vector<int32_t> stamp(base.triangles.size() / 3, -1);
    const size_t count = other.triangles.size() / 3;
    size_t measurable = 0;
    for (size_t k = 0; k < count; ++k) {
        Vec3 a, b, c;
        measurable += corners(other, k, a, b, c);
    }
    Overlay o{base, other, stamp, range};
    if (!measureByCells(o, measurable)) {
        o.cut = o.fill = o.area = 0;
        if (range) *range = {};
        std::fill(stamp.begin(), stamp.end(), -1);
        for (size_t k = 0; k < count; ++k) {
            Vec3 a, b, c;
            if (corners(other, k, a, b, c)) o.measure(k, a, b, c);
        }
    }
    cut = o.cut;
    fill = o.fill;
    area = o.area;
}

} // namespace

void volumeBetween(const Surface& base, const Surface* comparison, double level, double& cut, double& fill,
                   double& area) {
    cut = fill = area = 0;
    (comparison ? *comparison : base).noteWholeRead(); // every triangle of it is measured
    if (comparison) comparisonMode(base, *comparison, cut, fill, area, nullptr);
    else levelMode(base, level, cut, fill, area, nullptr);
}

DifferenceRange differenceRange(const Surface& base, const Surface* comparison, double level) {
    DifferenceRange range;
    double cut = 0, fill = 0, area = 0;
    (comparison ? *comparison : base).noteWholeRead();
    if (comparison) comparisonMode(base, *comparison, cut, fill, area, &range);
    else levelMode(base, level, cut, fill, area, &range);
    return range;
}

} // namespace kz
