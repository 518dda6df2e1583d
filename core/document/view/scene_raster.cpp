#include "core/document/view/scene_raster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "core/document/model/surface_style.h"
#include "core/document/view/elevation_ramp.h"
#include "core/geometry/base/split_ranges.h"

namespace kz {

namespace {

// Sub-pixel steps per raster pixel: positions are taken to 1/16 pixel so that edge tests are
// exact integer sums.
constexpr int32_t kUnit = 16;
// Beyond this many raster pixels from the origin the products of the integer edge test could
// overflow; such triangles (a close zoom on a large one) are tested in doubles.
constexpr double kExactLimit = 33554432.0; // 2^25
// Meshes smaller than this are painted on the calling thread alone.
constexpr size_t kBandedTriangles = 16384;

uint32_t argbOfRgba(uint32_t c) { return 0xff000000u | (c & 0xffu) << 16 | (c & 0xff00u) | (c >> 16 & 0xffu); }

uint32_t darker(uint32_t argb) {
    auto ch = [argb](int shift) { return uint32_t(double(argb >> shift & 0xffu) * 0.55) << shift; };
    return 0xff000000u | ch(16) | ch(8) | ch(0);
}

// Ramp colour (red in the low byte) times a light factor, as a raster pixel.
uint32_t litPixel(uint32_t rgba, double light) {
    auto ch = [rgba, light](int shift) {
        const double v = double(rgba >> shift & 0xffu) * light;
        return uint32_t(v >= 255 ? 255 : v > 0 ? v : 0);
    };
    return 0xff000000u | ch(0) << 16 | ch(8) << 8 | ch(16);
}

struct Corner {
    double depth = 0, parameter = 0, light = 1;
};

// How one triangle is coloured.
struct Look {
    uint32_t face = kPlainFace, edge = kPlainEdge;
    bool wire = false, smooth = false;
    int32_t scheme = 0, bands = 0;
};

struct Box2i {
    int32_t c0 = 0, c1 = -1, r0 = 0, r1 = -1;
};

template <class T> struct Triangle {
    T x[3], y[3];
    Corner k[3];
    T area = 0;
};

template <class T> T position(double v) {
    if constexpr (std::is_integral_v<T>) return T(std::llround(v * kUnit));
    else return v * kUnit;
}

// Orders the corners counter-clockwise (positive area); false for a triangle without area.
template <class T> bool orient(Triangle<T>& t) {
    t.area = (t.x[1] - t.x[0]) * (t.y[2] - t.y[0]) - (t.y[1] - t.y[0]) * (t.x[2] - t.x[0]);
    if constexpr (std::is_integral_v<T>) {
        if (t.area == 0) return false;
    } else {
        if (std::fabs(t.area) < 1e-12 * kUnit * kUnit) return false;
    }
    if (t.area < 0) {
        std::swap(t.x[1], t.x[2]);
        std::swap(t.y[1], t.y[2]);
        std::swap(t.k[1], t.k[2]);
        t.area = -t.area;
    }
    return true;
}

template <class T> Box2i boxOf(const Triangle<T>& t, int32_t width, int32_t height) {
    const double xmin = double(std::min({t.x[0], t.x[1], t.x[2]})) / kUnit;
    const double xmax = double(std::max({t.x[0], t.x[1], t.x[2]})) / kUnit;
    const double ymin = double(std::min({t.y[0], t.y[1], t.y[2]})) / kUnit;
    const double ymax = double(std::max({t.y[0], t.y[1], t.y[2]})) / kUnit;
    Box2i b;
    b.c0 = int32_t(std::max(0.0, std::floor(xmin)));
    b.c1 = int32_t(std::min(double(width - 1), std::ceil(xmax)));
    b.r0 = int32_t(std::max(0.0, std::floor(ymin)));
    b.r1 = int32_t(std::min(double(height - 1), std::ceil(ymax)));
    return b;
}

// Fills the triangle's pixels within rows from..to (inclusive) of its box.
template <class T>
void fill(DepthRaster& r, const Triangle<T>& t, const Box2i& b, int32_t from, int32_t to, const Look& look) {
    // Edge k runs from corner k + 1 to corner k + 2; its weight is that of corner k.
    T ax[3], ay[3], dx[3], dy[3], bias[3];
    double nearEdge[3];
    const T tie = std::is_integral_v<T> ? T(1) : std::numeric_limits<T>::denorm_min();
    for (int k = 0; k < 3; ++k) {
        const int a = (k + 1) % 3, e = (k + 2) % 3;
        ax[k] = t.x[a];
        ay[k] = t.y[a];
        dx[k] = t.x[e] - t.x[a];
        dy[k] = t.y[e] - t.y[a];
        // A centre on the edge is inside when a step right (or, on a level edge, down) enters.
        const bool owned = dy[k] < 0 || (dy[k] == 0 && dx[k] > 0);
        bias[k] = owned ? T(0) : tie;
        nearEdge[k] = 0.8 * std::hypot(double(dx[k]), double(dy[k])) * kUnit;
    }
    const double inverse = 1.0 / double(t.area);
    const size_t width = size_t(r.width);
    for (int32_t row = std::max(from, b.r0); row <= std::min(to, b.r1); ++row) {
        const T py = T(row) * kUnit + kUnit / 2, px = T(b.c0) * kUnit + kUnit / 2;
        T w[3];
        for (int k = 0; k < 3; ++k) w[k] = (py - ay[k]) * dx[k] - (px - ax[k]) * dy[k];
        uint32_t* colors = r.colors.data() + size_t(row) * width;
        float* depths = r.depths.data() + size_t(row) * width;
        for (int32_t col = b.c0; col <= b.c1; ++col) {
            if (w[0] >= bias[0] && w[1] >= bias[1] && w[2] >= bias[2]) {
                const double w0 = double(w[0]), w1 = double(w[1]), w2 = double(w[2]);
                const float depth = float((t.k[0].depth * w0 + t.k[1].depth * w1 + t.k[2].depth * w2) * inverse);
                if (depth >= depths[col]) {
                    depths[col] = depth;
                    uint32_t c = look.face;
                    if (look.wire && (w0 < nearEdge[0] || w1 < nearEdge[1] || w2 < nearEdge[2])) c = look.edge;
                    else if (look.smooth) {
                        const double p =
                            (t.k[0].parameter * w0 + t.k[1].parameter * w1 + t.k[2].parameter * w2) * inverse;
                        const double l = (t.k[0].light * w0 + t.k[1].light * w1 + t.k[2].light * w2) * inverse;
                        c = litPixel(rampColor(look.scheme, look.bands, p), l);
                    }
                    colors[col] = c;
                }
            }
            for (int k = 0; k < 3; ++k) w[k] -= dy[k] * kUnit;
        }
    }
}

bool finite(const RasterVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.depth); }

bool exact(const RasterVertex& v) { return std::fabs(v.x) < kExactLimit && std::fabs(v.y) < kExactLimit; }

class MeshPainter {
public:
    MeshPainter(DepthRaster& r, const RasterMesh& m) : r_(r), m_(m) {
        const size_t n = m.at->size();
        smoothPossible_ = m.elevationMap && !m.triangleLines && m.style && m.parameters && m.shades &&
            m.parameters->size() >= n && m.shades->size() >= n;
        worldColours_ = m.elevationMap && m.style && m.world && m.world->size() >= n;
    }

