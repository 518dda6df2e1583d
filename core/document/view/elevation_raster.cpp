#include "core/document/view/elevation_raster.h"

#include <algorithm>
#include <cmath>

#include "core/document/view/elevation_ramp.h"

namespace kz {

namespace {

// Edge function of a -> b at p, positive left of the edge on a y-down raster for a triangle of
// positive area. It is always evaluated from the same endpoint order, so the two triangles of a
// shared edge see exactly opposite values.
double edgeValue(Vec2 a, Vec2 b, Vec2 p) {
    const bool swap = b.y < a.y || (b.y == a.y && b.x < a.x);
    const Vec2 u = swap ? b : a, v = swap ? a : b;
    const double e = (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
    return swap ? -e : e;
}

// Edges running up the raster or along +x keep the centres lying on them.
double edgeBias(Vec2 a, Vec2 b) { return (b.y < a.y || (b.y == a.y && b.x > a.x)) ? 1e-6 : -1e-6; }

uint32_t argb(uint32_t rgba, double shade, uint32_t alpha) {
    auto ch = [shade](uint32_t c) { return static_cast<uint32_t>(std::min(255, static_cast<int>(c * shade))); };
    return alpha << 24 | ch(rgba & 0xff) << 16 | ch(rgba >> 8 & 0xff) << 8 | ch(rgba >> 16 & 0xff);
}

} // namespace

void rasterizeElevation(const ElevationRaster& r, std::vector<uint32_t>& pixels) {
    pixels.assign(static_cast<size_t>(std::max(r.width, 0)) * static_cast<size_t>(std::max(r.height, 0)), 0u);
    if (r.width <= 0 || r.height <= 0 || !r.positions || !r.parameters || !r.shades) return;
    const std::vector<Vec2>& pos = *r.positions;
    const std::vector<float>& par = *r.parameters;
    const std::vector<float>& sh = *r.shades;
    const size_t nv = std::min({pos.size(), par.size(), sh.size()});
    const uint32_t alpha = std::min(r.alpha, 255u);
    for (size_t t = 0; t + 2 < r.triangles.size(); t += 3) {
        int32_t idx[3] = {r.triangles[t], r.triangles[t + 1], r.triangles[t + 2]};
        bool bad = false;
        for (int32_t i : idx) bad = bad || i < 0 || static_cast<size_t>(i) >= nv;
        if (bad) continue;
        Vec2 p0 = pos[static_cast<size_t>(idx[0])], p1 = pos[static_cast<size_t>(idx[1])],
             p2 = pos[static_cast<size_t>(idx[2])];
        // Positive area means clockwise on screen (y down): the interior is left of every edge.
        double area2 = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
        if (!(std::fabs(area2) >= 1e-12)) continue;
        if (area2 < 0) {
            std::swap(idx[1], idx[2]);
            std::swap(p1, p2);
            area2 = -area2;
        }
        const double ymin = std::min({p0.y, p1.y, p2.y}), ymax = std::max({p0.y, p1.y, p2.y});
        const double xmin = std::min({p0.x, p1.x, p2.x}), xmax = std::max({p0.x, p1.x, p2.x});
        if (!(ymax >= 0 && xmax >= 0 && ymin <= r.height && xmin <= r.width)) continue;
        const int row0 = std::max(0, static_cast<int>(std::floor(ymin)));
        const int row1 = std::min(r.height - 1, static_cast<int>(std::ceil(ymax)));
        const int col0 = std::max(0, static_cast<int>(std::floor(xmin)));
        const int col1 = std::min(r.width - 1, static_cast<int>(std::ceil(xmax)));
        const double q[3] = {par[static_cast<size_t>(idx[0])], par[static_cast<size_t>(idx[1])],
                             par[static_cast<size_t>(idx[2])]};
        const double s[3] = {sh[static_cast<size_t>(idx[0])], sh[static_cast<size_t>(idx[1])],
                             sh[static_cast<size_t>(idx[2])]};
        const bool flat = (std::fabs(q[0] - q[1]) + std::fabs(q[0] - q[2]) < 1e-4 &&
                           std::fabs(s[0] - s[1]) + std::fabs(s[0] - s[2]) < 0.001) ||
            static_cast<double>(col1 - col0) * (row1 - row0) <= 5;
        const uint32_t flatColour =
            argb(rampColor(r.scheme, r.bands, (q[0] + q[1] + q[2]) / 3), (s[0] + s[1] + s[2]) / 3, alpha);
        const double b12 = edgeBias(p1, p2), b20 = edgeBias(p2, p0), b01 = edgeBias(p0, p1);
        for (int row = row0; row <= row1; ++row) {
            uint32_t* line = pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(r.width);
            for (int col = col0; col <= col1; ++col) {
                const Vec2 c{col + 0.5, row + 0.5};
                // w0 weighs p0: the edge opposite it is p1 -> p2.
                const double w0 = edgeValue(p1, p2, c), w1 = edgeValue(p2, p0, c), w2 = edgeValue(p0, p1, c);
                if (!(w0 + b12 > 0 && w1 + b20 > 0 && w2 + b01 > 0)) continue;
                if (flat) {
                    line[col] = flatColour;
                    continue;
                }
                const double a = w0 / area2, b = w1 / area2, g = w2 / area2;
                line[col] = argb(rampColor(r.scheme, r.bands, a * q[0] + b * q[1] + g * q[2]),
                                 a * s[0] + b * s[1] + g * s[2], alpha);
            }
        }
    }
}

} // namespace kz
