#include "core/document/view/elevation_map_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/document/model/surface_style.h"
#include "core/document/view/earlier_views.h"
#include "core/document/view/elevation_ramp.h"
#include "core/document/view/raster_shift.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

constexpr size_t kHashBlockWords = size_t{1} << 17; // 1 MB of content per block

// Blocks of a byte run hashed side by side, then joined in order.
void hashBytes(Fnv64& h, const void* data, size_t bytes) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    const size_t words = bytes / 8, blocks = (words + kHashBlockWords - 1) / kHashBlockWords;
    std::vector<uint64_t> parts(blocks);
    splitRanges(blocks, 4, [&](size_t from, size_t to) {
        for (size_t b = from; b < to; ++b)
            parts[b] = laneWordsHash(p + 8 * kHashBlockWords * b, std::min(kHashBlockWords, words - kHashBlockWords * b));
    });
    h.u64(bytes);
    for (uint64_t v : parts) h.u64(v);
    for (size_t i = 8 * words; i < bytes; ++i) h.byte(p[i]);
}

// Lowest and highest height of the vertices and the middle of their plan box to whole metres
// (0, 0 when it is not finite), block by block side by side.
void vertexRange(const Surface& s, double& zmin, double& zmax, Vec2& centre) {
    constexpr size_t block = 262144;
    const size_t n = s.vertices.size(), blocks = (n + block - 1) / block;
    std::vector<Vec3> lo(blocks, {1e300, 1e300, 1e300}), hi(blocks, {-1e300, -1e300, -1e300});
    splitRanges(blocks, 1, [&](size_t from, size_t to) {
        for (size_t b = from; b < to; ++b) {
            Vec3 a{1e300, 1e300, 1e300}, z{-1e300, -1e300, -1e300};
            for (size_t i = b * block; i < std::min(n, (b + 1) * block); ++i) {
                const Vec3& v = s.vertices[i];
                a = {std::min(a.x, v.x), std::min(a.y, v.y), std::min(a.z, v.z)};
                z = {std::max(z.x, v.x), std::max(z.y, v.y), std::max(z.z, v.z)};
            }
            lo[b] = a;
            hi[b] = z;
        }
    });
    Vec3 a{1e300, 1e300, 1e300}, z{-1e300, -1e300, -1e300};
    for (size_t b = 0; b < blocks; ++b) {
        a = {std::min(a.x, lo[b].x), std::min(a.y, lo[b].y), std::min(a.z, lo[b].z)};
        z = {std::max(z.x, hi[b].x), std::max(z.y, hi[b].y), std::max(z.z, hi[b].z)};
    }
    zmin = a.z;
    zmax = z.z;
    centre = {std::round(a.x / 2 + z.x / 2), std::round(a.y / 2 + z.y / 2)};
    if (!(std::fabs(centre.x) < 1e15 && std::fabs(centre.y) < 1e15)) centre = {0, 0};
}

struct Projector {
    const PlanRasterTransform& t;
    bool rotated;
    double c = 1, s = 0;

