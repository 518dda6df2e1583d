#include "core/document/view/elevation_paint.h"

#include <algorithm>
#include <cmath>

#include "core/document/view/elevation_map_cache.h"
#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

// A vertex's position on a lattice: from the lattice's origin through the view's scale and
// rotation (never its centre), plus the lattice's fraction.
struct LatticeProjector {
    const RasterLattice& l;
    bool rotated;
    double k, c = 1, s = 0;

    LatticeProjector(const PlanRasterTransform& t, const RasterLattice& lattice)
        : l(lattice), rotated(!(t.rotation == 0)), k(t.scale * t.deviceScale) {
        if (rotated) {
            c = std::cos(t.rotation);
            s = std::sin(t.rotation);
        }
    }
    Vec2 operator()(Vec2 p) const {
        double dx = p.x - l.origin.x, dy = p.y - l.origin.y;
        if (rotated) {
            const double rx = dx * c - dy * s, ry = dx * s + dy * c;
            dx = rx;
            dy = ry;
        }
        return {dx * k + l.fraction.x, l.fraction.y - dy * k};
    }
};

// The world box of the raster pixels x0..x1, y0..y1, widened by a pixel on every side.
Box windowWorldBox(const PlanRasterTransform& t, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Box b;
    for (double x : {x0 - 1.0, x1 + 2.0})
        for (double y : {y0 - 1.0, y1 + 2.0}) b.add(planRasterWorld(t, {x, y}));
    return b;
}

// The triangles listed in the grid cells the box meets, ascending (a triangle is listed in every
// cell its box touches, so none that meets the box is missed). False without a grid index, or,
// for a whole image (`whole`), when the box covers so much of it that looking at every triangle is
// as quick: a part of the image (a pan's strip) always takes the triangles of its cells, however
// many, and never walks the whole surface.
bool trianglesMeeting(const SurfHeavy& s, const Box& box, bool whole, ElevationPaintWork& work) {
    const size_t count = s.triangles.size() / 3;
    if (s.gridColumns <= 0 || s.gridRows <= 0 || !(s.gridCell > 0) ||
        s.gridCells.size() != size_t(s.gridColumns) * size_t(s.gridRows) || !box.valid())
        return false;
    auto cellOf = [&](double v, double origin, int32_t n) {
        const double c = std::floor((v - origin) / s.gridCell);
        return static_cast<int32_t>(std::clamp(c, 0.0, double(n - 1)));
    };
    const int32_t c0 = cellOf(box.xmin, s.gridOriginX, s.gridColumns),
                  c1 = cellOf(box.xmax, s.gridOriginX, s.gridColumns);
    const int32_t r0 = cellOf(box.ymin, s.gridOriginY, s.gridRows), r1 = cellOf(box.ymax, s.gridOriginY, s.gridRows);
    if (whole && double(c1 - c0 + 1) * double(r1 - r0 + 1) > 0.5 * double(s.gridColumns) * double(s.gridRows))
        return false;
    std::vector<uint64_t>& bits = work.triangleBits;
    if (bits.size() != (count + 63) / 64) bits.assign((count + 63) / 64, 0);
    size_t lowest = bits.size(), highest = 0;
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c)
            for (const int32_t t : s.gridCells[size_t(r) * size_t(s.gridColumns) + size_t(c)]) {
                if (t < 0 || size_t(t) >= count) continue;
                const size_t word = size_t(t) >> 6;
                bits[word] |= uint64_t{1} << (t & 63);
                lowest = std::min(lowest, word);
                highest = std::max(highest, word);
            }
    work.candidates.clear();
    for (size_t word = lowest; word <= highest && word < bits.size(); ++word) {
        uint64_t v = bits[word];
        bits[word] = 0;
        while (v) {
            work.candidates.push_back(static_cast<int32_t>(word * 64 + size_t(__builtin_ctzll(v))));
            v &= v - 1;
        }
    }
    return true;
}

} // namespace

size_t ElevationPaintWork::heldBytes() const {
    return positions.capacity() * sizeof(Vec2) + raster.heldBytes() + candidates.capacity() * sizeof(int32_t) +
        triangleBits.capacity() * sizeof(uint64_t) + vertexBits.capacity() * sizeof(uint64_t);
}

void paintElevationWindow(ElevationPaintWork& work, const SurfHeavy& surface, ElevationShades shades,
                          const ElevationMapView& view, const RasterLattice& lattice, int32_t x0, int32_t y0,
                          int32_t x1, int32_t y1, std::vector<uint32_t>& pixels, const std::atomic<bool>* cancel) {
    const size_t nv = surface.vertices.size();
    if (work.positions.size() != nv) sizeBuffer(work.positions, nv);
    const LatticeProjector project(view.transform, lattice);
    Vec2* pos = work.positions.data();
    const bool whole = x0 == 0 && y0 == 0 && x1 == view.width - 1 && y1 == view.height - 1;
    const bool some = trianglesMeeting(surface, windowWorldBox(view.transform, x0, y0, x1, y1), whole, work);
    work.lookedAt = some ? work.candidates.size() : surface.triangles.size() / 3;
    // A few triangles: their corners on this thread (neighbours share them, so threads would
    // write the same places); many: every vertex, side by side.
    if (some && work.candidates.size() * 12 < nv) {
        // Their corners marked one bit each, then projected by runs of vertices side by side, each
        // vertex once.
        const int32_t* tri = surface.triangles.data();
        std::vector<uint64_t>& bits = work.vertexBits;
        if (bits.size() != (nv + 63) / 64) bits.assign((nv + 63) / 64, 0);
        for (const int32_t t : work.candidates)
            for (size_t k = 0; k < 3; ++k) {
                const int32_t v = tri[3 * size_t(t) + k];
                if (v >= 0 && size_t(v) < nv) bits[size_t(v) >> 6] |= uint64_t{1} << (v & 63);
            }
        splitRanges(bits.size(), 4096, [&](size_t from, size_t to) {
            for (size_t word = from; word < to; ++word) {
                for (uint64_t b = bits[word]; b; b &= b - 1) {
                    const size_t v = word * 64 + size_t(__builtin_ctzll(b));
                    pos[v] = project(surface.vertices[v].xy());
                }
                bits[word] = 0;
            }
        });
    } else {
        splitRanges(nv, 65536, [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) pos[i] = project(surface.vertices[i].xy());
        });
    }
    ElevationRaster r;
    r.width = view.width;
    r.height = view.height;
    r.scheme = view.scheme;
    r.bands = view.bands;
    r.alpha = view.alpha;
    r.positions = &work.positions;
    r.parameters = shades.parameters;
    r.shades = shades.shades;
    r.triangles = &surface.triangles;
    r.only = some ? &work.candidates : nullptr;
    r.offsetX = -lattice.wholeX;
    r.offsetY = -lattice.wholeY;
    r.cancel = cancel;
    if (!whole) {
        r.x0 = x0;
        r.y0 = y0;
        r.x1 = x1;
        r.y1 = y1;
    }
    rasterizeElevation(r, pixels, work.raster);
}

} // namespace kz
