#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/win/screen_rules.h"

namespace {

using kz::Vec2;

// Even-odd inside test of a point in a ring.
bool covers(const std::vector<Vec2>& ring, Vec2 q) {
    bool in = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Vec2 a = ring[i], b = ring[j];
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

constexpr double kW = 1366, kH = 768;

// A ring inside the band reaches the engine as it is; one reaching far out is cut to the band,
// keeping its direction: the sliver with a far corner stays the thin wedge it is, where clamping
// each coordinate would have turned it into a line across the view.
TEST(ScreenRing, FarRingsAreCutToTheBandNotClamped) {
    std::vector<Vec2> cut;
    const std::vector<Vec2> near = {{10, 10}, {500, 20}, {300, 700}};
    EXPECT_EQ(&kz::screen::ringInBand(near, kW, kH, cut), &near);

    const std::vector<Vec2> sliver = {{100, 100}, {101, 100}, {1e7, 5e6}};
    const std::vector<Vec2>& shown = kz::screen::ringInBand(sliver, kW, kH, cut);
    ASSERT_GE(shown.size(), 3u);
    for (const Vec2& p : shown) {
        EXPECT_GE(p.x, -kz::kLineBand - 1e-6);
        EXPECT_LE(p.x, kW + kz::kLineBand + 1e-6);
        EXPECT_GE(p.y, -kz::kLineBand - 1e-6);
        EXPECT_LE(p.y, kH + kz::kLineBand + 1e-6);
    }
    EXPECT_TRUE(covers(shown, {2000, 1049.75}));  // on the sliver
    EXPECT_FALSE(covers(shown, {2000, 2000}));    // where the clamped corner would have drawn it
    std::vector<Vec2> clamped;
    for (const Vec2& p : sliver) clamped.push_back({kz::screen::clampCoord(p.x), kz::screen::clampCoord(p.y)});
    EXPECT_TRUE(covers(clamped, {2000.6, 2000.2})); // the fault the cut mends

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const std::vector<Vec2>& bad : {std::vector<Vec2>{{10, 10}, {nan, 20}, {300, 700}},
                                         std::vector<Vec2>{{10, 10}, {inf, 20}, {300, 700}}})
        EXPECT_TRUE(kz::screen::ringInBand(bad, kW, kH, cut).empty());

    const std::vector<Vec2> away = {{1e6, 1e6}, {1e6 + 5, 1e6}, {1e6, 1e6 + 5}};
    EXPECT_TRUE(kz::screen::ringInBand(away, kW, kH, cut).empty());
}

} // namespace
