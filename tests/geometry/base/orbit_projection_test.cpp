/*
 * Feeds known offsets to the orbit projection and compares screen position and depth with expected
 * values. The plain projection is tested first, at the top view and the isometric pitch, and then
 * serves as the reference for the camera version, which also applies a target and a height
 * exaggeration. The last test checks how view names turn into yaw and pitch.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/geometry/base/orbit_projection.h"

using namespace kz;

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(OrbitProjection, TopViewMapsNorthUpAndEastRight) {
    // Pitch pi/2, yaw 0: x right, y up the screen, height towards the eye.
    ScreenDepth e = orbitProject(0, kPi / 2, {1, 0, 0}, 10, {100, 50});
    // Screen y grows downwards, so one unit north at scale 10 lands at 50 - 10 = 40.
    ScreenDepth n = orbitProject(0, kPi / 2, {0, 1, 0}, 10, {100, 50});
    ScreenDepth up = orbitProject(0, kPi / 2, {0, 0, 1}, 10, {100, 50});
    EXPECT_NEAR(e.at.x, 110, 1e-9);
    EXPECT_NEAR(e.at.y, 50, 1e-9);
    EXPECT_NEAR(n.at.x, 100, 1e-9);
    EXPECT_NEAR(n.at.y, 40, 1e-9);
    EXPECT_NEAR(up.depth, 1, 1e-12);
    EXPECT_NEAR(up.at.y, 50, 1e-9);
}

TEST(OrbitProjection, IsometricPitchShowsTheThreeAxesAlike) {
    // From the south-west at the true isometric elevation the unit axes project to equal lengths.
    const double yaw = kPi / 4;
    double len[3];
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Each length comes out as sqrt(2/3), about 0.816.
    for (int i = 0; i < 3; ++i) {
        ScreenDepth s = orbitProject(yaw, kIsoPitch, axes[i], 1, {0, 0});
        len[i] = std::hypot(s.at.x, s.at.y);
    }
    EXPECT_NEAR(len[0], len[1], 1e-12);
    EXPECT_NEAR(len[0], len[2], 1e-12);
    EXPECT_NEAR(std::asin(1 / std::sqrt(3.0)), kIsoPitch, 1e-15);
}

TEST(OrbitProjection, PointUsesTargetAndExaggeration) {
    OrbitCamera k;
    k.yaw = 0.3;
    k.pitch = 0.7;
    k.exaggeration = 2;
    k.scale = 3;
    k.target = {10, 20, 5};
    k.centre = {400, 300};
    ScreenDepth a = orbitProjectPoint(k, {13, 19, 6});
    // The camera call must reduce to this offset: {13, 19, 6} minus the target is {3, -1, 1}, and
    // exaggeration 2 doubles the height alone.
    ScreenDepth b = orbitProject(0.3, 0.7, {3, -1, 2}, 3, {400, 300});
    EXPECT_NEAR(a.at.x, b.at.x, 1e-12);
    EXPECT_NEAR(a.at.y, b.at.y, 1e-12);
    EXPECT_NEAR(a.depth, b.depth, 1e-12);
    // Independent: x = c dx - s dy, y = -(sp (s dx + c dy) + cp dz), depth = sp dz - cp r.
    const double s = std::sin(0.3), c = std::cos(0.3), sp = std::sin(0.7), cp = std::cos(0.7);
    EXPECT_NEAR(a.at.x, 400 + 3 * (c * 3 + s * 1), 1e-12);
    EXPECT_NEAR(a.at.y, 300 - 3 * (sp * (s * 3 - c) + cp * 2), 1e-12);
    EXPECT_NEAR(a.depth, sp * 2 - cp * (s * 3 - c), 1e-12);
}

TEST(OrbitProjection, PresetTable) {
    struct Row {
        const char* name;
        double yawDeg, pitch;
    } rows[] = {{"SO", 45, kIsoPitch},   {"SW", 45, kIsoPitch},  {"3D", 45, kIsoPitch},  {"SE", -45, kIsoPitch},
                {"NE", -135, kIsoPitch}, {"NO", 135, kIsoPitch}, {"NW", 135, kIsoPitch}, {"S", 0, kLowPitch},
                {"N", 180, kLowPitch},   {"L", -90, kLowPitch},  {"E", -90, kLowPitch},  {"O", 90, kLowPitch},
                {"W", 90, kLowPitch},    {"TOPO", 0, kPi / 2}};
    for (const Row& r : rows) {
        // No row expects 9, so a preset that returned true without writing an angle would fail
        // below.
        double yaw = 9, pitch = 9;
        ASSERT_TRUE(viewPreset(r.name, yaw, pitch)) << r.name;
        // Angles are compared without wrapping: NE must give -135 degrees, and 225 would fail.
        EXPECT_NEAR(yaw, r.yawDeg * kPi / 180, 1e-12) << r.name;
        EXPECT_NEAR(pitch, r.pitch, 1e-12) << r.name;
    }
    double yaw = 9, pitch = 9;
    EXPECT_FALSE(viewPreset("", yaw, pitch));
    EXPECT_FALSE(viewPreset("so", yaw, pitch));
    EXPECT_FALSE(viewPreset("PLANTA", yaw, pitch));
    // A name that is not found must leave the caller's yaw as it was.
    EXPECT_EQ(yaw, 9);
    EXPECT_NEAR(kLowPitch, 14 * kPi / 180, 1e-15);
}

} // namespace
