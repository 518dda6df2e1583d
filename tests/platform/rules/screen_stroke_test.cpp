#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/win/screen_rules.h"

namespace {

using kz::Vec2;
using kz::screen::StrokeFigures;

// The segments of a stroke as a set of unordered pairs of points, repeated points left out.
std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> segmentsOf(
    const std::vector<std::vector<Vec2>>& figures, bool closed) {
    std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> out;
    for (const std::vector<Vec2>& f : figures) {
        const size_t n = f.size(), count = closed ? n : n - 1;
        for (size_t i = 0; i < count; ++i) {
            std::pair<double, double> a{f[i].x, f[i].y}, b{f[(i + 1) % n].x, f[(i + 1) % n].y};
            if (a == b) continue;
            if (b < a) std::swap(a, b);
            out.insert({a, b});
        }
    }
    return out;
}

// Every join the engine is given turns: a run straight through a vertex or back on itself
// (which the engine under Wine capped with a bar 25 pixels beyond the vertex) ends one figure
// and starts the next, and the figures together draw exactly the segments of the line.
TEST(ScreenStroke, FiguresBreakWhereTheLineRunsStraightOrTurnsBack) {
    struct Case {
        const char* what;
        std::vector<Vec2> points;
        bool closed;
        size_t figures;
        bool stillClosed;
    };
    const Case cases[] = {
        {"a plain turn", {{0, 0}, {10, 0}, {10, 10}}, false, 1, false},
        {"a square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 1, true},
        {"straight through", {{0, 0}, {10, 0}, {12, 0}, {12, 30}}, false, 2, false},
        {"back on itself", {{0, 0}, {10, 0}, {4, 0}, {4, 8}}, false, 2, false},
        {"a slanted run", {{0, 0}, {3, 1}, {6, 2}, {9, 3}}, false, 3, false},
        {"repeated points", {{0, 0}, {5, 5}, {5, 5}, {9, 0}}, false, 1, false},
        {"a ring closed twice", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, true, 1, true},
        {"a ring with a mid-side vertex", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 1, false},
        {"a ring with two", {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}}, true, 2, false},
        {"one point", {{3, 3}, {3, 3}}, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StrokeFigures s = kz::screen::strokeFigures(c.points, c.closed);
        ASSERT_EQ(s.figures.size(), c.figures);
        EXPECT_EQ(s.closed, c.stillClosed);
        if (c.figures == 0) continue;
        for (const std::vector<Vec2>& f : s.figures) {
            ASSERT_GE(f.size(), 2u);
            const size_t n = f.size();
            for (size_t i = 0; i < n; ++i) {
                if (!s.closed && (i == 0 || i + 1 == n)) continue;
                EXPECT_FALSE(kz::screen::collinearJoin(f[(i + n - 1) % n], f[i], f[(i + 1) % n])) << i;
            }
        }
        EXPECT_EQ(segmentsOf(s.figures, s.closed), segmentsOf({c.points}, c.closed));
    }
}

} // namespace
