#include <gtest/gtest.h>

#include <cmath>

#include "core/document/model/surface_style.h"
#include "core/document/view/elevation_ramp.h"
#include "core/geometry/tin/surface.h"

using namespace kz;

namespace {

uint32_t rgb(int r, int g, int b) { return 0xff000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r); }

TEST(ElevationRamp, StopsAndInterpolation) {
    EXPECT_EQ(rampColor(0, 0, 0), rgb(38, 104, 82));
    EXPECT_EQ(rampColor(0, 0, 1), rgb(236, 232, 226));
    EXPECT_EQ(rampColor(0, 0, -3), rgb(38, 104, 82));
    EXPECT_EQ(rampColor(8, 0, 3.0 / 6), rgb(246, 206, 70));
    // t = 0.25: segment 1, f = 0.5 between (70,148,84) and (148,180,92).
    EXPECT_EQ(rampColor(0, 0, 0.25), rgb(109, 164, 88));
    // An unknown scheme is the first.
    EXPECT_EQ(rampColor(42, 0, 0.25), rampColor(0, 0, 0.25));
    EXPECT_STREQ(rampName(7), "Atlas (carta)");
}

TEST(ElevationRamp, BandsTakeTheClassCentre) {
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(rampColor(1, 10, 0.1 * k + 0.01), rampColor(1, 0, (k + 0.5) / 10)) << k;
    }
    EXPECT_EQ(rampColor(1, 10, 1.0), rgb(200, 40, 40));
}

TEST(ElevationRamp, HillShadeAgainstTheFormula) {
    // A flat triangle: L = 0.7071, shade = 1 + k (0.68 x 0.7071 - 0.58).
    const Vec3 flat{0, 0, 1};
    EXPECT_NEAR(hillShade(flat, 1, 3), 1 + (0.68 * 0.7071 - 0.58), 1e-12);
    EXPECT_NEAR(hillShade(flat, 0, 3), 1, 1e-12);
    EXPECT_NEAR(hillShade(flat, 5, 3), 1 + 3 * (0.68 * 0.7071 - 0.58), 1e-12);
    // Facing the north-west light and away from it, with the normals stretched by zfactor x k.
    const Vec3 nw{-1, 1, 1};
    const double h = 3 * 2.0, len = std::sqrt(2 * h * h + 1);
    EXPECT_NEAR(hillShade(nw, 2, 3), std::clamp(1 + 2 * (0.68 * (0.5 * h + 0.5 * h + 0.7071) / len - 0.58), 0.25, 1.35),
                1e-12);
    EXPECT_NEAR(hillShade({1, -1, 0.01}, 3, 5), 0.25, 1e-12);
    EXPECT_NEAR(hillShade({0, 0, 0}, 1, 1), 1, 1e-12);
}

TEST(ElevationRamp, SlopeAndTriangleColour) {
    EXPECT_NEAR(slopeParameter({0.3, 0, 1}), 0.5, 1e-12);
    EXPECT_EQ(slopeParameter({0.9, 0, 1}), 1);
    EXPECT_EQ(slopeParameter({1, 0, 0}), 1);
    // Clockwise triangles get an upward normal too.
    EXPECT_GT(upNormal({0, 0, 0}, {0, 1, 0}, {1, 0, 0}).z, 0);

    SurfaceStyle st;
    st.colorScheme = 3;
    st.reliefShading = 0;
    // Mean height 5 of 0..10 is t = 0.5: the grey stop (145,145,145), with alpha 128.
    EXPECT_EQ(shadeTriangleColor(st, {0, 0, 5}, {1, 0, 5}, {0, 1, 5}, 0, 10, 3, 128), 0x80919191u);
    st.reliefShading = 1;
    const double shade = 1 + (0.68 * 0.7071 - 0.58);
    const uint32_t g = uint32_t(145 * shade);
    EXPECT_EQ(shadeTriangleColor(st, {0, 0, 5}, {1, 0, 5}, {0, 1, 5}, 0, 10, 3, 255),
              0xff000000u | g << 16 | g << 8 | g);
}

TEST(ElevationRamp, VertexShadingOfAFlatSurface) {
    Surface s;
    s.vertices = {{0, 0, 7}, {1, 0, 7}, {1, 1, 7}, {0, 1, 7}};
    s.triangles = {0, 1, 2, 0, 2, 3, 0, 2, 99};
    SurfaceStyle st;
    std::vector<float> p, sh;
    vertexShading(s, st, 7, 1e-9, 3, p, sh);
    ASSERT_EQ(p.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(p[i], 0.0f);
        EXPECT_NEAR(sh[i], 1 + (0.68 * 0.7071 - 0.58), 1e-6);
    }
    st.colorScheme = kSlopeRamp;
    s.vertices[2].z = 7.3; // both triangles tilt; the sums weigh them by area
    vertexShading(s, st, 7, 0.3, 3, p, sh);
    EXPECT_GT(p[2], 0.0f);
    EXPECT_LE(p[2], 1.0f);
}

} // namespace