    // Paints every triangle's part within rows from..to.
    void rows(int32_t from, int32_t to) const {
        const std::vector<int32_t>& tris = *m_.triangles;
        const std::vector<RasterVertex>& at = *m_.at;
        const size_t n = at.size();
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const int32_t i0 = tris[t], i1 = tris[t + 1], i2 = tris[t + 2];
            if (i0 < 0 || i1 < 0 || i2 < 0 || size_t(i0) >= n || size_t(i1) >= n || size_t(i2) >= n) continue;
            const RasterVertex* v[3] = {&at[size_t(i0)], &at[size_t(i1)], &at[size_t(i2)]};
            // Cheap rejection of triangles wholly outside the band.
            const double ylo = std::min({v[0]->y, v[1]->y, v[2]->y}), yhi = std::max({v[0]->y, v[1]->y, v[2]->y});
            if (!(yhi >= from - 1) || !(ylo <= to + 1)) continue;
            if (!finite(*v[0]) || !finite(*v[1]) || !finite(*v[2])) continue;
            const int32_t index[3] = {i0, i1, i2};
            if (exact(*v[0]) && exact(*v[1]) && exact(*v[2])) one<int64_t>(v, index, from, to);
            else one<double>(v, index, from, to);
        }
    }

private:
    template <class T>
    void one(const RasterVertex* const v[3], const int32_t index[3], int32_t from, int32_t to) const {
        Triangle<T> t;
        for (int k = 0; k < 3; ++k) {
            t.x[k] = position<T>(v[k]->x);
            t.y[k] = position<T>(v[k]->y);
            t.k[k].depth = v[k]->depth;
            if (smoothPossible_) {
                t.k[k].parameter = (*m_.parameters)[size_t(index[k])];
                t.k[k].light = (*m_.shades)[size_t(index[k])];
            }
        }
        if (!orient(t)) return;
        const Box2i b = boxOf(t, r_.width, r_.height);
        if (b.c0 > b.c1 || b.r0 > b.r1 || b.r1 < from || b.r0 > to) return;
        Look look;
        if (worldColours_) {
            const std::vector<Vec3>& w = *m_.world;
            look.face = argbOfRgba(shadeTriangleColor(*m_.style, w[size_t(index[0])], w[size_t(index[1])],
                                                      w[size_t(index[2])], m_.zmin, m_.zrange, m_.zfactor, 255));
            look.edge = darker(look.face);
        }
        // Decided on the whole box, so that a band split changes nothing.
        look.smooth = smoothPossible_ && double(b.c1 - b.c0) * double(b.r1 - b.r0) > 5;
        if (look.smooth) {
            look.scheme = m_.style->colorScheme;
            look.bands = m_.style->elevationBands;
        }
        if (m_.triangleLines) {
            look.wire = true;
            for (int k = 0; k < 3; ++k) {
                const double ex = double(t.x[(k + 1) % 3] - t.x[k]), ey = double(t.y[(k + 1) % 3] - t.y[k]);
                look.wire = look.wire && std::hypot(ex, ey) > 3.0 * kUnit;
            }
        }
        fill(r_, t, b, from, to, look);
    }

