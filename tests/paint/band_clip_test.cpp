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

// A polyline partly outside the band: its runs inside, joined where the polyline runs on inside,
// cut at the band's edge, with gaps where it runs outside; together they draw exactly the sides
// (or parts of sides) each drawn alone with clipSegment would.
TEST(BandClip, PolylinesPartlyOutsideTheBandGiveTheirRunsInside) {
    const double W = 1000, H = 800, far = 1e6;
    struct Case {
        const char* what;
        std::vector<Vec2> points;
        bool closed;
        size_t runs;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"inside: one run", {{0, 0}, {500, 400}, {900, 100}}, false, 1},
        {"leaves and comes back: two runs", {{0, 0}, {500, 400}, {far, 400}, {600, 300}, {700, 200}}, false, 2},
        {"starts far away", {{-far, 0}, {100, 100}, {200, 100}}, false, 1},
        {"wholly outside", {{-far, 0}, {-far, 100}}, false, 0},
        {"crosses the view from far to far", {{-far, 400}, {far, 400}}, false, 1},
        {"a point not finite leaves a gap", {{0, 0}, {100, 0}, {nan, 5}, {200, 0}, {300, 0}}, false, 2},
        {"closed ring with a far corner", {{0, 0}, {500, 0}, {far, far}, {0, 500}}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto runs = kz::polylineInBand(c.points, c.closed, W, H);
        EXPECT_EQ(runs.size(), c.runs);
        std::vector<Vec2> fromRuns, alone;
        for (const auto& run : runs) {
            ASSERT_GE(run.size(), 2u);
            for (size_t i = 1; i < run.size(); ++i) {
                fromRuns.push_back(run[i - 1]);
                fromRuns.push_back(run[i]);
            }
        }
        const size_t n = c.points.size(), sides = c.closed ? n : n - 1;
        for (size_t i = 0; i < sides; ++i) {
            double x1 = c.points[i].x, y1 = c.points[i].y, x2 = c.points[(i + 1) % n].x, y2 = c.points[(i + 1) % n].y;
            if (!kz::clipSegment(x1, y1, x2, y2, W, H)) continue;
            alone.push_back({x1, y1});
            alone.push_back({x2, y2});
        }
        ASSERT_EQ(fromRuns.size(), alone.size());
        for (size_t i = 0; i < alone.size(); ++i) {
            EXPECT_NEAR(fromRuns[i].x, alone[i].x, 1e-6) << i;
            EXPECT_NEAR(fromRuns[i].y, alone[i].y, 1e-6) << i;
        }
    }
}
