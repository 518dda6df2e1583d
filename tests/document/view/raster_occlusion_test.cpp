#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "core/document/view/raster_occlusion.h"

using namespace kz;

namespace {

// A 20 x 10 raster with a wall of terrain at depth 10 over columns 8 to 11, empty elsewhere.
DepthRaster wall() {
    DepthRaster r;
    r.reset(20, 10);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 8; x <= 11; ++x) r.depths[size_t(y * 20 + x)] = 10;
    return r;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

using Runs = std::vector<std::pair<double, double>>;

TEST(RasterOcclusion, TheTerrainCutsWhatLiesBehindIt) {
    const DepthRaster r = wall();
    struct Case {
        double depth, tolerance;
        Runs want;
    };
    const Case cases[] = {
        {0, 1, {{0, 13.0 / 32}, {17.0 / 32, 1}}}, // behind: the wall's inner columns hide it
        {20, 1, {{0, 1}}},                        // in front
        {9.5, 1, {{0, 1}}},                       // on the terrain, within the slack
        {8.5, 1, {{0, 13.0 / 32}, {17.0 / 32, 1}}},
    };
    Runs runs;
    for (const Case& c : cases) {
        visibleRuns(r, {2, 5, c.depth}, {18, 5, c.depth}, c.tolerance, runs);
        EXPECT_EQ(runs, c.want) << c.depth;
    }
    // Wholly hidden: nothing to draw.
    visibleRuns(r, {9.2, 2, 0}, {10.8, 7, 0}, 1, runs);
    EXPECT_TRUE(runs.empty());
}

TEST(RasterOcclusion, EdgesOfTheTerrainAndOfTheRasterNeverHide) {
    const DepthRaster r = wall();
    EXPECT_TRUE(rasterHides(r, {9.5, 5, 0}, 1));
    EXPECT_FALSE(rasterHides(r, {8.5, 5, 0}, 1)) << "beside the terrain's silhouette";
    EXPECT_FALSE(rasterHides(r, {9.5, 0.5, 0}, 1)) << "on the raster's first row";
    EXPECT_FALSE(rasterHides(r, {-40, 5, 0}, 1));
    EXPECT_FALSE(rasterHides(r, {9.5, 5, kInf}, 1));
    EXPECT_FALSE(rasterHides(DepthRaster(), {9.5, 5, 0}, 1)) << "no raster";
    // A segment that is not finite is kept whole rather than sampled.
    Runs runs;
    visibleRuns(r, {0, 5, 0}, {kInf, 5, 0}, 1, runs);
    EXPECT_EQ(runs, (Runs{{0, 1}}));
}

} // namespace