    DepthRaster& r_;
    const RasterMesh& m_;
    bool smoothPossible_ = false, worldColours_ = false;
};

} // namespace

void DepthRaster::reset(int32_t w, int32_t h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    const size_t n = size_t(width) * size_t(height);
    // Give back what a raster over twice as large left behind.
    if (colors.capacity() > 2 * n + 65536) std::vector<uint32_t>().swap(colors);
    if (depths.capacity() > 2 * n + 65536) std::vector<float>().swap(depths);
    colors.assign(n, 0u);
    depths.assign(n, kFarDepth);
}

bool rasterizeMesh(DepthRaster& raster, const RasterMesh& mesh) {
    if (!mesh.at || !mesh.triangles || mesh.triangles->size() < 3) return false;
    if (raster.width <= 0 || raster.height <= 0 ||
        raster.colors.size() != size_t(raster.width) * size_t(raster.height) ||
        raster.depths.size() != raster.colors.size())
        return true;
    const MeshPainter painter(raster, mesh);
    const size_t rows = size_t(raster.height);
    if (mesh.triangles->size() / 3 < kBandedTriangles) {
        painter.rows(0, raster.height - 1);
        return true;
    }
    splitRanges(rows, 32, [&](size_t from, size_t to) {
        if (from < to) painter.rows(int32_t(from), int32_t(to) - 1);
    });
    return true;
}

} // namespace kz
