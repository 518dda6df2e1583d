#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "core/document/model/hatch/hatch_outline.h"
#include "core/geometry/base/geom2d.h"

namespace {

using kz::Vec2;

using SideSet = std::set<std::pair<std::pair<double, double>, std::pair<double, double>>>;

// Directed sides of runs.
SideSet sidesOf(const std::vector<kz::OutlineRun>& runs) {
    SideSet out;
    for (const kz::OutlineRun& r : runs) {
        const size_t n = r.points.size(), count = r.closed ? n : n - 1;
        for (size_t i = 0; i < count; ++i)
            out.insert({{r.points[i].x, r.points[i].y}, {r.points[(i + 1) % n].x, r.points[(i + 1) % n].y}});
    }
    return out;
}

// The outline of what loops fill by the even-odd rule: sides two loops share (a profile's cut
// drawn one loop per step) or one loop runs twice (a step there and back) go, the rest is
// chained along the loops' direction, across loops where one kept side ends at the next's start.
TEST(HatchOutline, SharedSidesGoAndTheRestIsChained) {
    const std::vector<Vec2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Vec2> hole = {{3, 3}, {3, 5}, {5, 5}, {5, 3}};
    struct Case {
        const char* what;
        std::vector<std::vector<Vec2>> loops;
        size_t closedRuns;
        std::vector<kz::OutlineRun> outline; // as the loops run
    };
    const Case cases[] = {
        {"one loop", {square}, 1, {{square, true}}},
        {"a loop with a hole", {square, hole}, 2, {{square, true}, {hole, true}}},
        {"three steps side by side",
         {{{0, 0}, {1, 0}, {1, 2}, {0, 2}}, {{1, 0}, {2, 0.5}, {2, 2.5}, {1, 2}}, {{2, 0.5}, {3, 0}, {3, 3}, {2, 2.5}}},
         1,
         {{{{0, 0}, {1, 0}, {2, 0.5}, {3, 0}, {3, 3}, {2, 2.5}, {1, 2}, {0, 2}}, true}}},
        {"a step there and back", {{{0, 0}, {5, 1}, {0, 0}}}, 0, {}},
        {"a loop of two points", {{{0, 0}, {5, 1}}}, 0, {}},
        {"a repeated point and a side of no length",
         {{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
         1,
         {{square, true}}},
        {"one loop twice", {square, square}, 0, {}},
        {"a step beside a loop that shares nothing",
         {{{0, 0}, {1, 0}, {1, 1}}, {{5, 5}, {6, 5}, {6, 6}}},
         2,
         {{{{0, 0}, {1, 0}, {1, 1}}, true}, {{{5, 5}, {6, 5}, {6, 6}}, true}}},
        // The two sides with finite ends, one after the other.
        {"a point that is no number",
         {{{0, 0}, {10, 0}, {std::nan(""), 3}, {0, 10}}},
         0,
         {{{{0, 10}, {0, 0}, {10, 0}}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<kz::OutlineRun> runs = kz::hatchOutline(c.loops);
        ASSERT_EQ(runs.size(), c.outline.size());
        size_t closed = 0;
        for (const kz::OutlineRun& r : runs) {
            ASSERT_GE(r.points.size(), 2u);
            closed += r.closed;
        }
        EXPECT_EQ(closed, c.closedRuns);
        EXPECT_EQ(sidesOf(runs), sidesOf(c.outline));
    }
}

} // namespace

namespace {

// Many loops through one point (a fan of steps, every loop's middle vertex the same): every run
// past that point looks for the next side from it and must find its own loop's, whatever the
// sides used there before.
TEST(HatchOutline, ManyLoopsThroughOnePointAreEachARun) {
    const int n = 40000;
    std::vector<std::vector<Vec2>> loops;
    loops.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kz::kPi * i / n, b = 2 * kz::kPi * (i + 0.3) / n;
        loops.push_back({{500000 + 100 * std::cos(a), 7500000 + 100 * std::sin(a)},
                         {500000, 7500000},
                         {500000 + 100 * std::cos(b), 7500000 + 100 * std::sin(b)}});
    }
    const std::vector<kz::OutlineRun> runs = kz::hatchOutline(loops);
    ASSERT_EQ(runs.size(), size_t(n));
    for (const kz::OutlineRun& r : runs) {
        EXPECT_TRUE(r.closed);
        EXPECT_EQ(r.points.size(), 3u);
    }
}

} // namespace
