/*
 * Checks the plane geometry helpers against hand-worked values, chiefly at the edges: the ends of
 * the angle ranges, zero-length directions and segments, and mirror lines without a direction.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/geometry/base/geom2d.h"

using namespace kz;

TEST(NormAngle, ReducesIntoHalfOpenTurn) {
    struct Case {
        double in, out;
    } cases[] = {
        {0, 0}, {-0.1, kTwoPi - 0.1}, {kTwoPi, 0}, {3 * kTwoPi + 1, 1}, {-kTwoPi, 0}, {1e-300, 1e-300},
    };
    for (const Case& c : cases) EXPECT_NEAR(normAngle(c.in), c.out, 1e-12) << c.in;
    // A remainder a hair below zero must not round up to a full turn.
    double r = normAngle(-1e-17);
    // Doubles near a full turn lie about 9e-16 apart, so adding kTwoPi to -1e-17 gives exactly
    // kTwoPi, the excluded end.
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, kTwoPi);
}

TEST(Geom2d, SignedAngleIntoHalfTurns) {
    struct Case {
        double in, out;
    };
    // The range is (-pi, pi], so -pi comes back as +pi; 7 pi / 2 less two turns is -pi / 2.
    const Case cases[] = {
        {0, 0}, {kPi, kPi}, {-kPi, kPi}, {1.5 * kPi, -0.5 * kPi}, {-1.5 * kPi, 0.5 * kPi}, {7 * kPi / 2, -kPi / 2},
    };
    for (const Case& c : cases) EXPECT_NEAR(signedAngle(c.in), c.out, 1e-12) << c.in;
    // Far-away angles come back in range at once instead of stepping one turn at a time.
    const double far = signedAngle(1e20);
    EXPECT_GT(far, -kPi);
    EXPECT_LE(far, kPi);
}

TEST(Geom2d, UnitVectorAndPolar) {
    EXPECT_EQ(unitVector(0, 0), (Vec2{1, 0}));
    EXPECT_EQ(unitVector(1e-10, 0), (Vec2{1, 0}));
    Vec2 u = unitVector(3, 4);
    EXPECT_DOUBLE_EQ(u.x, 0.6);
    EXPECT_DOUBLE_EQ(u.y, 0.8);
    Vec2 p = polarPoint({1, 1}, kTwoPi / 4, 2);
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.y, 3, 1e-12);
    // From the centre (2, 0) is (1, 0); a counterclockwise quarter turn makes it (0, 1), hence (1,
    // 1).
    Vec2 r = rotateAbout({2, 0}, {1, 0}, kTwoPi / 4);
    EXPECT_NEAR(r.x, 1, 1e-12);
    EXPECT_NEAR(r.y, 1, 1e-12);
}

TEST(Geom2d, ClosestOnSegmentClampsAndHandlesDegenerate) {
    double t = -1;
    Vec2 q = closestOnSegment({5, 5}, {0, 0}, {10, 0}, &t);
    EXPECT_EQ(q, (Vec2{5, 0}));
    EXPECT_DOUBLE_EQ(t, 0.5);
    // The unclamped parameter would be -0.3, and 1.3 for the point at x = 13.
    q = closestOnSegment({-3, 1}, {0, 0}, {10, 0}, &t);
    EXPECT_EQ(q, (Vec2{0, 0}));
    EXPECT_EQ(t, 0);
    q = closestOnSegment({13, 1}, {0, 0}, {10, 0}, &t);
    EXPECT_EQ(q, (Vec2{10, 0}));
    EXPECT_EQ(t, 1);
    // Reset so that the 0 below must have been written by the degenerate call.
    t = -1;
    q = closestOnSegment({4, 4}, {2, 2}, {2, 2.00001}, &t);
    EXPECT_EQ(q, (Vec2{2, 2}));
    EXPECT_EQ(t, 0);
}

TEST(Geom2d, MirrorPoint) {
    Vec2 m = mirrorPoint({1, 2}, {0, 0}, {1, 0});
    EXPECT_NEAR(m.x, 1, 1e-12);
    EXPECT_NEAR(m.y, -2, 1e-12);
    m = mirrorPoint({3, 1}, {0, 0}, {1, 1});
    EXPECT_NEAR(m.x, 1, 1e-12);
    EXPECT_NEAR(m.y, 3, 1e-12);
    // Coincident line ends: point reflection through the first.
    m = mirrorPoint({3, 1}, {1, 1}, {1, 1});
    // Twice (1, 1) less (3, 1).
    EXPECT_EQ(m, (Vec2{-1, 1}));
}
