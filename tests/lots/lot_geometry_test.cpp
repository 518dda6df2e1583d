/*
 * Checks the geometry and text helpers that the lot code builds on, with no editor involved. The
 * geometry tests use small figures whose results can be worked out by hand, and pin down the
 * tolerances and the degenerate inputs. The text tests cover numbers with a decimal comma and two
 * orderings of lot names: a natural one that treats some different names as equal, and a total one
 * that settles those ties. The last test tries both orderings on generated names, since sorting
 * with an inconsistent comparison is undefined behaviour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "core/document/model/entity.h"
#include "core/geometry/edit/polygon_split.h"
#include "core/geometry/edit/polygon_split.h"
#include "core/lots/lot_geometry.h"
#include "core/lots/lot_text.h"

namespace {

using kz::Vec2;

// The closed flag is stored as given, so a test can build an outline that is shut by its flag, by
// its end points or not at all.
kz::Entity polyline(const std::vector<kz::Vec3>& vertices, bool closed) {
    kz::Entity e = kz::makeEntity(kz::EntPolyline, "LOTES");
    e.vertices = vertices;
    e.closed = closed;
    return e;
}

TEST(LotGeometry, ClosedPolylinesAndTheirRings) {
    EXPECT_TRUE(kz::isClosedPolyline(nullptr) == false);
    kz::Entity three = polyline({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, true);
    EXPECT_TRUE(kz::isClosedPolyline(&three));
    // The flag alone is not enough: two vertices enclose nothing.
    kz::Entity two = polyline({{0, 0, 0}, {10, 0, 0}}, true);
    EXPECT_FALSE(kz::isClosedPolyline(&two));
    kz::Entity nearlyShut = polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 5e-7}}, false);
    // The last vertex is now 5e-7 from the first in x. That is near enough to count as closed, but
    // the ring keeps both points, so the two decisions use different tolerances.
    nearlyShut.vertices.back().x = 5e-7;
    EXPECT_TRUE(kz::isClosedPolyline(&nearlyShut));
    EXPECT_EQ(kz::polylineRing(nearlyShut).size(), 4u); // 5e-7 apart: both points stay
    // The end points differ only in z, by 7. Closure is judged in plan, and the repeated point is
    // dropped, leaving three.
    kz::Entity shut = polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 7}}, false);
    EXPECT_TRUE(kz::isClosedPolyline(&shut));
    EXPECT_EQ(kz::polylineRing(shut).size(), 3u);
    kz::Entity open = polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
    EXPECT_FALSE(kz::isClosedPolyline(&open));
    kz::Entity line = kz::makeEntity(kz::EntLine, "LOTES");
    line.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    EXPECT_FALSE(kz::isClosedPolyline(&line));
}

TEST(LotGeometry, AreaPerimeterAndOrientation) {
    const std::vector<Vec2> ccw{{0, 0}, {20, 0}, {20, 30}, {0, 30}};
    const std::vector<Vec2> cw{{0, 0}, {0, 30}, {20, 30}, {20, 0}};
    // The sign gives the direction: 20 by 30 is +600 counter-clockwise and -600 clockwise. Code
    // that wants a size must take the absolute value.
    EXPECT_DOUBLE_EQ(kz::ringSignedArea(ccw), 600);
    EXPECT_DOUBLE_EQ(kz::ringSignedArea(cw), -600);
    EXPECT_DOUBLE_EQ(kz::ringPerimeter(ccw), 100);
    EXPECT_DOUBLE_EQ(kz::ringPerimeter(cw), 100);
    EXPECT_EQ(kz::ringPerimeter({}), 0);
}

// A crossing counts only when each segment passes clearly through the other. Neighbouring lots
// share corners and stretches of side, and those contacts must not be taken for overlaps.
TEST(LotGeometry, ProperCrossingsOnly) {
    struct Case {
        Vec2 a0, a1, b0, b1;
        bool cross;
    } cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true},   // the diagonals of a square
        {{0, 0}, {10, 0}, {10, 0}, {10, 10}, false},  // a shared end point
        {{0, 0}, {10, 0}, {5, 0}, {5, 10}, false},    // an end on the other segment
        {{0, 0}, {10, 0}, {5, 0}, {15, 0}, false},    // collinear overlap
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false},    // parallel
        {{0, 0}, {10, 0}, {5, 5e-9}, {5, 10}, false}, // within the tolerance of the line
        {{0, 0}, {10, 0}, {5, -1e-6}, {5, 10}, true}, // beyond it
    };
    // The last two cases bracket the tolerance: an end 5e-9 short of the line does not cross it,
    // and one 1e-6 past it does.
    for (const Case& c : cases) EXPECT_EQ(kz::segmentsCrossProperly(c.a0, c.a1, c.b0, c.b1), c.cross);
    const Vec2 x = kz::crossingPoint({0, 0}, {10, 10}, {0, 10}, {10, 0});
    EXPECT_NEAR(x.x, 5, 1e-12);
    EXPECT_NEAR(x.y, 5, 1e-12);
}

TEST(LotGeometry, DistancesDirectionsAndTolerance) {
    EXPECT_DOUBLE_EQ(kz::pointSegmentDistance({5, 3}, {0, 0}, {10, 0}), 3);
    // The foot of the perpendicular falls before the segment's start, so the distance runs to the
    // end point: 3 across and 4 up give 5. The next line does the same past the other end.
    EXPECT_DOUBLE_EQ(kz::pointSegmentDistance({-3, 4}, {0, 0}, {10, 0}), 5);
    EXPECT_DOUBLE_EQ(kz::pointSegmentDistance({13, 4}, {0, 0}, {10, 0}), 5);
    // A segment of no length is treated as a point, with no division by its zero length.
    EXPECT_DOUBLE_EQ(kz::pointSegmentDistance({3, 4}, {0, 0}, {0, 0}), 5);
    const Vec2 u = kz::unitDirection({1, 1}, {4, 5});
    EXPECT_DOUBLE_EQ(u.x, 0.6);
    EXPECT_DOUBLE_EQ(u.y, 0.8);
    // Coinciding points have no direction; the result is the x axis, so callers still get a unit
    // vector instead of NaN.
    const Vec2 none = kz::unitDirection({1, 1}, {1, 1});
    EXPECT_EQ(none.x, 1);
    EXPECT_EQ(none.y, 0);
    // The tolerance has a floor of 0.001, which also holds for no rings at all, and grows with
    // large coordinates: extents of 20000 and 10000 give 0.003.
    EXPECT_EQ(kz::lotTolerance({}), 0.001);
    EXPECT_EQ(kz::lotTolerance({{{0, 0}, {100, 100}}}), 0.001);
    EXPECT_DOUBLE_EQ(kz::lotTolerance({{{0, 0}, {20000, 10000}}}), 0.003);
}

TEST(LotGeometry, InteriorPoint) {
    const Vec2 c = kz::interiorPoint({{0, 0}, {20, 0}, {20, 30}, {0, 30}});
    EXPECT_NEAR(c.x, 10, 1e-12);
    EXPECT_NEAR(c.y, 15, 1e-12);
    // A U whose centroid falls in the notch: the widest span of the centroid's line.
    const std::vector<Vec2> u{{0, 0}, {30, 0}, {30, 30}, {24, 30}, {24, 5}, {2, 5}, {2, 30}, {0, 30}};
    // The centroid is near (18.1, 11.1), in the notch between x = 2 and x = 24. On that height the
    // outline covers 0 to 2 and 24 to 30, and the middle of the wider span is 27.
    const Vec2 p = kz::interiorPoint(u);
    EXPECT_FALSE(p.y < 5);
    EXPECT_NEAR(p.x, 27, 1e-9); // spans [0,2] and [24,30]: the right one is wider
    EXPECT_EQ(kz::interiorPoint({}).x, 0);
}

TEST(LotText, CommaFixed) {
    // Thousands are not grouped, and missing decimals are filled with zeros.
    EXPECT_EQ(kz::commaFixed(1234.5, 2), "1234,50");
    EXPECT_EQ(kz::commaFixed(2, 2), "2,00");
    EXPECT_EQ(kz::commaFixed(-0.5, 1), "-0,5");
}

TEST(LotText, NaturalOrder) {
    struct Case {
        const char *a, *b;
        bool less, greater;
    } cases[] = {
        {"1", "01", false, false}, {"", "A", true, false},      {"a", "A", false, false}, {"A10", "A10b", true, false},
        {"\xC3\x81", "A", true, false}, {"Q2", "Q10", true, false}, {"q9", "Q10", true, false},
        {"A", "A1", true, false},  {"#57", "1", true, false},   {"2", "10", true, false},
        {"99999999999999999999", "100000000000000000000", true, false},
    };
    // Both directions are tested, so a pair that is false both ways is a tie, such as "1" and "01"
    // or "a" and "A". Digit runs compare by value, which puts Q2 before Q10, and the twenty-digit
    // case is too long for a 64-bit integer.
    for (const Case& c : cases) {
        EXPECT_EQ(kz::naturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;
        EXPECT_EQ(kz::naturalLess(c.b, c.a), c.greater) << c.b << " < " << c.a;
    }
    // The total order tells apart by bytes what the natural order cannot.
    EXPECT_TRUE(kz::naturalKeyLess("Q1", "q1"));
    // Where the natural order ties, bytes decide: "Q" comes before "q", and "01" before "1".
    EXPECT_FALSE(kz::naturalKeyLess("q1", "Q1"));
    EXPECT_TRUE(kz::naturalKeyLess("01", "1"));
    EXPECT_TRUE(kz::naturalKeyLess("Q2", "q10"));
}

// Sorting needs a strict weak order: irreflexive, transitive, and incomparability transitive.
// The total form must also be a strict total order. Checked on short random names.
TEST(LotText, NaturalOrdersAreStrictWeakOrders) {
    // The fixed seed, used without a library distribution, gives the same names on every platform,
    // so a failure can be repeated.
    std::mt19937 random(7);
    // A short alphabet with a doubled zero and both cases of two letters makes ties and leading
    // zeros frequent. Names have 0 to 4 characters, so empty and repeated ones can occur too.
    const std::string alphabet = "0019aAqQ-#";
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) {
        std::string s;
        for (int k = int(random() % 5); k > 0; --k) s += alphabet[random() % alphabet.size()];
        names.push_back(s);
    }
    for (const std::string& a : names) {
        EXPECT_FALSE(kz::naturalLess(a, a));
        for (const std::string& b : names) {
            if (a != b) {
                // For two different names exactly one direction must hold; a tie would leave their
                // sorted order open.
                EXPECT_NE(kz::naturalKeyLess(a, b), kz::naturalKeyLess(b, a)) << a << " " << b;
            }
            for (const std::string& c : names) {
                if (kz::naturalLess(a, b) && kz::naturalLess(b, c)) {
                    EXPECT_TRUE(kz::naturalLess(a, c));
                }
                // Neither before the other means tied. Ties must carry over from a to c, or the
                // names would not fall into consistent groups.
                const bool ab = !kz::naturalLess(a, b) && !kz::naturalLess(b, a);
                const bool bc = !kz::naturalLess(b, c) && !kz::naturalLess(c, b);
                if (ab && bc) {
                    EXPECT_TRUE(!kz::naturalLess(a, c) && !kz::naturalLess(c, a)) << a << " " << b << " " << c;
                }
                if (kz::naturalKeyLess(a, b) && kz::naturalKeyLess(b, c)) {
                    EXPECT_TRUE(kz::naturalKeyLess(a, c));
                }
            }
        }
    }
}

} // namespace
