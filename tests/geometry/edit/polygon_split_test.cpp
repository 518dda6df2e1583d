/*
 * Cuts a 10 by 4 rectangle and checks the results by area, extent and count. The half-plane cut
 * keeps one side of a line given by a point and its normal. The strip cut works along the
 * direction from A to B, in mode 1 by width and in mode 2 by area. Areas are compared without
 * their sign, so the winding of the results is left open here.
 */
#include "core/geometry/edit/polygon_split.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Ring = std::vector<kz::Vec2>;

double extentAlongX(const Ring& r) {
    double lo = 1e300, hi = -1e300;
    for (const kz::Vec2& p : r) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    return hi - lo;
}

const Ring kRect = {{0, 0}, {10, 0}, {10, 4}, {0, 4}};

} // namespace

TEST(PolygonSplit, HalfPlaneClip) {
    // The last argument picks the side: true keeps what lies behind the normal, x up to 3 (3 * 4 =
    // 12), false what lies ahead of it (7 * 4 = 28).
    const Ring left = kz::splitPolygonByLine(kRect, {3, 0}, {1, 0}, true);
    EXPECT_DOUBLE_EQ(std::fabs(kz::ringSignedArea(left)), 12);
    const Ring right = kz::splitPolygonByLine(kRect, {3, 0}, {1, 0}, false);
    EXPECT_DOUBLE_EQ(std::fabs(kz::ringSignedArea(right)), 28);
    EXPECT_TRUE(kz::splitPolygonByLine(kRect, {11, 0}, {1, 0}, false).empty());
    EXPECT_EQ(kz::splitPolygonByLine(kRect, {-1, 0}, {1, 0}, false).size(), 4u);
    EXPECT_TRUE(kz::splitPolygonByLine({{0, 0}, {1, 0}}, {0, 0}, {1, 0}, false).empty());
}

TEST(PolygonSplit, StripsByWidthMergeTheSmallRemainder) {
    // A length of 10 gives 3, 3, 3 and a last 1. That 1 is below 0.5 * 3 = 1.5 and joins the third
    // strip; with 0.2 the limit is 0.6 and it stays.
    std::vector<Ring> s = kz::splitPolygonStrips(kRect, {0, 0}, {1, 0}, 1, 3, 0.5);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_NEAR(extentAlongX(s[0]), 3, 1e-9);
    EXPECT_NEAR(extentAlongX(s[1]), 3, 1e-9);
    EXPECT_NEAR(extentAlongX(s[2]), 4, 1e-9);
    s = kz::splitPolygonStrips(kRect, {0, 0}, {1, 0}, 1, 3, 0.2);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_NEAR(extentAlongX(s[3]), 1, 1e-9);
    // A and B equal: along x.
    EXPECT_EQ(kz::splitPolygonStrips(kRect, {5, 5}, {5, 5}, 1, 3, 0.2).size(), 4u);
    EXPECT_TRUE(kz::splitPolygonStrips(kRect, {0, 0}, {1, 0}, 1, 0, 0.2).empty());
}

TEST(PolygonSplit, StripsByArea) {
    std::vector<Ring> s = kz::splitPolygonStrips(kRect, {0, 0}, {1, 0}, 2, 12, 0.5);
    ASSERT_EQ(s.size(), 3u); // 12, 12, then 16: a last 4 is below half of 12 and joins the third
    double total = 0;
    for (const Ring& r : s) total += std::fabs(kz::ringSignedArea(r));
    EXPECT_NEAR(total, 40, 1e-6);
    EXPECT_NEAR(std::fabs(kz::ringSignedArea(s[0])), 12, 1e-6);
    EXPECT_NEAR(std::fabs(kz::ringSignedArea(s[1])), 12, 1e-6);
    EXPECT_EQ(kz::splitPolygonStrips(kRect, {0, 0}, {1, 0}, 2, 100, 0.5).size(), 1u) << "larger than the whole";
}
