#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/geometry/tin/surface.h"

namespace kz {

// Toggle of the even-odd test for the edge from vertex j to vertex i.
inline bool crossesRay(Vec2 pi, Vec2 pj, Vec2 p) {
    if ((pi.y > p.y) == (pj.y > p.y)) return false;
    return p.x < (p.y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y) + pi.x;
}

// A polygon's edges sorted into horizontal bands: only an edge whose y-range meets the
// band of a point can toggle its even-odd test, so each test looks at a few edges and
// gives exactly the answer of pointInPolygon. It keeps a reference to the polygon, which must
// outlive it and not change.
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

} // namespace kz
