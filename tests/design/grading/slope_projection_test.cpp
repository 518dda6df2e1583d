#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/design/grading/slopes/slope_projection.h"
#include "design/grading/terrain_fixtures.h"

using namespace kz;
using kztest::square;

namespace {

PlatformOutline atLevel(const Surface& t, const std::vector<Vec2>& outline, double z, double step, bool fan) {
    return projectSlopeOutline(
        t, outline, [z](Vec2) { return z; }, 1.0, 1.5, step, fan);
}

double planDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

// Ray census: per corner 5 fan rays or the bisector alone, plus k - 1 rays on every edge of length
// L, k = L / step truncated (step 0 here: perimeter / 300 below 0.5, so 0.5).
TEST(SlopeProjection, RayCensus) {
    const Surface t = kztest::flatTerrain();
    struct Case {
        const char* what;
        std::vector<Vec2> outline;
        bool fan;
        size_t rays;
    } cases[] = {
        {"square with fans", square(90, 90, 20), true, 4 * 5 + 4 * 39},
        {"square without fans", square(90, 90, 20), false, 4 + 4 * 39},
        // L-shape 20 x 20 with a 10 x 10 notch: five convex corners fanned, the reflex one a single
        // ray; edges 20, 10, 10, 10, 10, 20 with 39, 19, 19, 19, 19, 39 edge rays.
        {"L-shape",
         {{90, 90}, {110, 90}, {110, 100}, {100, 100}, {100, 110}, {90, 110}},
         true,
         5 * 5 + 1 + 39 + 19 * 4 + 39},
        // A vertex on a straight edge: one ray along the common normal, no fan.
        {"straight vertex",
         {{90, 90}, {100, 90}, {110, 90}, {110, 110}, {90, 110}},
         true,
         4 * 5 + 1 + 19 + 19 + 39 + 39 + 39},
    };
    for (const Case& c : cases) {
        const PlatformOutline r = atLevel(t, c.outline, 100.5, 0, c.fan);
        EXPECT_EQ(r.toe.size(), c.rays) << c.what;
        EXPECT_EQ(r.crest.size(), r.toe.size()) << c.what;
        EXPECT_EQ(r.cutFlags.size(), r.toe.size()) << c.what;
        EXPECT_TRUE(r.ok) << c.what;
        // Fill of 0.5 m at 1.5 H:1V: every toe 0.75 m out along its ray, at the terrain's 100.
        for (size_t i = 0; i < r.toe.size(); ++i) {
            EXPECT_NEAR(planDistance(r.crest[i], r.toe[i]), 0.75, 1e-6) << c.what << " ray " << i;
            EXPECT_NEAR(r.toe[i].z, 100, 1e-9) << c.what;
            EXPECT_EQ(r.crest[i].z, 100.5) << c.what;
            EXPECT_EQ(r.cutFlags[i], 0) << c.what;
        }
    }
}

TEST(SlopeProjection, ClockwiseOutlineCastsTheRaysOfItsReverse) {
    const Surface t = kztest::inclinedTerrain();
    std::vector<Vec2> cw = square(90, 90, 20);
    std::reverse(cw.begin(), cw.end());
    std::vector<Vec2> ccw(cw.rbegin(), cw.rend());
    const PlatformOutline a = atLevel(t, cw, 105, 0, true), b = atLevel(t, ccw, 105, 0, true);
    ASSERT_EQ(a.toe.size(), b.toe.size());
    for (size_t i = 0; i < a.toe.size(); ++i) {
        EXPECT_EQ(a.toe[i], b.toe[i]);
        EXPECT_EQ(a.crest[i], b.crest[i]);
    }
    // It starts at the clockwise list's last vertex.
    EXPECT_EQ(a.crest.front().xy(), cw.back());
}

// On the inclined plane (100 + 0.05 x) a level of 105 is cut east of x = 100 and fill west of it;
// the toe meets the terrain where the slope face does.
TEST(SlopeProjection, CutAndFillToesLieOnBothFaces) {
    const Surface t = kztest::inclinedTerrain();
    const PlatformOutline r = atLevel(t, square(60, 90, 80), 105, 0, false);
    ASSERT_TRUE(r.ok);
    int cuts = 0, fills = 0;
    for (size_t i = 0; i < r.toe.size(); ++i) {
        const double d = planDistance(r.crest[i], r.toe[i]);
        double zt = 0;
        ASSERT_TRUE(t.elevationAt(r.toe[i].xy(), zt));
        EXPECT_NEAR(r.toe[i].z, zt, 1e-9);
        if (r.cutFlags[i]) {
            ++cuts;
            EXPECT_NEAR(105 + d / 1.0, zt, 1e-6);
        } else {
            ++fills;
            EXPECT_NEAR(105 - d / 1.5, zt, 1e-6);
        }
    }
    EXPECT_GT(cuts, 0);
    EXPECT_GT(fills, 0);
}

TEST(SlopeProjection, LevelOnTheTerrainGivesTheStartAndProjectSlopesSnapsIt) {
    const Surface t = kztest::flatTerrain();
    const PlatformOutline r = atLevel(t, square(90, 90, 20), 100, 0, false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.toe.front().xy(), r.crest.front().xy());
    EXPECT_EQ(r.cutFlags.front(), 1); // terrain at the level counts as cut
    std::vector<Vec3> crest, toe;
    ASSERT_TRUE(projectSlopes(
        t, square(90, 90, 20), [](Vec2) { return 100.0; }, 1, 1.5, 0, crest, toe));
    ASSERT_EQ(crest.size(), toe.size());
    for (size_t i = 0; i < toe.size(); ++i) EXPECT_EQ(toe[i], crest[i]);
}

TEST(SlopeProjection, FailureGivesEmptyRings) {
    const Surface t = kztest::flatTerrain();
    std::vector<Vec3> crest{{1, 2, 3}}, toe{{4, 5, 6}};
    EXPECT_FALSE(projectSlopes(
        t, square(500, 500, 20), [](Vec2) { return 100.0; }, 1, 1.5, 0, crest, toe));
    EXPECT_TRUE(crest.empty());
    EXPECT_TRUE(toe.empty());
    EXPECT_FALSE(atLevel(t, {{1, 1}, {2, 2}}, 100, 0, true).ok);
}

// A ray starting off the terrain keeps its crest point, as its toe too, and is counted: whatever
// is built of the rays covers the whole outline; those on the terrain daylight as before.
TEST(SlopeProjection, RaysOffTheTerrainKeepTheirCrestAndAreCounted) {
    const Surface t = kztest::flatTerrain();
    // Half of this square lies east of the terrain's edge at x = 200.
    const PlatformOutline half = atLevel(t, square(190, 90, 20), 100.5, 0, false);
    EXPECT_TRUE(half.ok);
    ASSERT_EQ(half.toe.size(), half.crest.size());
    EXPECT_EQ(half.census.rays, int32_t(half.crest.size()));
    EXPECT_EQ(half.census.unreached, 0);
    int32_t off = 0;
    for (size_t i = 0; i < half.crest.size(); ++i) {
        if (half.crest[i].x > 200) {
            ++off;
            EXPECT_EQ(half.toe[i], half.crest[i]);
            EXPECT_EQ(half.cutFlags[i], 0);
        } else if (half.crest[i].x < 199) {
            EXPECT_NEAR(planDistance(half.crest[i], half.toe[i]), 0.75, 1e-6) << i;
        }
    }
    EXPECT_GT(off, 0);
    EXPECT_EQ(half.census.offTerrain, off);
    // Every ray off the terrain: nothing to project.
    EXPECT_FALSE(atLevel(t, square(300, 300, 20), 100.5, 0, false).ok);
}

TEST(SlopeProjection, RaysThatNeverMeetTheTerrainKeepTheirCrestAndAreCounted) {
    // Toward the cone's top the terrain rises 0.1 per metre and a 20 H:1V cut face only 0.05; away
    // from it the face meets the terrain only beyond the terrain's edge.
    const Surface t = kztest::coneTerrain();
    const PlatformOutline r = projectSlopeOutline(
        t, square(20, 20, 10), [](Vec2) { return 80.0; }, 20, 1.5, 0, false);
    ASSERT_FALSE(r.crest.empty());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.census.unreached, r.census.rays);
    EXPECT_EQ(r.census.offTerrain, 0);
    for (size_t i = 0; i < r.crest.size(); ++i) {
        EXPECT_EQ(r.toe[i], r.crest[i]);
        EXPECT_EQ(r.crest[i].z, 80);
    }
    EXPECT_EQ(slopeCensusText(r.census),
              std::to_string(r.census.rays) + " de " + std::to_string(r.census.rays) +
                  " raios de talude não encontraram o terreno ao seu alcance: ali o talude fica fora do volume (a "
                  "crista fica).");
    EXPECT_EQ(slopeCensusText({}), "");
}

// The final bisection point falls into a gap of the surface: the toe takes the nearest point past
// the crossing that lies on the terrain, never an elevation the terrain does not give.
TEST(SlopeProjection, ToeAcrossAGapKeepsATerrainElevation) {
    const Surface t = kztest::gapTerrain();
    // A ray from x = 47 toward east, cut at 95 (terrain 100): below the face on the west piece,
    // above it on the east piece at 90; march increment 2.
    const std::vector<Vec2> outline{{40, 40}, {47, 40}, {47, 60}, {40, 60}};
    const PlatformOutline r = atLevel(t, outline, 95, 4, false);
    bool found = false;
    for (size_t i = 0; i < r.toe.size(); ++i) {
        EXPECT_TRUE(std::isfinite(r.toe[i].z));
        double z = 0;
        EXPECT_TRUE(t.elevationAt(r.toe[i].xy(), z)) << i;
        EXPECT_EQ(r.toe[i].z, z);
        if (r.toe[i].x > 50.2) {
            found = true;
            EXPECT_NEAR(r.toe[i].z, 90, 1e-9);
        }
    }
    EXPECT_TRUE(found);
}