    explicit Projector(const PlanRasterTransform& transform) : t(transform), rotated(!(transform.rotation == 0)) {
        if (rotated) {
            c = std::cos(t.rotation);
            s = std::sin(t.rotation);
        }
    }
    Vec2 operator()(Vec2 p) const {
        double dx = (p.x - t.centre.x) * t.scale, dy = (p.y - t.centre.y) * t.scale;
        if (rotated) {
            const double rx = dx * c - dy * s, ry = dx * s + dy * c;
            dx = rx;
            dy = ry;
        }
        const Vec2 screen{t.anchor.x + dx, t.anchor.y - dy};
        return {(screen.x - t.origin.x) * t.deviceScale, (screen.y - t.origin.y) * t.deviceScale};
    }
};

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
// cell its box touches, so none that meets the box is missed). False without a grid index, or
// when the box covers so much of it that looking at every triangle is as quick.
bool trianglesMeeting(const Surface& s, const Box& box, ElevationMap& map) {
    const size_t count = s.triangles.size() / 3;
    if (s.gridColumns <= 0 || s.gridRows <= 0 || !(s.gridCell > 0) ||
        s.gridCells.size() != size_t(s.gridColumns) * size_t(s.gridRows) || !box.valid())
        return false;
    auto cellOf = [&](double v, double origin, int32_t n) {
        const double c = std::floor((v - origin) / s.gridCell);
        return static_cast<int32_t>(std::clamp(c, 0.0, double(n - 1)));
    };
    const int32_t c0 = cellOf(box.xmin, s.gridOriginX, s.gridColumns), c1 = cellOf(box.xmax, s.gridOriginX, s.gridColumns);
    const int32_t r0 = cellOf(box.ymin, s.gridOriginY, s.gridRows), r1 = cellOf(box.ymax, s.gridOriginY, s.gridRows);
    if (double(c1 - c0 + 1) * double(r1 - r0 + 1) > 0.5 * double(s.gridColumns) * double(s.gridRows)) return false;
    std::vector<uint64_t>& bits = map.triangleBits;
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
    map.candidates.clear();
    for (size_t word = lowest; word <= highest && word < bits.size(); ++word) {
        uint64_t v = bits[word];
        bits[word] = 0;
        while (v) {
            map.candidates.push_back(static_cast<int32_t>(word * 64 + size_t(__builtin_ctzll(v))));
            v &= v - 1;
        }
    }
    return true;
}

