#include <algorithm>
#include <cmath>

#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/surface.h"
#include "core/geometry/tin/surface_build_steps.h"

namespace kz {

namespace {

// Each triangle's centroid is tested alone, so the triangles are split into ranges of at
// least this many run side by side.
constexpr size_t kTrianglesPerThread = size_t(1) << 16;

// Toggle of the even-odd test for the edge from vertex j to vertex i.
inline bool crossesRay(Vec2 pi, Vec2 pj, Vec2 p) {
    if ((pi.y > p.y) == (pj.y > p.y)) return false;
    return p.x < (p.y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y) + pi.x;
}

// A polygon's edges sorted into horizontal bands: only an edge whose y-range meets the
// band of a point can toggle its even-odd test, so each test looks at a few edges and
// gives exactly the answer of pointInPolygon.
class BandedPolygon {
public:
    explicit BandedPolygon(const std::vector<Vec2>& poly) : poly_(poly) {
        const size_t n = poly.size();
        for (const Vec2& v : poly) {
            ymin_ = std::min(ymin_, v.y);
            ymax_ = std::max(ymax_, v.y);
        }
        if (!(ymin_ <= ymax_) || !std::isfinite(ymin_) || !std::isfinite(ymax_)) {
            banded_ = false;
            return;
        }
        // About two edges per band, fewer bands when long edges would fill too many.
        bands_ = static_cast<int32_t>(std::clamp<size_t>(n / 2, 1, 65536));
        for (;;) {
            scale_ = ymax_ > ymin_ ? bands_ / (ymax_ - ymin_) : 0;
            if (bands_ == 1) break;
            size_t entries = 0;
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const double lo = std::min(poly[i].y, poly[j].y), hi = std::max(poly[i].y, poly[j].y);
                if (lo <= hi) entries += static_cast<size_t>(band(hi) - band(lo) + 1);
            }
            if (entries <= 32 * n + 1024) break;
            bands_ /= 2;
        }
        start_.assign(static_cast<size_t>(bands_) + 1, 0);
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<int32_t> fill;
            if (pass == 1) {
                for (int32_t b = 0; b < bands_; ++b) start_[b + 1] += start_[b];
                edges_.resize(static_cast<size_t>(start_[bands_]));
                fill.assign(start_.begin(), start_.end() - 1);
            }
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const double lo = std::min(poly[i].y, poly[j].y), hi = std::max(poly[i].y, poly[j].y);
                if (!(lo <= hi)) continue; // NaN: never toggles
                for (int32_t b = band(lo); b <= band(hi); ++b) {
                    if (pass == 0) ++start_[b + 1];
                    else edges_[fill[b]++] = static_cast<int32_t>(i);
                }
            }
        }
    }

    bool contains(Vec2 p) const {
        if (!banded_) return pointInPolygon(poly_, p);
        if (!(p.y >= ymin_ && p.y <= ymax_)) return false; // no edge can toggle
        const int32_t b = band(p.y);
        const size_t n = poly_.size();
        bool inside = false;
        for (int32_t k = start_[b]; k < start_[b + 1]; ++k) {
            const size_t i = static_cast<size_t>(edges_[k]);
            const size_t j = i == 0 ? n - 1 : i - 1;
            if (crossesRay(poly_[i], poly_[j], p)) inside = !inside;
        }
        return inside;
    }

private:
    int32_t band(double y) const {
        const double f = (y - ymin_) * scale_;
        if (!(f > 0)) return 0;
        return f >= bands_ - 1 ? bands_ - 1 : static_cast<int32_t>(f);
    }

    const std::vector<Vec2>& poly_;
    double ymin_ = 1e300, ymax_ = -1e300, scale_ = 0;
    bool banded_ = true;
    int32_t bands_ = 1;
    std::vector<int32_t> start_, edges_;
};

} // namespace

bool pointInPolygon(const std::vector<Vec2>& polygon, Vec2 p) {
    const size_t n = polygon.size();
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        if (crossesRay(polygon[i], polygon[j], p)) inside = !inside;
    return inside;
}

void filterByBoundaries(const std::vector<Vec3>& vertices, const std::vector<int32_t>& triangles,
                        const std::vector<std::vector<Vec2>>& boundaries, const std::vector<int32_t>& kinds,
                        std::vector<uint8_t>& removed) {
    struct Ring {
        BandedPolygon poly;
        int32_t kind; // 0 outer, 1 hide
    };
    std::vector<Ring> rings;
    bool bounded = false;
    for (size_t b = 0; b < boundaries.size(); ++b) {
        if (boundaries[b].size() < 3) continue;
        const int32_t kind = b < kinds.size() ? kinds[b] : 0;
        if (kind != 0 && kind != 1) continue;
        if (b < kinds.size() && kind == 0) bounded = true;
        rings.push_back({BandedPolygon(boundaries[b]), kind});
    }
    if (rings.empty()) return;
    splitRanges(triangles.size() / 3, kTrianglesPerThread, [&](size_t first, size_t last) {
        for (size_t t = first; t < last; ++t) {
            // Triangles scatter over the vertices: ask for the corners some triangles ahead.
            if (t + 16 < last)
                for (int k = 0; k < 3; ++k) __builtin_prefetch(&vertices[triangles[3 * (t + 16) + k]]);
            if (removed[t]) continue;
            const Vec3 &a = vertices[triangles[3 * t]], &b = vertices[triangles[3 * t + 1]],
                       &c = vertices[triangles[3 * t + 2]];
            const Vec2 centroid{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
            bool inside = false, hidden = false;
            for (const Ring& ring : rings) {
                if (ring.kind == 0 ? inside : hidden) continue; // already decided for this kind
                if (!ring.poly.contains(centroid)) continue;
                if (ring.kind == 0) inside = true;
                else hidden = true;
            }
            if (!((inside || !bounded) && !hidden)) removed[t] = 1;
        }
    });
}

} // namespace kz
