// The catchment trace on analytic terrains and hand-made meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/design/hydrology/catchment.h"
#include "core/geometry/tin/surface.h"
#include "tests/design/hydrology/hydro_fixtures.h"

namespace {

double ringArea(const std::vector<kz::Vec2>& ring) {
    double a = 0;
    for (size_t i = 0; i < ring.size(); ++i) a += kz::cross(ring[i], ring[(i + 1) % ring.size()]);
    return 0.5 * a;
}

bool sameRing(const std::vector<kz::Vec2>& got, const std::vector<kz::Vec2>& want) {
    if (got.size() != want.size()) return false;
    for (size_t i = 0; i < got.size(); ++i)
        if (kz::distance(got[i], want[i]) > 1e-12) return false;
    return true;
}

TEST(Catchment, AnOutletOnARidgeGetsOnlyTheCapturedTriangles) {
    // A ridge along x = 50 falling 10 % to both sides, level along y; 5 m cells.
    const kz::Surface s = hydrotest::gridSurface(20, 5, [](double x, double) { return 100 - 0.1 * std::fabs(x - 50); });
    const kz::Vec2 outlet{50.5, 51};
    const double radius = 3;
    const kz::CatchmentResult r = kz::traceCatchment(s, outlet, radius);
    double captured = 0;
    const int32_t under = s.triangleAt(outlet);
    for (size_t t = 0; t < s.triangles.size() / 3; ++t) {
        const kz::Vec3 &a = s.vertices[size_t(s.triangles[3 * t])], &b = s.vertices[size_t(s.triangles[3 * t + 1])],
                       &c = s.vertices[size_t(s.triangles[3 * t + 2])];
        const kz::Vec2 centroid{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
        if (kz::distance(centroid, outlet) <= radius || int32_t(t) == under) captured += 12.5;
    }
    EXPECT_GT(captured, 0);
    EXPECT_NEAR(r.area, captured, 1e-9);
    EXPECT_EQ(r.longestFlow, 0);
    EXPECT_NEAR(r.zMax, 100, 1e-12);
    ASSERT_EQ(r.rings.size(), 1u);
    EXPECT_NEAR(std::fabs(ringArea(r.rings[0])), captured, 1e-9);
}

TEST(Catchment, AFunnelDrainsWholeToItsBottomAndAnOutletJustOutsideStillCaptures) {
    const kz::Surface s =
        hydrotest::gridSurface(20, 5, [](double x, double y) { return 0.1 * std::hypot(x - 50, y - 50); });
    const kz::CatchmentResult r = kz::traceCatchment(s, {50, 50}, 2);
    EXPECT_NEAR(r.area, 10000, 1e-6);
    ASSERT_EQ(r.rings.size(), 1u);
    EXPECT_EQ(r.rings[0].size(), 80u); // the border's 80 vertices
    EXPECT_NEAR(std::fabs(ringArea(r.rings[0])), 10000, 1e-6);
    EXPECT_NEAR(r.zMin, 0, 1e-12);
    EXPECT_NEAR(r.zMax, 0.1 * std::hypot(50, 50), 1e-12);

    // The longest flow comes from a corner: the legs walked from triangle to triangle, a good
    // part of the corner's distance from the centre and never much more.
    EXPECT_GT(r.longestFlow, 0.5 * std::hypot(50, 50));
    EXPECT_LT(r.longestFlow, 1.1 * std::hypot(50, 50));

    // A plane falling 10 % toward west: an outlet half a metre beyond its west edge takes the
    // triangles whose centroids lie within the radius and the strip that runs into them.
    const kz::Surface plane = hydrotest::gridSurface(20, 5, [](double x, double) { return 0.1 * x; });
    const kz::CatchmentResult edge = kz::traceCatchment(plane, {-0.5, 50}, 6);
    EXPECT_GT(edge.area, 0);
    EXPECT_GT(edge.longestFlow, 50); // from the east edge, 100 m away, as walked leg by leg
    EXPECT_TRUE(kz::traceCatchment(plane, {-50, 50}, 6).rings.empty()); // nothing near
}

TEST(Catchment, ANonDrainingIslandGivesAnInnerRing) {
    // A funnel to (50, 50) with a crater at (75, 50): inside its rim the water runs to the
    // crater's floor and stays there.
    auto f = [](double x, double y) {
        const double d2 = (x - 75) * (x - 75) + (y - 50) * (y - 50);
        return 0.1 * std::hypot(x - 50, y - 50) + 4 * std::exp(-d2 / 64) - 4 * std::exp(-d2 / 9);
    };
    const kz::Surface s = hydrotest::gridSurface(50, 2, f);
    const kz::CatchmentResult r = kz::traceCatchment(s, {50, 50}, 3);
    ASSERT_EQ(r.rings.size(), 2u);
    const double outer = std::fabs(ringArea(r.rings[0])), inner = std::fabs(ringArea(r.rings[1]));
    EXPECT_NEAR(outer, 10000, 1e-6); // the border comes first: it holds vertex 0
    EXPECT_GT(inner, 10);
    EXPECT_LT(inner, 400);
    EXPECT_NEAR(r.area, outer - inner, 1e-6);
    for (const kz::Vec2& p : r.rings[1]) EXPECT_LT(kz::distance(p, {75, 50}), 12);
    // The edges run as in their counter-clockwise triangles: around the island, clockwise.
    EXPECT_GT(ringArea(r.rings[0]), 0);
    EXPECT_LT(ringArea(r.rings[1]), 0);
}

TEST(Catchment, RegionsTouchingAtOneVertexChainFromTheSmallestVertex) {
    // A flat square around vertex 4 at the origin: nothing flows, so the catchment is what is
    // captured: the triangle under the outlet (4, 5, 6) and the small one (4, 7, 8) whose
    // centroid lies within the radius. They share vertex 4 only.
    kz::Surface s;
    for (kz::Vec2 p : {kz::Vec2{-10, -10}, {10, -10}, {10, 10}, {-10, 10}, {0, 0}, {8, 0}, {0, 8}, {-1, 0}, {0, -1}})
        s.vertices.push_back({p.x, p.y, 100});
    s.triangles = {4, 5, 6, 5, 2, 6, 5, 1, 2, 6, 2, 3, 4, 6, 7, 6, 3, 7,
                   7, 3, 0, 4, 7, 8, 7, 0, 8, 8, 0, 1, 4, 8, 5, 8, 1, 5};
    s.buildBorder();
    double total = 0;
    for (size_t t = 0; t < 12; ++t) {
        const kz::Vec3 &a = s.vertices[size_t(s.triangles[3 * t])], &b = s.vertices[size_t(s.triangles[3 * t + 1])],
                       &c = s.vertices[size_t(s.triangles[3 * t + 2])];
        const double twice = kz::cross(b.xy() - a.xy(), c.xy() - a.xy());
        EXPECT_GT(twice, 0) << t;
        total += 0.5 * twice;
    }
    ASSERT_NEAR(total, 400, 1e-9); // the mesh covers the square once
    const kz::CatchmentResult r = kz::traceCatchment(s, {0.05, 0.05}, 0.6);
    ASSERT_EQ(r.rings.size(), 2u);
    // Vertex 4 leaves by two boundary edges, 4-5 and 4-7: the smaller pair is taken first.
    EXPECT_TRUE(sameRing(r.rings[0], {{0, 0}, {8, 0}, {0, 8}}));
    EXPECT_TRUE(sameRing(r.rings[1], {{0, 0}, {-1, 0}, {0, -1}}));
    EXPECT_NEAR(r.area, 32.5, 1e-12);
    EXPECT_EQ(r.longestFlow, 0);
    EXPECT_EQ(r.zMax - r.zMin, 0);
}

TEST(Catchment, NothingOnAnEmptySurfaceOrOneOverTheCap) {
    EXPECT_TRUE(kz::traceCatchment(kz::Surface{}, {0, 0}, 5).rings.empty());
    kz::Surface big;
    big.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    big.triangles.assign(3 * (kz::kMaxCatchmentTriangles + 1), 0);
    for (size_t t = 0; t <= kz::kMaxCatchmentTriangles; ++t) big.triangles[3 * t + 1] = 1, big.triangles[3 * t + 2] = 2;
    // Refused before anything is looked up, so no height grid is needed.
    const kz::CatchmentResult r = kz::traceCatchment(big, {0.2, 0.2}, 5);
    EXPECT_TRUE(r.rings.empty());
    EXPECT_EQ(r.area, 0);
}

} // namespace