// Paints the pixels x0..x1, y0..y1 of the map's image for the view afresh: the triangles the grid
// index lists there when it helps, else all of them, with their corners projected first.
void paintWindow(ElevationMap& map, const Surface& surface, const ElevationMapView& view, const RasterLattice& lattice,
                 int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const size_t nv = surface.vertices.size();
    if (map.positions.size() != nv) sizeBuffer(map.positions, nv);
    const LatticeProjector project(view.transform, lattice);
    Vec2* pos = map.positions.data();
    const bool some = trianglesMeeting(surface, windowWorldBox(view.transform, x0, y0, x1, y1), map);
    // A few triangles: their corners on this thread (neighbours share them, so threads would
    // write the same places); many: every vertex, side by side.
    if (some && map.candidates.size() * 12 < nv) {
        // Their corners marked one bit each, then projected by runs of vertices side by side, each
        // vertex once.
        const int32_t* tri = surface.triangles.data();
        std::vector<uint64_t>& bits = map.vertexBits;
        if (bits.size() != (nv + 63) / 64) bits.assign((nv + 63) / 64, 0);
        for (const int32_t t : map.candidates)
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
    r.positions = &map.positions;
    r.parameters = &map.parameters;
    r.shades = &map.shades;
    r.triangles = &surface.triangles;
    r.only = some ? &map.candidates : nullptr;
    r.offsetX = -lattice.wholeX;
    r.offsetY = -lattice.wholeY;
    const bool whole = x0 == 0 && y0 == 0 && x1 == view.width - 1 && y1 == view.height - 1;
    if (!whole) {
        r.x0 = x0;
        r.y0 = y0;
        r.x1 = x1;
        r.y1 = y1;
    }
    rasterizeElevation(r, map.pixels, map.raster);
}

// True when an image of fromView on lattice `from` becomes the image of view on lattice by a move
// of whole raster pixels (dx, dy): false for any other change of the view, or a pan whose fraction
// of a pixel differs by the least (a rebuild would place every vertex elsewhere by that).
bool movedOnto(const ElevationMapView& fromView, const RasterLattice& from, const ElevationMapView& view,
               const RasterLattice& lattice, int32_t& dx, int32_t& dy) {
    ElevationMapView same = view;
    same.transform.centre = fromView.transform.centre;
    if (!(same == fromView) || !(lattice.origin == from.origin) || !(lattice.fraction == from.fraction)) return false;
    const double mx = lattice.wholeX - from.wholeX, my = lattice.wholeY - from.wholeY;
    if (!(std::fabs(mx) < view.width && std::fabs(my) < view.height)) return false;
    dx = static_cast<int32_t>(mx);
    dy = static_cast<int32_t>(my);
    return true;
}

// Everything of an image's view but where it looks and at what scale and turn: earlier images
// of another kind can serve no later view.
bool sameKind(const ElevationMapView& a, const ElevationMapView& b) {
    ElevationMapView c = b;
    c.transform.centre = a.transform.centre;
    c.transform.scale = a.transform.scale;
    c.transform.rotation = a.transform.rotation;
    return c == a;
}

// The image shown goes among the earlier ones (earlier_views.h), its pixels moved there or copied.
void keepEarlier(ElevationMap& map, bool copy) {
    keepEarlierState(
        map.earlier, map.view.width, map.view.height, kKeptElevationImages, kKeptElevationBytes,
        map.pixels.size() * sizeof(uint32_t),
        [&](const ElevationMap::Earlier& e, int32_t& dx, int32_t& dy) {
            return movedOnto(e.view, e.lattice, map.view, map.lattice, dx, dy);
        },
        [](const ElevationMap::Earlier& e) { return e.pixels.size() * sizeof(uint32_t); },
        [&](ElevationMap::Earlier& slot) {
            slot.view = map.view;
            slot.lattice = map.lattice;
            if (copy) slot.pixels.assign(map.pixels.begin(), map.pixels.end());
            else slot.pixels = std::move(map.pixels);
        });
}

// A pan of whole raster pixels, on the lattice of the image shown or of an earlier one: the one
// that keeps the most is moved by them and only the strips it uncovers are painted; the image
// shown before goes among the earlier ones. False (nothing done) when none keeps anything.
bool shiftImage(ElevationMapCache& cache, ElevationMap& map, const Surface& surface, const ElevationMapView& view,
                const RasterLattice& lattice) {
    const int32_t w = view.width, h = view.height;
    const size_t whole = size_t(w) * size_t(h);
    int32_t dx = 0, dy = 0;
    const bool shown = map.pixels.size() == whole && movedOnto(map.view, map.lattice, view, lattice, dx, dy);
    const size_t from = nearestEarlier(
        map.earlier, w, h, shown ? keptByMove(w, h, dx, dy) : 0,
        [&](const ElevationMap::Earlier& e, int32_t& mx, int32_t& my) {
            return e.pixels.size() == whole && movedOnto(e.view, e.lattice, view, lattice, mx, my);
        },
        dx, dy);
    if (from < map.earlier.size()) {
        ElevationMap::Earlier e = std::move(map.earlier[from]);
        map.earlier.erase(map.earlier.begin() + std::ptrdiff_t(from));
        if (sameKind(map.view, view)) keepEarlier(map, false);
        map.pixels = std::move(e.pixels);
        ++cache.earlierTaken;
    } else if (!shown || keptByMove(w, h, dx, dy) == 0) {
        return false;
    } else if (dx != 0 || dy != 0) {
        keepEarlier(map, true);
    }
    shiftRaster(map.pixels.data(), w, h, dx, dy, [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        paintWindow(map, surface, view, lattice, x0, y0, x1, y1);
    });
    return true;
}

// The quick image of the view (ElevationMap::quick) from the kept image nearest to its scale
// among those that show its middle: each pixel takes the kept pixel under its centre, or nothing.
// False when no kept image of its kind shows its middle.
bool quickImage(ElevationMap& map, const ElevationMapView& view) {
    const Vec2 middle = planRasterWorld(view.transform, {view.width / 2.0, view.height / 2.0});
    const ElevationMapView* best = nullptr;
    const std::vector<uint32_t>* pixels = nullptr;
    double nearest = 1e300;
    auto consider = [&](const ElevationMapView& v, const std::vector<uint32_t>& px) {
        if (!sameKind(v, view) || px.size() != size_t(v.width) * size_t(v.height)) return;
        const Vec2 at = planRasterPoint(v.transform, middle);
        if (!(at.x >= 0 && at.y >= 0 && at.x < v.width && at.y < v.height)) return;
        const double apart = std::fabs(std::log(v.transform.scale / view.transform.scale));
        if (apart < nearest) {
            nearest = apart;
            best = &v;
            pixels = &px;
        }
    };
    if (map.imageValid) consider(map.view, map.pixels);
    for (const ElevationMap::Earlier& e : map.earlier) consider(e.view, e.pixels);
    if (!best) return false;
    sizeBuffer(map.quick, size_t(view.width) * size_t(view.height));
    // The view's pixels go onto the kept image's by one affine map.
    auto onto = [&](double x, double y) {
        return planRasterPoint(best->transform, planRasterWorld(view.transform, {x, y}));
    };
    const Vec2 o = onto(0.5, 0.5);
    takeNearestPixels(pixels->data(), best->width, best->height, map.quick.data(), view.width, view.height, o,
                      onto(1.5, 0.5) - o, onto(0.5, 1.5) - o, 0u);
    return true;
}

} // namespace

