#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "core/paint/stroke_figures.h"

namespace {

using kz::Vec2;

using SegmentSet = std::set<std::pair<std::pair<double, double>, std::pair<double, double>>>;

// The sides of figures as unordered pairs of points.
SegmentSet sidesOf(const std::vector<std::vector<Vec2>>& figures, bool closed) {
    SegmentSet out;
    for (const std::vector<Vec2>& f : figures) {
        const size_t n = f.size(), count = closed && n >= 3 ? n : n - 1;
        for (size_t i = 0; i < count; ++i) {
            std::pair<double, double> a{f[i].x, f[i].y}, b{f[(i + 1) % n].x, f[(i + 1) % n].y};
            if (a == b) continue;
            if (b < a) std::swap(a, b);
            out.insert({a, b});
        }
    }
    return out;
}

// Broken at sharp joins, a stroke never joins sides whose mitre would reach past kJoinReach pen
// widths, turns back on itself included; points closer than `same` to the last kept, and a ring's
// last point that close to its first, are one point. A plain turn keeps its join.
TEST(StrokeFigures, SharpJoinsEndTheFiguresThere) {
    struct Case {
        const char* what;
        std::vector<Vec2> points;
        bool closed;
        double same;
        size_t figures;
        bool stillClosed;
        std::vector<std::vector<Vec2>> sides; // expected, as a polyline of each stretch
    };
    const Case cases[] = {
        {"a right angle", {{0, 0}, {10, 0}, {10, 10}}, false, 0, 1, false, {{{0, 0}, {10, 0}, {10, 10}}}},
        {"a square",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
         true,
         0,
         1,
         true,
         {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}}},
        {"a turn of 30 degrees at the vertex",
         {{0, 0}, {10, 0}, {1.34, 5}},
         false,
         0,
         1,
         false,
         {{{0, 0}, {10, 0}, {1.34, 5}}}},
        {"a turn of 10 degrees",
         {{0, 0}, {10, 0}, {0.15, 1.74}},
         false,
         0,
         2,
         false,
         {{{0, 0}, {10, 0}, {0.15, 1.74}}}},
        {"back on itself", {{0, 0}, {10, 0}, {4, 0}}, false, 0, 2, false, {{{0, 0}, {10, 0}, {4, 0}}}},
        {"straight through stays joined", {{0, 0}, {10, 0}, {20, 0}}, false, 0, 1, false, {{{0, 0}, {10, 0}, {20, 0}}}},
        // One sharp corner: the ring opens there.
        {"a sliver", {{0, 0}, {40, 0}, {40, 1}}, true, 0, 1, false, {{{0, 0}, {40, 0}, {40, 1}, {0, 0}}}},
        {"a zigzag", {{0, 0}, {40, 1}, {0, 2}, {40, 3}}, false, 0, 3, false, {{{0, 0}, {40, 1}, {0, 2}, {40, 3}}}},
        {"a loop there and back", {{0, 0}, {20, 1}, {0.1, 0.05}}, true, 0.25, 1, false, {{{0, 0}, {20, 1}}}},
        {"a last point near the first",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.1, 0.05}},
         true,
         0.25,
         1,
         true,
         {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}}},
        {"points within a quarter pixel",
         {{0, 0}, {5, 0}, {5.1, 0.1}, {10, 0}},
         false,
         0.25,
         1,
         false,
         {{{0, 0}, {5, 0}, {10, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const kz::StrokeFigures s = kz::strokeFigures(c.points, c.closed, kz::kBreakSharp, c.same);
        ASSERT_EQ(s.figures.size(), c.figures);
        EXPECT_EQ(s.closed, c.stillClosed);
        for (const std::vector<Vec2>& f : s.figures) {
            ASSERT_GE(f.size(), 2u);
            const size_t n = f.size();
            for (size_t i = 0; i < n; ++i) {
                if (!s.closed && (i == 0 || i + 1 == n)) continue;
                EXPECT_FALSE(kz::sharpJoin(f[(i + n - 1) % n], f[i], f[(i + 1) % n])) << i;
            }
        }
        EXPECT_EQ(sidesOf(s.figures, s.closed), sidesOf(c.sides, false));
    }
}

} // namespace
