#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/document/model/surface_style.h"
#include "core/document/view/scene_raster.h"
#include "core/geometry/base/split_ranges.h"
#include "document/view/barycentric_fill.h"
#include "support/work_threads.h"

using namespace kz;

namespace {

// The brute force's depth at a pixel centre. Positions here are multiples of 1/16, so every
// product in the coverage test is exact.
struct Fill {
    bool inside = false;
    double depth = 0;
};

Fill bruteForce(RasterVertex p0, RasterVertex p1, RasterVertex p2, double px, double py) {
    const test::PixelCover c = test::barycentricCover({p0.x, p0.y}, {p1.x, p1.y}, {p2.x, p2.y}, {px, py});
    if (!c.inside) return {};
    return {true, p0.depth * c.w[0] + p1.depth * c.w[1] + p2.depth * c.w[2]};
}

struct Mesh {
    std::vector<RasterVertex> at;
    std::vector<int32_t> triangles;
    RasterMesh view() const {
        RasterMesh m;
        m.at = &at;
        m.triangles = &triangles;
        return m;
    }
};

// Compares every pixel with the brute force: inside pixels carry the last covering triangle's
// depth when later triangles lie no farther, and untouched pixels stay empty.
void expectBruteForce(const Mesh& mesh, int32_t w, int32_t h) {
    DepthRaster r;
    r.reset(w, h);
    ASSERT_TRUE(rasterizeMesh(r, mesh.view()));
    for (int32_t row = 0; row < h; ++row)
        for (int32_t col = 0; col < w; ++col) {
            int covering = 0;
            double depth = DepthRaster::kFarDepth;
            for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
                const Fill f = bruteForce(mesh.at[size_t(mesh.triangles[t])], mesh.at[size_t(mesh.triangles[t + 1])],
                                          mesh.at[size_t(mesh.triangles[t + 2])], col + 0.5, row + 0.5);
                if (!f.inside) continue;
                ++covering;
                if (float(f.depth) >= float(depth)) depth = f.depth;
            }
            const size_t i = size_t(row) * size_t(w) + size_t(col);
            EXPECT_LE(covering, 1) << "the meshes here tile without overlap: " << col << "," << row;
            if (covering == 0) {
                EXPECT_EQ(r.colors[i], 0u) << col << "," << row;
                EXPECT_EQ(r.depths[i], DepthRaster::kFarDepth) << col << "," << row;
            } else {
                EXPECT_EQ(r.colors[i], kPlainFace) << col << "," << row;
                EXPECT_NEAR(r.depths[i], depth, 1e-4) << col << "," << row;
            }
        }
}

// A grid of 2-pixel cells, each cut along one diagonal or the other, the diagonals and the cell
// sides running through pixel centres and corners. Each triangle has its own depth, which
// grows or falls with its index, so a pixel painted by two triangles shows the wrong one in one
// of the two orders.
Mesh gridMesh(int cols, int rows, bool rising, double offset) {
    Mesh m;
    int tri = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            const double x0 = 2.0 * x + offset, y0 = 2.0 * y + offset;
            const double quad[4][2] = {{x0, y0}, {x0 + 2, y0}, {x0 + 2, y0 + 2}, {x0, y0 + 2}};
            const bool other = (x + y) % 2 == 1;
            const int cuts[2][3] = {{0, 1, other ? 3 : 2}, {other ? 1 : 0, 2, 3}};
            for (const auto& cut : cuts) {
                const double d = rising ? tri : -tri;
                for (int k = 0; k < 3; ++k) m.at.push_back({quad[cut[k]][0], quad[cut[k]][1], d});
                const int32_t base = int32_t(m.at.size()) - 3;
                // Every other triangle is given clockwise.
                if (tri % 2) m.triangles.insert(m.triangles.end(), {base, base + 2, base + 1});
                else m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2});
                ++tri;
            }
        }
    return m;
}

TEST(SceneRaster, SharedEdgesArePaintedOnce) {
    // Offsets 0 and 0.5 put the cell corners on pixel corners and on pixel centres.
    for (double offset : {0.0, 0.5})
        for (bool rising : {true, false}) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << (rising ? " rising" : " falling"));
            expectBruteForce(gridMesh(5, 4, rising, offset), 11, 9);
        }
}

TEST(SceneRaster, FollowsTheBruteForceOnAFan) {
    // Six triangles around a centre on a pixel centre, with uneven corners off the pixel grid.
    Mesh m;
    m.at = {{6.5, 6.5, 3}, {12.25, 6.5, 1},  {9.0, 12.0, 2},     {3.0, 11.75, 0.5},
            {0.5, 6.5, 4}, {3.5, 0.75, 1.5}, {10.0, 1.0625, 2.5}};
    m.triangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 1};
    expectBruteForce(m, 14, 14);
}