Vec2 planRasterPoint(const PlanRasterTransform& transform, Vec2 world) { return Projector(transform)(world); }

RasterLattice rasterLattice(const ElevationMapView& view, Vec2 origin) {
    constexpr double kSteps = 4096, kFar = 1099511627776.0; // 2^40
    RasterLattice l;
    Vec2 at = planRasterPoint(view.transform, origin);
    if (!(std::fabs(at.x) < kFar && std::fabs(at.y) < kFar)) {
        origin = planRasterWorld(view.transform, {view.width / 2.0, view.height / 2.0});
        at = planRasterPoint(view.transform, origin);
        if (!(std::fabs(at.x) < kFar && std::fabs(at.y) < kFar)) at = {0, 0};
    }
    l.origin = origin;
    const double qx = std::round(at.x * kSteps) / kSteps, qy = std::round(at.y * kSteps) / kSteps;
    l.wholeX = std::floor(qx);
    l.wholeY = std::floor(qy);
    l.fraction = {qx - l.wholeX, qy - l.wholeY};
    return l;
}

Vec2 planRasterWorld(const PlanRasterTransform& t, Vec2 raster) {
    const double sx = raster.x / t.deviceScale + t.origin.x, sy = raster.y / t.deviceScale + t.origin.y;
    double dx = sx - t.anchor.x, dy = t.anchor.y - sy;
    if (!(t.rotation == 0)) {
        const double c = std::cos(t.rotation), s = std::sin(t.rotation);
        const double ux = dx * c + dy * s, uy = -dx * s + dy * c;
        dx = ux;
        dy = uy;
    }
    return {t.centre.x + dx / t.scale, t.centre.y + dy / t.scale};
}

uint64_t surfaceContentHash(const Surface& s) {
    Fnv64 h;
    hashBytes(h, s.vertices.data(), s.vertices.size() * sizeof(Vec3));
    hashBytes(h, s.triangles.data(), s.triangles.size() * sizeof(int32_t));
    return h.value;
}

namespace {

size_t earlierBytes(const ElevationMap& m) {
    size_t bytes = m.earlier.capacity() * sizeof(ElevationMap::Earlier);
    for (const ElevationMap::Earlier& e : m.earlier) bytes += e.pixels.capacity() * sizeof(uint32_t);
    return bytes;
}

} // namespace

ElevationMap& ElevationMapCache::mapOf(const Surface& surface) {
    for (ElevationMap& m : maps)
        if (m.surface == &surface && m.surfaceId == surface.id) {
            m.drawnThisPass = true;
            return m;
        }
    maps.emplace_back();
    maps.back().surface = &surface;
    maps.back().surfaceId = surface.id;
    maps.back().drawnThisPass = true;
    return maps.back();
}

