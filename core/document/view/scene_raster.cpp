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

// How one triangle is coloured. The elevation-map colour is worked out on the first pixel the
// triangle wins: most triangles of a dense mesh win none.
struct Look {
    uint32_t face = kPlainFace, edge = kPlainEdge;
    bool wire = false, smooth = false;
    int32_t scheme = 0, bands = 0;
    const RasterMesh* shaded = nullptr; // colour still to be worked out from these corners
    int32_t corners[3] = {0, 0, 0};

    void settle() {
        if (!shaded) return;
        const std::vector<Vec3>& w = *shaded->world;
        face =
            argbOfRgba(shadeTriangleColor(*shaded->style, w[size_t(corners[0])], w[size_t(corners[1])],
                                          w[size_t(corners[2])], shaded->zmin, shaded->zrange, shaded->zfactor, 255));
        edge = darker(face);
        shaded = nullptr;
    }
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
    // Half away from zero, as llround, by a plain conversion (the value is well within range).
    if constexpr (std::is_integral_v<T>) return T(v * kUnit + (v < 0 ? -0.5 : 0.5));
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

// Floor and ceiling of a value held to 1/16 pixel, in whole pixels.
int64_t floorPixel(int64_t v) { return v >> 4; }
int64_t ceilPixel(int64_t v) { return -((-v) >> 4); }
static_assert(kUnit == 16, "floorPixel and ceilPixel shift by four bits");

template <class T> Box2i boxOf(const Triangle<T>& t, int32_t width, int32_t height) {
    if constexpr (std::is_integral_v<T>) {
        Box2i b;
        b.c0 = int32_t(std::max<int64_t>(0, floorPixel(std::min({t.x[0], t.x[1], t.x[2]}))));
        b.c1 = int32_t(std::min<int64_t>(width - 1, ceilPixel(std::max({t.x[0], t.x[1], t.x[2]}))));
        b.r0 = int32_t(std::max<int64_t>(0, floorPixel(std::min({t.y[0], t.y[1], t.y[2]}))));
        b.r1 = int32_t(std::min<int64_t>(height - 1, ceilPixel(std::max({t.y[0], t.y[1], t.y[2]}))));
        return b;
    }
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
void fill(DepthRaster& r, const Triangle<T>& t, const Box2i& b, int32_t from, int32_t to, Look& look) {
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
        nearEdge[k] =
            look.wire ? 0.8 * std::sqrt(double(dx[k]) * double(dx[k]) + double(dy[k]) * double(dy[k])) * kUnit : 0.0;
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
                    look.settle();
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
        for (size_t t = 0; t + 2 < m_.triangles->size(); t += 3) triangle(t / 3, from, to);
    }

    // Paints triangle t's part within rows from..to; bad and unpaintable triangles are skipped.
    void triangle(size_t t, int32_t from, int32_t to) const {
        const int32_t* i = m_.triangles->data() + 3 * t;
        const std::vector<RasterVertex>& at = *m_.at;
        const size_t n = at.size();
        if (i[0] < 0 || i[1] < 0 || i[2] < 0 || size_t(i[0]) >= n || size_t(i[1]) >= n || size_t(i[2]) >= n) return;
        const RasterVertex* v[3] = {&at[size_t(i[0])], &at[size_t(i[1])], &at[size_t(i[2])]};
        if (!finite(*v[0]) || !finite(*v[1]) || !finite(*v[2])) return;
        if (exact(*v[0]) && exact(*v[1]) && exact(*v[2])) one<int64_t>(v, i, from, to);
        else one<double>(v, i, from, to);
    }

    // Rows rowFrom..rowTo (inclusive) that triangle t's corners span, clamped to the raster;
    // false when it has a bad index or misses the raster.
    bool rowSpan(size_t t, int32_t& rowFrom, int32_t& rowTo) const {
        const int32_t* i = m_.triangles->data() + 3 * t;
        const std::vector<RasterVertex>& at = *m_.at;
        const size_t n = at.size();
        if (i[0] < 0 || i[1] < 0 || i[2] < 0 || size_t(i[0]) >= n || size_t(i[1]) >= n || size_t(i[2]) >= n)
            return false;
        const double lo = std::min({at[size_t(i[0])].y, at[size_t(i[1])].y, at[size_t(i[2])].y});
        const double hi = std::max({at[size_t(i[0])].y, at[size_t(i[1])].y, at[size_t(i[2])].y});
        if (!(lo <= r_.height) || !(hi >= -1)) return false; // also false for NaN
        // Floor and ceiling by conversion, on values first held within -1 .. height.
        rowFrom = std::max(0, int32_t(std::max(lo, -1.0)));
        const double top = std::min(hi, double(r_.height));
        rowTo = int32_t(top);
        if (rowTo < top) ++rowTo;
        rowTo = std::min(rowTo, r_.height - 1);
        return rowFrom <= rowTo;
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
            look.shaded = &m_;
            std::copy(index, index + 3, look.corners);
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
                look.wire = look.wire && ex * ex + ey * ey > 9.0 * kUnit * kUnit;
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
    const size_t count = mesh.triangles->size() / 3;
    const size_t parts = count < kBandedTriangles ? 1 : rangeCount(size_t(raster.height), 32);
    if (parts <= 1) {
        painter.rows(0, raster.height - 1);
        return true;
    }
    // The picture is cut into a few row bands per thread; band b holds rows start[b] ..
    // start[b + 1] - 1. Each run of triangles (one per thread) is sorted into the bands its rows
    // reach (bins[run x bands + band], in triangle order); then each band paints its triangles
    // run by run, so every pixel sees the triangles in their order. The bands are shared out by
    // how many triangles they hold: a surface seen at an angle crowds the middle rows, and
    // bands of equal height would leave most threads idle while one paints the crowd.
    const size_t runs = parts;
    const size_t bands = std::min(size_t(raster.height), parts * 4);
    std::vector<int32_t> start(bands + 1);
    for (size_t b = 0; b <= bands; ++b) start[b] = int32_t(size_t(raster.height) * b / bands);
    std::vector<std::vector<int32_t>>& bins = raster.bins;
    bins.resize(runs * bands);
    // A bin far larger than this mesh needs was left by a larger one: give it back.
    const size_t expected = count / bands;
    for (std::vector<int32_t>& bin : bins) {
        if (bin.capacity() > 4 * expected + 65536) std::vector<int32_t>().swap(bin);
        bin.clear();
    }
    splitRanges(runs, 1, [&](size_t firstRun, size_t lastRun) {
        for (size_t run = firstRun; run < lastRun; ++run)
            for (size_t t = count * run / runs; t < count * (run + 1) / runs; ++t) {
                int32_t from = 0, to = 0;
                if (!painter.rowSpan(t, from, to)) continue;
                size_t b = size_t(from) * bands / size_t(raster.height);
                while (b > 0 && start[b] > from) --b;
                while (start[b + 1] <= from) ++b;
                for (; b < bands && start[b] <= to; ++b) bins[run * bands + b].push_back(int32_t(t));
            }
    });
    std::vector<size_t> weight(bands + 1, 0);
    for (size_t b = 0; b < bands; ++b) {
        size_t n = 1;
        for (size_t run = 0; run < runs; ++run) n += bins[run * bands + b].size();
        weight[b + 1] = weight[b] + n;
    }
    splitWeighted(weight, 1, [&](size_t firstBand, size_t lastBand) {
        for (size_t b = firstBand; b < lastBand; ++b)
            for (size_t run = 0; run < runs; ++run)
                for (int32_t t : bins[run * bands + b]) painter.triangle(size_t(t), start[b], start[b + 1] - 1);
    });
    return true;
}

} // namespace kz
