#include "core/document/view/elevation_map_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/document/model/surface_style.h"
#include "core/document/view/elevation_ramp.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

constexpr size_t kHashBlockWords = size_t{1} << 17; // 1 MB of content per block

uint64_t rotl(uint64_t v, int k) { return v << k | v >> (64 - k); }

// Four independent lanes of multiply-rotate over the 8-byte words, so the multiplications overlap.
uint64_t hashWords(const unsigned char* p, size_t words) {
    constexpr uint64_t k = 0x9E3779B97F4A7C15ull;
    uint64_t lane[4] = {k, k ^ 1, k ^ 2, k ^ 3};
    size_t i = 0;
    for (; i + 4 <= words; i += 4)
        for (size_t l = 0; l < 4; ++l) {
            uint64_t w;
            std::memcpy(&w, p + 8 * (i + l), 8);
            lane[l] = rotl((lane[l] ^ w) * k, 27);
        }
    for (; i < words; ++i) {
        uint64_t w;
        std::memcpy(&w, p + 8 * i, 8);
        lane[0] = rotl((lane[0] ^ w) * k, 27);
    }
    Fnv64 h;
    for (uint64_t v : lane) h.u64(v);
    return h.value;
}

// Blocks of a byte run hashed side by side, then joined in order.
void hashBytes(Fnv64& h, const void* data, size_t bytes) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    const size_t words = bytes / 8, blocks = (words + kHashBlockWords - 1) / kHashBlockWords;
    std::vector<uint64_t> parts(blocks);
    splitRanges(blocks, 4, [&](size_t from, size_t to) {
        for (size_t b = from; b < to; ++b)
            parts[b] = hashWords(p + 8 * kHashBlockWords * b, std::min(kHashBlockWords, words - kHashBlockWords * b));
    });
    h.u64(bytes);
    for (uint64_t v : parts) h.u64(v);
    for (size_t i = 8 * words; i < bytes; ++i) h.byte(p[i]);
}

// Lowest and highest height of the vertices, block by block side by side.
void heightRange(const Surface& s, double& zmin, double& zmax) {
    constexpr size_t block = 262144;
    const size_t n = s.vertices.size(), blocks = (n + block - 1) / block;
    std::vector<double> lo(blocks, 1e300), hi(blocks, -1e300);
    splitRanges(blocks, 1, [&](size_t from, size_t to) {
        for (size_t b = from; b < to; ++b) {
            double a = 1e300, z = -1e300;
            for (size_t i = b * block; i < std::min(n, (b + 1) * block); ++i) {
                a = std::min(a, s.vertices[i].z);
                z = std::max(z, s.vertices[i].z);
            }
            lo[b] = a;
            hi[b] = z;
        }
    });
    zmin = 1e300;
    zmax = -1e300;
    for (size_t b = 0; b < blocks; ++b) {
        zmin = std::min(zmin, lo[b]);
        zmax = std::max(zmax, hi[b]);
    }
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

} // namespace

Vec2 planRasterPoint(const PlanRasterTransform& transform, Vec2 world) { return Projector(transform)(world); }

uint64_t surfaceContentHash(const Surface& s) {
    Fnv64 h;
    hashBytes(h, s.vertices.data(), s.vertices.size() * sizeof(Vec3));
    hashBytes(h, s.triangles.data(), s.triangles.size() * sizeof(int32_t));
    return h.value;
}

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
            m.pixels.capacity() * sizeof(uint32_t) + m.positions.capacity() * sizeof(Vec2) + m.raster.heldBytes();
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
                                                const ElevationMapView& view, uint64_t documentStamp) {
    const size_t nv = surface.vertices.size(), ni = surface.triangles.size();
    const bool sameRecord = map.checked && map.vertexCount == nv && map.indexCount == ni &&
        map.vertexData == surface.vertices.data() && map.indexData == surface.triangles.data();
    if (!sameRecord || map.checkedAtStamp != documentStamp) {
        ++cache.contentChecks;
        const uint64_t hash = surfaceContentHash(surface);
        if (!map.checked || hash != map.contentHash || map.vertexCount != nv || map.indexCount != ni) {
            map.shadingValid = map.imageValid = false;
            heightRange(surface, map.zmin, map.zmax);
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
    if (map.imageValid && map.view == view) return map.pixels;

    sizeBuffer(map.positions, nv);
    const Projector project(view.transform);
    Vec2* pos = map.positions.data();
    splitRanges(nv, 65536, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) pos[i] = project(surface.vertices[i].xy());
    });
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
    rasterizeElevation(r, map.pixels, map.raster);
    ++cache.imageBuilds;
    map.view = view;
    map.imageValid = true;
    return map.pixels;
}

} // namespace kz
