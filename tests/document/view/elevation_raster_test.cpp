/*
 * Compares the pixels rasterizeElevation writes with a slow reference that asks
 * test::barycentricCover about each pixel centre, triangle by triangle. A reference colour comes
 * from rampColor and passes through argbOf to reach the pixel layout of the raster. The raster
 * takes pointers to the vectors of positions, parameters, shades and corner indices, so these must
 * stay alive until the call returns. The cases cover ownership of shared edges, interpolation
 * inside a triangle, and input that has to leave the pixels empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/document/view/elevation_ramp.h"
#include "core/document/view/elevation_raster.h"
#include "document/view/barycentric_fill.h"

using namespace kz;

namespace {

// Ramp colours hold red in the low byte and raster pixels hold blue there, so the two change
// places. Channels are scaled, truncated and capped: at shade 1.2 a channel of 200 becomes 240,
// and 230 (276) becomes 255. The alpha goes into the top byte without being multiplied into the
// colour.
uint32_t argbOf(uint32_t rgba, double shade, uint32_t alpha) {
    auto ch = [shade](uint32_t c) { return uint32_t(std::min(255, int(c * shade))); };
    return alpha << 24 | ch(rgba & 0xff) << 16 | ch(rgba >> 8 & 0xff) << 8 | ch(rgba >> 16 & 0xff);
}

TEST(ElevationRaster, GridMeshPaintsEveryPixelExactlyOnce) {
    // A 4 x 3 grid of 2-pixel cells, split both ways alternately; triangles do not share vertex
    // indices, so each has its own flat colour and a double paint would show.
    const int w = 8, h = 6;
    std::vector<Vec2> pos;
    std::vector<float> par, sh;
    std::vector<int32_t> triangles;
    ElevationRaster r;
    r.width = w;
    r.height = h;
    r.scheme = 1;
    r.alpha = 200;
    r.triangles = &triangles;
    int tri = 0;
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
            Vec2 a{double(x), double(y)}, b{x + 2.0, double(y)}, c{x + 2.0, y + 2.0}, d{double(x), y + 2.0};
            // Either diagonal runs through pixel centres: the one from (0, 0) to (2, 2) contains
            // (0.5, 0.5). Those centres lie on an edge shared by two triangles, so a fill rule
            // that is not exact paints them twice or leaves a hole.
            const bool other = ((x + y) / 2) % 2;
            Vec2 quads[2][3] = {{a, b, other ? d : c}, {other ? b : a, c, d}};
            for (auto& q : quads) {
                for (Vec2 v : q) {
                    pos.push_back(v);
                    // Equal values at the three corners keep the triangle flat. The 24 triangles
                    // get 0 to 23/48, and the owner's index gives the same float back for the
                    // exact comparison below.
                    par.push_back(float(tri) / 48);
                    sh.push_back(1);
                }
                const int32_t base = int32_t(pos.size()) - 3;
                // Alternate winding: clockwise input is reordered.
                if (tri % 2) triangles.insert(triangles.end(), {base, base + 2, base + 1});
                else triangles.insert(triangles.end(), {base, base + 1, base + 2});
                ++tri;
            }
        }
    r.positions = &pos;
    r.parameters = &par;
    r.shades = &sh;
    std::vector<uint32_t> px;
    rasterizeElevation(r, px);
    ASSERT_EQ(px.size(), size_t(w * h));
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            int hits = 0, owner = -1;
            for (size_t t = 0; t < triangles.size(); t += 3) {
                const test::PixelCover c =
                    test::barycentricCover(pos[size_t(triangles[t])], pos[size_t(triangles[t + 1])],
                                           pos[size_t(triangles[t + 2])], {col + 0.5, row + 0.5});
                if (c.inside) {
                    ++hits;
                    owner = int(t / 3);
                }
            }
            // The reference itself must give each centre to one triangle, otherwise owner would
            // merely be the last one that matched.
            ASSERT_EQ(hits, 1) << col << "," << row;
            EXPECT_EQ(px[size_t(row * w + col)], argbOf(rampColor(1, 0, float(owner) / 48), 1, 200))
                << col << "," << row;
        }
}

TEST(ElevationRaster, InterpolatesLikeTheBarycentricFill) {
    const int w = 24, h = 20;
    // The two triangles share the edge between vertices 1 and 2, and their corners lie off the
    // pixel grid.
    std::vector<Vec2> pos = {{1.3, 0.7}, {22.6, 3.1}, {7.9, 19.4}, {23.5, 18.2}};
    std::vector<float> par = {0.0f, 0.5f, 1.0f, 0.2f};
    std::vector<float> sh = {0.6f, 1.2f, 1.0f, 0.9f};
    ElevationRaster r;
    r.width = w;
    r.height = h;
    r.scheme = 0;
    r.positions = &pos;
    r.parameters = &par;
    r.shades = &sh;
    const std::vector<int32_t> triangles = {0, 1, 2, 1, 3, 2};
    r.triangles = &triangles;
    std::vector<uint32_t> px;
    rasterizeElevation(r, px);
    int painted = 0;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            // At alpha 255 a painted pixel is never 0, so 0 can stand for a pixel no triangle
            // covers.
            uint32_t want = 0;
            for (size_t t = 0; t < triangles.size(); t += 3) {
                const int32_t* i = &triangles[t];
                const test::PixelCover c = test::barycentricCover(pos[size_t(i[0])], pos[size_t(i[1])],
                                                                  pos[size_t(i[2])], {col + 0.5, row + 0.5});
                if (!c.inside) continue;
                double p = 0, s = 0;
                for (int k = 0; k < 3; ++k) {
                    p += c.w[k] * par[size_t(i[k])];
                    s += c.w[k] * sh[size_t(i[k])];
                }
                want = argbOf(rampColor(0, 0, p), s, 255);
            }
            const uint32_t got = px[size_t(row * w + col)];
            if (want) ++painted;
            if (want == 0) {
                EXPECT_EQ(got, 0u) << col << "," << row;
                continue;
            }
            // Rounding of the weights may move a channel by one at a truncation step.
            for (int shift = 0; shift < 32; shift += 8)
                EXPECT_NEAR(double(got >> shift & 0xff), double(want >> shift & 0xff), 1.0) << col << "," << row;
        }
    // The triangles cover about 310 of the 480 pixels; this keeps the test from passing on a blank
    // reference.
    EXPECT_GT(painted, 200);
}

TEST(ElevationRaster, DegenerateAndBadTrianglesAreSkipped) {
    std::vector<Vec2> pos = {{0, 0}, {4, 4}, {8, 8}, {0, 8}};
    std::vector<float> par(4, 0.5f), sh(4, 1.0f);
    ElevationRaster r;
    r.width = 8;
    r.height = 8;
    r.positions = &pos;
    r.parameters = &par;
    r.shades = &sh;
    // In order: three collinear points with no area, an index past the four positions, and a
    // negative index.
    const std::vector<int32_t> triangles = {0, 1, 2, 0, 1, 7, -1, 2, 3};
    r.triangles = &triangles;
    std::vector<uint32_t> px;
    rasterizeElevation(r, px);
    for (uint32_t p : px) EXPECT_EQ(p, 0u);
    // The buffer still holds 64 pixels from the call before, so a negative width has to empty it,
    // not just return.
    r.width = -3;
    rasterizeElevation(r, px);
    EXPECT_TRUE(px.empty());
}

} // namespace
