// The water path on analytic terrains.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/design/hydrology/water_path.h"
#include "core/geometry/tin/surface.h"
#include "tests/design/hydrology/hydro_fixtures.h"

namespace {

TEST(WaterPath, RunsStraightDownAPlaneToItsLowerEdge) {
    // Falling 5 % toward west over [0, 100]^2.
    const kz::Surface s = hydrotest::gridSurface(20, 5, [](double x, double) { return 100 + 0.05 * x; });
    const double step = kz::hydrologyStep(s);
    const std::vector<kz::Vec3> path = kz::traceWaterPath(s, {73.3, 41.7}, 40000);
    ASSERT_GE(path.size(), 4u);
    EXPECT_EQ(path.front(), (kz::Vec3{73.3, 41.7, 100 + 0.05 * 73.3}));
    // Straight west to the last point a whole step from the start that is still on the surface
    // (kept: the path turns there), then one step aside and down along the edge, where nothing
    // one step away is lower.
    for (size_t i = 0; i + 1 < path.size(); ++i) EXPECT_NEAR(path[i].y, 41.7, 1e-9) << i;
    const kz::Vec3 corner = path[path.size() - 2], end = path.back();
    EXPECT_NEAR(corner.x, std::fmod(73.3, step), 1e-6);
    EXPECT_LT(end.x, corner.x);
    EXPECT_NEAR(kz::distance(end.xy(), corner.xy()), step, 1e-9);
    EXPECT_NEAR(end.z, 100 + 0.05 * end.x, 1e-9);
    // Thinned: one raw point in 13 stays along the straight run.
    for (size_t i = 1; i + 2 < path.size(); ++i) EXPECT_NEAR(path[i - 1].x - path[i].x, 13 * step, 1e-6) << i;
    EXPECT_EQ(path.size() - 3, size_t(std::floor(73.3 / step + 1e-9) - 1) / 13);
}

TEST(WaterPath, StopsInAClosedDepressionAndIsEmptyOffTheSurface) {
    // A funnel: everything runs to the lowest point (50, 50).
    const kz::Surface s = hydrotest::gridSurface(20, 5, [](double x, double y) { return std::hypot(x - 50, y - 50); });
    const std::vector<kz::Vec3> path = kz::traceWaterPath(s, {80.2, 61.9}, 40000);
    ASSERT_GE(path.size(), 2u);
    EXPECT_LT(std::hypot(path.back().x - 50, path.back().y - 50), 2 * kz::hydrologyStep(s));
    for (size_t i = 1; i < path.size(); ++i) EXPECT_LT(path[i].z, path[i - 1].z);
    EXPECT_TRUE(kz::traceWaterPath(s, {150, 50}, 40000).empty());
    // A drop at the very bottom has nowhere to go: the path is the start alone.
    EXPECT_EQ(kz::traceWaterPath(s, {50, 50}, 40000).size(), 1u);
}

} // namespace
