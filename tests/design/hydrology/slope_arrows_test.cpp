// The slope-arrow field on analytic terrains.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/design/hydrology/slope_arrows.h"
#include "core/geometry/tin/surface.h"
#include "tests/design/hydrology/hydro_fixtures.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(SlopeArrows, PointDownhillWithUprightLabels) {
    struct Case {
        double gx, gy;      // the plane's gradient
        kz::Vec2 direction; // the arrows' downhill direction
        double rotation;    // the labels' rotation
        double grade;       // percent
    };
    const double r = std::sqrt(0.5);
    const Case cases[] = {
        {0, 0.05, {0, -1}, -kPi / 2, 5},                               // falling south
        {0.1, -0.1, {-r, r}, -kPi / 4, 100 * std::hypot(0.1, 0.1)},    // falling north-west
        {-0.02, 0, {1, 0}, 0, 2},                                      // falling east
        {0.03, 0.03, {-r, -r}, kPi / 4, 100 * std::hypot(0.03, 0.03)}, // south-west: turned half a turn
    };
    for (const Case& c : cases) {
        const kz::Surface s =
            hydrotest::gridSurface(10, 10, [&c](double x, double y) { return 50 + c.gx * x + c.gy * y; });
        const std::vector<kz::SlopeArrow> arrows = kz::slopeArrows(s, 20);
        ASSERT_EQ(arrows.size(), 25u) << c.gx << " " << c.gy; // 5 x 5 grid points at 10, 30, .., 90
        EXPECT_NEAR(arrows[0].tail.x + arrows[0].tip.x, 20, 1e-9);
        EXPECT_NEAR(arrows[0].tail.y + arrows[0].tip.y, 20, 1e-9);
        for (const kz::SlopeArrow& a : arrows) {
            const kz::Vec2 along = (a.tip - a.tail) / 12.0; // 0.6 d
            EXPECT_NEAR(along.x, c.direction.x, 1e-9);
            EXPECT_NEAR(along.y, c.direction.y, 1e-9);
            EXPECT_NEAR(a.labelRotation, c.rotation, 1e-9);
            EXPECT_NEAR(a.gradePercent, c.grade, 1e-9);
            // Barbs 0.12 d back from the tip and 0.07 d to each side.
            const kz::Vec2 base = (a.barbLeft + a.barbRight) / 2;
            EXPECT_NEAR(kz::distance(base, a.tip), 2.4, 1e-9);
            EXPECT_NEAR(kz::distance(a.barbLeft, a.barbRight), 2.8, 1e-9);
            EXPECT_GT(kz::cross(a.tip - a.tail, a.barbLeft - a.tail), 0);
        }
    }
}

TEST(SlopeArrows, SpacingIsFittedAndNeverFinerThanAFiveHundredth) {
    // Points spanning 2,000 m each way.
    const kz::Surface s = hydrotest::gridSurface(4, 500, [](double x, double) { return 0.01 * x; });
    EXPECT_EQ(kz::fittedArrowSpacing(s, 10), 10); // 200 along the side
    EXPECT_EQ(kz::fittedArrowSpacing(s, 1), 50);  // 2,000: too many
    EXPECT_EQ(kz::fittedArrowSpacing(s, 0), 50);
    EXPECT_EQ(kz::fittedArrowSpacing(s, 600), 50); // 3.3: too few
    EXPECT_EQ(kz::arrowGridSide(s, 0), 4);
    EXPECT_EQ(kz::arrowGridSide(s, 1), 4);
    EXPECT_EQ(kz::arrowGridSide(s, 25), 25);
}

TEST(SlopeArrows, HolesAndFlatGroundGetNoArrowAndALargeFieldStopsPastTheCap) {
    kz::Surface holed = hydrotest::gridSurface(10, 10, [](double x, double y) { return x + y; });
    // Without the four middle cells (columns and rows 4 and 5): a hole of 20 m x 20 m.
    std::vector<int32_t> kept;
    for (int t = 0; t < 200; ++t) {
        const int cell = t / 2, c = cell % 10, r = cell / 10;
        if ((c == 4 || c == 5) && (r == 4 || r == 5)) continue;
        kept.insert(kept.end(), holed.triangles.begin() + 3 * t, holed.triangles.begin() + 3 * t + 3);
    }
    holed.triangles = kept;
    holed.buildBorder();
    EXPECT_EQ(kz::slopeArrows(holed, 10).size(), 96u); // 100 grid points, 4 of them in the hole

    const kz::Surface flat = hydrotest::gridSurface(10, 10, [](double, double) { return 7; });
    EXPECT_TRUE(kz::slopeArrows(flat, 10).empty());
    EXPECT_TRUE(kz::slopeArrows(flat, 0).empty());

    const kz::Surface large = hydrotest::gridSurface(20, 100, [](double x, double y) { return 0.01 * x + 0.02 * y; });
    EXPECT_EQ(kz::slopeArrows(large, kz::arrowGridSide(large, 0)).size(), kz::kMaxSlopeArrows + 1);
}

} // namespace