size_t ElevationMapCache::heldBytes() const {
    size_t bytes = 0;
    for (const ElevationMap& m : maps)
        bytes += m.parameters.capacity() * sizeof(float) + m.shades.capacity() * sizeof(float) +
            m.pixels.capacity() * sizeof(uint32_t) + m.positions.capacity() * sizeof(Vec2) + m.raster.heldBytes() +
            earlierBytes(m) + m.candidates.capacity() * sizeof(int32_t) + m.triangleBits.capacity() * sizeof(uint64_t) +
            m.quick.capacity() * sizeof(uint32_t) + m.vertexBits.capacity() * sizeof(uint64_t);
    return bytes;
}

void ElevationMapCache::beginPass() {
    for (ElevationMap& m : maps) m.drawnThisPass = false;
}

void ElevationMapCache::endPass() {
    maps.erase(std::remove_if(maps.begin(), maps.end(), [](const ElevationMap& m) { return !m.drawnThisPass; }),
               maps.end());
}

const std::vector<uint32_t>& updateElevationMap(ElevationMapCache& cache, ElevationMap& map, const Surface& surface,
                                                const ElevationMapView& view, uint64_t documentStamp, bool quick) {
    map.quickShown = false;
    if (!quick && !map.quick.empty()) std::vector<uint32_t>().swap(map.quick);
    const size_t nv = surface.vertices.size(), ni = surface.triangles.size();
    const bool sameRecord = map.checked && map.vertexCount == nv && map.indexCount == ni &&
        map.vertexData == surface.vertices.data() && map.indexData == surface.triangles.data();
    if (!sameRecord || map.checkedAtStamp != documentStamp) {
        ++cache.contentChecks;
        const uint64_t hash = surfaceContentHash(surface);
        if (!map.checked || hash != map.contentHash || map.vertexCount != nv || map.indexCount != ni) {
            map.shadingValid = map.imageValid = false;
            vertexRange(surface, map.zmin, map.zmax, map.centre);
        }
        map.checked = true;
        map.checkedAtStamp = documentStamp;
        map.contentHash = hash;
        map.vertexCount = nv;
        map.indexCount = ni;
        map.vertexData = surface.vertices.data();
        map.indexData = surface.triangles.data();
    }

    const bool bySlope = view.scheme == kSlopeRamp;
    if (!map.shadingValid || map.shadingBySlope != bySlope || !(map.shadingStrength == view.shading) ||
        !(map.shadingFactor == view.zfactor)) {
        SurfaceStyle style;
        style.colorScheme = view.scheme;
        style.reliefShading = view.shading;
        vertexShading(surface, style, map.zmin, std::max(map.zmax - map.zmin, 1e-9), view.zfactor, map.parameters,
                      map.shades);
        ++cache.shadingBuilds;
        map.shadingValid = true;
        map.shadingBySlope = bySlope;
        map.shadingStrength = view.shading;
        map.shadingFactor = view.zfactor;
        map.imageValid = false;
    }
    if (!map.imageValid) map.earlier.clear();
    if (map.imageValid && map.view == view) return map.pixels;
    map.earlier.erase(std::remove_if(map.earlier.begin(), map.earlier.end(),
                                     [&](const ElevationMap::Earlier& e) { return !sameKind(e.view, view); }),
                      map.earlier.end());
    const RasterLattice lattice = rasterLattice(view, map.centre);
    if (map.imageValid && shiftImage(cache, map, surface, view, lattice)) {
        ++cache.imageShifts;
        map.view = view;
        map.lattice = lattice;
        return map.pixels;
    }
    if (quick && quickImage(map, view)) {
        ++cache.quickImages;
        map.quickShown = true;
        return map.quick;
    }
    if (map.imageValid && sameKind(map.view, view)) keepEarlier(map, false);
    sizeBuffer(map.pixels, size_t(std::max(view.width, 0)) * size_t(std::max(view.height, 0)));
    paintWindow(map, surface, view, lattice, 0, 0, view.width - 1, view.height - 1);
    ++cache.imageBuilds;
    map.view = view;
    map.lattice = lattice;
    map.imageValid = true;
    return map.pixels;
}

} // namespace kz
