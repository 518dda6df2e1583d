/*
 * Checks the road design and slope stability formulas against worked numbers, including the values
 * they give for zero, negative, infinite and undefined input. The functions are called directly,
 * some with a default NormProfile whose fields are changed where a limit is to be reached.
 */
#include "core/norms/norm_formulas.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(NormFormulas, SpeedTablesInterpolateAndClamp) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        // One signature fits every table, so a single loop can check them all.
        double (*fn)(double);
        double speed, expected;
    };
    // 65 falls between two rows and is interpolated, while infinite speeds take the value at the
    // matching end of the table. NaN still gives a finite number.
    const Case cases[] = {
        {kz::sideFrictionFor, 65, 0.15},   {kz::kCrestFor, 65, 17},           {kz::stoppingDistanceFor, 25, 30},
        {kz::stoppingDistanceFor, 130, 205}, {kz::kSagFor, 75, 21.5},         {kz::noSuperelevationRadiusFor, 115, 5000},
        {kz::maxRelativeRamp, 120, 0.40},  {kz::sideFrictionFor, nan, 0.20},  {kz::kCrestFor, inf, 102},
        {kz::kCrestFor, -inf, 2},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.fn(c.speed), c.expected, 1e-12) << c.speed;
}

TEST(NormFormulas, RadiusTransitionAndSuperelevation) {
    const kz::NormProfile p;
    EXPECT_NEAR(kz::minRadius(p), 4900 / (127 * 0.23), 1e-9);
    EXPECT_NEAR(kz::minRadius(p), 167.75, 0.005);
    EXPECT_NEAR(kz::minTransitionLength(p, 100), 0.036 * 343000 / 100, 1e-9);
    EXPECT_EQ(kz::minTransitionLength(p, 0), 0);
    EXPECT_EQ(kz::superelevationFor(2450, 70, 8, 0), 0);
    EXPECT_EQ(kz::superelevationFor(100, 70, 8, 0), 8);
    EXPECT_EQ(kz::superelevationFor(-5, 70, 8, 0), 0);
    const double rmin = 4900 / (127 * 0.23);
    // Between the minimum radius and 2450 the rate follows a parabola. With rmin / 500 = 0.3355 it
    // gives 8 x (0.671 - 0.1126) = 4.47.
    EXPECT_NEAR(kz::superelevationFor(500, 70, 8, 0), 8 * (2 * rmin / 500 - rmin * rmin / 250000), 1e-12);
    EXPECT_NEAR(kz::superelevationFor(500, 70, 8, 0), 4.47, 0.005);
}

TEST(NormFormulas, InfiniteSlope) {
    EXPECT_EQ(kz::infiniteSlopeFs(15, 30, 18, 1, 0, 0), 99);
    // Without cohesion the factor is tan(friction) / tan(slope), which is 1 at 30 degrees for
    // both, whatever the depth. Friction is passed in degrees and the slope in radians.
    for (double z : {0.5, 2.0, 10.0}) EXPECT_NEAR(kz::infiniteSlopeFs(0, 30, 18, z, kPi / 6, 0), 1, 1e-12);
    // The pore pressure of 50 exceeds the normal stress of 18 x cos²(30°) = 13.5, and the result
    // stops at 0 instead of going negative.
    EXPECT_EQ(kz::infiniteSlopeFs(0, 30, 18, 1, kPi / 6, 50), 0);
    // 15 / (18 x 0.5) + tan(30°) = 1.667 + 0.577 = 2.24.
    EXPECT_NEAR(kz::infiniteSlopeFs(15, 30, 18, 1, kPi / 4, 0), 2.24, 0.005);
    EXPECT_NEAR(kz::infiniteSlopeFs(15, 30, 18, 2.5, kPi / 4, 0), 1.24, 0.005);
    EXPECT_NEAR(kz::infiniteSlopeFs(15, 30, 19, 2.5, kPi / 4, 0), 1.21, 0.005);
}

TEST(NormFormulas, SafeSlopeRatio) {
    kz::NormProfile p;
    EXPECT_EQ(kz::safeSlopeRatio(p, true, 1), 1);
    EXPECT_NEAR(kz::safeSlopeRatio(p, true, 99), 1.243, 0.0005);
    EXPECT_EQ(kz::safeSlopeRatio(p, false, 99), 1.5);
    p.coesao = 0;
    p.atritoGraus = 1;
    // Such weak soil would need a very flat slope, so the computed ratio is capped at 20. A
    // configured ratio above the cap, as below, still wins.
    EXPECT_EQ(kz::safeSlopeRatio(p, true, 1), 20);
    p.corteHv = 25;
    EXPECT_EQ(kz::safeSlopeRatio(p, true, 1), 25);
}

TEST(NormFormulas, SlopeRatioText) {
    EXPECT_EQ(kz::slopeRatioText(0.5), "1V:2,00H");
    // A zero slope has no reciprocal to print, so a word replaces the ratio.
    EXPECT_EQ(kz::slopeRatioText(0), "plano");
    EXPECT_EQ(kz::slopeRatioText(std::numeric_limits<double>::quiet_NaN()), "plano");
}

} // namespace