TEST(SceneRaster, NearerWinsWhateverTheOrderAndEqualDepthsGoToTheLater) {
    Mesh m;
    // Two squares over the same pixels, as two triangles each, at depths 1 and 5.
    for (double d : {1.0, 5.0}) {
        const int32_t b = int32_t(m.at.size());
        m.at.insert(m.at.end(), {{0, 0, d}, {8, 0, d}, {8, 8, d}, {0, 8, d}});
        m.triangles.insert(m.triangles.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    for (bool reversed : {false, true}) {
        Mesh k = m;
        if (reversed) std::swap_ranges(k.triangles.begin(), k.triangles.begin() + 6, k.triangles.begin() + 6);
        DepthRaster r;
        r.reset(8, 8);
        rasterizeMesh(r, k.view());
        for (float d : r.depths) EXPECT_EQ(d, 5.0f);
    }
    // Equal depths: the later surface's colour stays.
    Mesh a = m, b = m;
    for (RasterVertex& v : a.at) v.depth = 2;
    b.at = a.at;
    DepthRaster r;
    r.reset(8, 8);
    rasterizeMesh(r, a.view());
    SurfaceStyle style;
    std::vector<Vec3> world(b.at.size(), Vec3{0, 0, 0});
    RasterMesh coloured = b.view();
    coloured.world = &world;
    coloured.style = &style;
    coloured.elevationMap = true;
    rasterizeMesh(r, coloured);
    for (uint32_t c : r.colors) EXPECT_NE(c, kPlainFace);
}

TEST(SceneRaster, DegenerateBadAndClockwiseTriangles) {
    Mesh m;
    m.at = {{0, 0, 0}, {4, 4, 0}, {8, 8, 0}, {std::nan(""), 1, 0}, {1, std::numeric_limits<double>::infinity(), 0}};
    m.triangles = {0, 1, 2, 0, 1, 3, 0, 4, 2, 0, 1, 9, -1, 1, 2};
    DepthRaster r;
    r.reset(8, 8);
    EXPECT_TRUE(rasterizeMesh(r, m.view())) << "it had triangles, none of which paints";
    for (uint32_t c : r.colors) EXPECT_EQ(c, 0u);

    Mesh ccw;
    ccw.at = {{0.3, 0.6, 1}, {9.7, 1.2, 2}, {4.1, 8.8, 3}};
    ccw.triangles = {0, 1, 2};
    Mesh cw = ccw;
    cw.triangles = {0, 2, 1};
    DepthRaster a, b;
    a.reset(10, 10);
    b.reset(10, 10);
    rasterizeMesh(a, ccw.view());
    rasterizeMesh(b, cw.view());
    EXPECT_EQ(a.colors, b.colors);
    EXPECT_EQ(a.depths, b.depths);

    Mesh none;
    EXPECT_FALSE(rasterizeMesh(a, none.view()));
}

TEST(SceneRaster, WireEdgesOnlyOnTrianglesLargerThanThreePixels) {
    Mesh m;
    m.at = {{0, 0, 0}, {20, 0, 0}, {0, 20, 0}, {30, 30, 0}, {32.5, 30, 0}, {30, 32.5, 0}};
    m.triangles = {0, 1, 2, 3, 4, 5};
    RasterMesh v = m.view();
    v.triangleLines = true;
    DepthRaster r;
    r.reset(40, 40);
    rasterizeMesh(r, v);
    const auto at = [&](int c, int row) { return r.colors[size_t(row) * 40 + size_t(c)]; };
    EXPECT_EQ(at(5, 0), kPlainEdge) << "within 0.8 pixel of the top edge";
    EXPECT_EQ(at(0, 5), kPlainEdge);
    EXPECT_EQ(at(5, 5), kPlainFace);
    EXPECT_EQ(at(30, 30), kPlainFace) << "the small triangle has no edge pixels";
}

TEST(SceneRaster, SmoothShadingInterpolatesTheRampAndLight) {
    Mesh m;
    m.at = {{0, 0, 0}, {16, 0, 0}, {0, 16, 0}};
    m.triangles = {0, 1, 2};
    std::vector<Vec3> world = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::vector<float> par = {0, 1, 0}, light = {1, 1, 0.5f};
    SurfaceStyle style;
    style.colorScheme = 3;
    RasterMesh v = m.view();
    v.world = &world;
    v.parameters = &par;
    v.shades = &light;
    v.style = &style;
    v.elevationMap = true;
    DepthRaster r;
    r.reset(16, 16);
    rasterizeMesh(r, v);
    // Along the top row the ramp runs from one end to the other at full light.
    const uint32_t left = r.colors[0], right = r.colors[14];
    EXPECT_NE(left, right);
    // Down the left column the light falls off.
    const uint32_t low = r.colors[14 * 16];
    EXPECT_LT(low & 0xff, left & 0xff);
}

TEST(SceneRaster, BandsSideBySideGiveTheSamePicture) {
    // A large mesh (over the size painted on one thread) of small, uneven triangles.
    Mesh m;
    const int n = 120;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            m.at.push_back({x * 2.0 + 0.3 * std::sin(x * 1.7 + y), y * 1.5 + 0.3 * std::cos(y * 2.3 + x),
                            std::sin(x * 0.1) + std::cos(y * 0.07)});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int32_t a = y * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            m.triangles.insert(m.triangles.end(), {a, b, d, a, d, c});
        }
    ASSERT_GT(m.triangles.size() / 3, size_t(16384));
    RasterMesh v = m.view();
    v.triangleLines = true;
    DepthRaster one, many;
    one.reset(250, 190);
    kztest::atWorkThreads(1, [&] { rasterizeMesh(one, v); });
    many.reset(250, 190);
    kztest::atWorkThreads(8, [&] { rasterizeMesh(many, v); });
    EXPECT_EQ(one.colors, many.colors);
    EXPECT_EQ(one.depths, many.depths);
}

TEST(SceneRaster, ResetGivesBackTheMemoryOfALargerRaster) {
    DepthRaster r;
    r.reset(2000, 1500);
    r.reset(100, 80);
    EXPECT_EQ(r.colors.size(), size_t(8000));
    EXPECT_LT(r.colors.capacity(), size_t(100000));
    EXPECT_LT(r.depths.capacity(), size_t(100000));
    r.reset(-5, 3);
    EXPECT_TRUE(r.colors.empty());
}

} // namespace
