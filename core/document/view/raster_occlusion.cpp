/*
 * Finds which stretches of a line the painted terrain leaves visible, where a greater depth means
 * nearer. visibleRuns walks the segment in even steps, asks rasterHides about each sample and
 * joins neighbouring visible samples into parameter ranges. Neither function writes to the raster,
 * so the terrain has to be painted into it beforehand.
 */
#include "core/document/view/raster_occlusion.h"

#include <algorithm>
#include <cmath>

namespace kz {

namespace {

// Samples a segment takes at most: a line across a huge view is still cheap.
constexpr double kMostSamples = 4096;

} // namespace

bool rasterHides(const DepthRaster& r, const RasterVertex& p, double tolerance) {
    if (r.width <= 0 || r.height <= 0 || r.depths.size() != size_t(r.width) * size_t(r.height)) return false;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.depth)) return false;
    const double cx = std::floor(p.x), cy = std::floor(p.y);
    // The 3 by 3 block read below must fit in the raster, so a point in an outermost row or column
    // counts as visible.
    if (cx < 1 || cy < 1 || cx > r.width - 2 || cy > r.height - 2) return false;
    const double limit = p.depth + tolerance;
    for (int32_t y = int32_t(cy) - 1; y <= int32_t(cy) + 1; ++y)
        for (int32_t x = int32_t(cx) - 1; x <= int32_t(cx) + 1; ++x) {
            const float d = r.depths[size_t(y) * size_t(r.width) + size_t(x)];
            if (d == DepthRaster::kFarDepth || double(d) <= limit) return false;
        }
    return true;
}

void visibleRuns(const DepthRaster& r, const RasterVertex& a, const RasterVertex& b, double tolerance,
                 std::vector<std::pair<double, double>>& runs) {
    runs.clear();
    const double length = std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    if (!std::isfinite(length)) {
        runs.push_back({0, 1});
        return;
    }
    const int32_t n = int32_t(std::clamp(std::ceil(length), 1.0, kMostSamples));
    double from = -1; // start of the open run, -1 while hidden
    for (int32_t i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        const RasterVertex q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.depth + (b.depth - a.depth) * t};
        const bool hidden = rasterHides(r, q, tolerance);
        // A run opens halfway back to the hidden sample before it: with n = 4 and the first
        // visible sample at t = 0.5, it starts at 0.375.
        if (!hidden && from < 0) from = i == 0 ? 0.0 : t - 0.5 / n;
        if (hidden && from >= 0) {
            // The run ends halfway to the hidden sample.
            runs.push_back({from, std::max(from, t - 0.5 / n)});
            from = -1;
        }
    }
    if (from >= 0) runs.push_back({from, 1});
}

} // namespace kz
