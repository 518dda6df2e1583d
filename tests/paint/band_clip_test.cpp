#include "core/paint/band_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/geometry/tin/surface.h"

using kz::Vec2;

namespace {

double area(const std::vector<Vec2>& ring) {
    double a = 0;
    for (size_t i = 0; i < ring.size(); ++i) a += cross(ring[i], ring[(i + 1) % ring.size()]);
    return a / 2;
}

} // namespace

TEST(BandClip, RingsAreCutToTheBand) {
    // A 100 x 50 target: the band runs from -2000 to 2100 across and -2000 to 2050 down.
    const double big = 1e12, bandArea = 4100.0 * 4050.0;
    struct Case {
        const char* what;
        std::vector<Vec2> ring;
        double area; // of the cut ring, with the ring's turning sign
    } cases[] = {
        {"inside, unchanged", {{0, 0}, {10, 0}, {10, 10}}, 50},
        {"far outside", {{big, big}, {2 * big, big}, {big, 2 * big}}, 0},
        {"covering the band", {{-big, -big}, {big, -big}, {big, big}, {-big, big}}, bandArea},
        {"covering it clockwise", {{-big, -big}, {-big, big}, {big, big}, {big, -big}}, -bandArea},
        {"a thin wedge to far away", {{0, 0}, {big, 0}, {0, 10}}, 10 * 2100 - 10 * 2100 * 2100 / big / 2},
        {"a NaN corner", {{0, 0}, {std::nan(""), 0}, {0, 10}}, 0},
        {"an infinite corner", {{0, 0}, {HUGE_VAL, 0}, {0, 10}}, 0},
    };
    for (const Case& c : cases) {
        const std::vector<Vec2> cut = kz::clipRingToBand(c.ring, 100, 50);
        if (c.area == 0) {
            EXPECT_TRUE(cut.empty()) << c.what;
            continue;
        }
        EXPECT_NEAR(area(cut), c.area, 1e-6 * std::fabs(c.area)) << c.what;
        for (const Vec2& p : cut) EXPECT_TRUE(p.x >= -2000 && p.x <= 2100 && p.y >= -2000 && p.y <= 2050) << c.what;
    }
}

TEST(BandClip, EvenOddCoverIsKeptInsideTheBand) {
    // A self-crossing star reaching far beyond the band: inside the band every point is
    // covered by the cut ring exactly when it is covered by the whole one.
    std::vector<Vec2> star;
    for (int k = 0; k < 5; ++k) {
        const double a = k * 4 * 3.141592653589793 / 5;
        star.push_back({50 + 3000 * std::cos(a), 25 + 3000 * std::sin(a)});
    }
    const std::vector<Vec2> cut = kz::clipRingToBand(star, 100, 50);
    ASSERT_FALSE(cut.empty());
    int covered = 0, uncovered = 0;
    for (double x = -1990; x < 2100; x += 97.3)
        for (double y = -1990; y < 2050; y += 89.1) {
            const bool in = kz::pointInPolygon(star, {x, y});
            EXPECT_EQ(kz::pointInPolygon(cut, {x, y}), in) << x << ' ' << y;
            ++(in ? covered : uncovered);
        }
    EXPECT_GT(covered, 300);   // arms, cut by the band
    EXPECT_GT(uncovered, 300); // the hole in the middle and the gaps between the arms
}
