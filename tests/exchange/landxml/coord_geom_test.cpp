/*
 * Feeds small LandXML geometry strings to readCoordGeom and compares the ShapeParts it returns
 * with values worked out by hand. Text goes in northing first, through pt, and comes out with x as
 * easting and y as northing. Two results are checked side by side: points, the dense polyline, and
 * pis, the tangent corners, whose radii and spirals share their index. The second argument scales
 * the coordinates, as the last test shows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/exchange/landxml/coord_geom.h"

namespace {

using kz::readCoordGeom;
using kz::ShapeParts;
using kz::Vec2;

constexpr double kPi = 3.14159265358979323846;

void expectNear(Vec2 a, Vec2 b, double tolerance = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

// "<Start>N E</Start>" and the like, northing first.
std::string pt(const char* name, double e, double n) {
    // Takes easting first but writes it last, so e = 0, n = 10 gives "10.000000 0.000000".
    // std::to_string keeps six decimals, so finer input is rounded before it is parsed.
    std::string s;
    s.append(1, '<').append(name).append(1, '>').append(std::to_string(n)).append(1, ' ').append(std::to_string(e));
    return s.append("</").append(name).append(1, '>');
}

TEST(CoordGeom, ClockwiseQuarterCurveDensifiesInSevenSteps) {
    // Seven steps over 90 degrees are pi/14 each, about 12.86 degrees, so point 1 lies near
    // (2.225, 9.749); with both ends that makes eight points.
    const ShapeParts s = readCoordGeom("<Curve rot=\"cw\" radius=\"10\">" + pt("Start", 0, 10) + pt("Center", 0, 0) +
                                           pt("End", 10, 0) + "</Curve>",
                                       1);
    ASSERT_EQ(s.points.size(), 8u);
    expectNear(s.points.front(), {0, 10});
    expectNear(s.points.back(), {10, 0});
    expectNear(s.points[1], {10 * std::sin(kPi / 14), 10 * std::cos(kPi / 14)});
    // Without a PI the end tangents meet at (10, 10).
    ASSERT_EQ(s.pis.size(), 3u);
    expectNear(s.pis[1], {10, 10});
    EXPECT_EQ(s.radii[1], 10);
}

TEST(CoordGeom, RadiusFromTheCentreAndPiFromTheTangents) {
    // No radius is given, so the 10 has to come from the distance between Center and the end
    // points. The outer PIs are plain ends with radius 0.
    const ShapeParts s = readCoordGeom(
        "<Curve rot=\"ccw\">" + pt("Start", 10, 0) + pt("Center", 0, 0) + pt("End", 0, 10) + "</Curve>", 1);
    ASSERT_EQ(s.pis.size(), 3u);
    EXPECT_DOUBLE_EQ(s.radii[1], 10);
    expectNear(s.pis[1], {10, 10});
    EXPECT_EQ(s.radii[0], 0);
    EXPECT_EQ(s.radii[2], 0);
}

TEST(CoordGeom, LinesGiveTheirSharedVertexAndIrregularLinesOnlyPolyline) {
    const std::string line1 = "<Line>" + pt("Start", 0, 0) + pt("End", 10, 0) + "</Line>";
    const std::string line2 = "<Line>" + pt("Start", 10, 0) + pt("End", 10, 10) + "</Line>";
    ShapeParts s = readCoordGeom(line1 + line2, 1);
    ASSERT_EQ(s.pis.size(), 3u);
    expectNear(s.pis[1], {10, 0});
    EXPECT_EQ(s.radii[1], 0);
    EXPECT_EQ(s.points.size(), 3u);

    // The pairs are northing then easting: (10,0), (12,5), (15,10). They join the polyline but add
    // no PI, so the two lines still share the corner at (10,0).
    const std::string irregular = "<IrregularLine><PntList2D>0 10 5 12 10 15</PntList2D></IrregularLine>";
    s = readCoordGeom(line1 + irregular + line2, 1);
    // 0,0 10,0, then the irregular points (10,0 again is dropped) 12,5 15,10, then 10,0 10,10.
    ASSERT_EQ(s.points.size(), 6u);
    expectNear(s.points[2], {12, 5});
    ASSERT_EQ(s.pis.size(), 3u);
    expectNear(s.pis[1], {10, 0});
    expectNear(s.pis[2], {10, 10});

    s = readCoordGeom(irregular, 1);
    EXPECT_EQ(s.points.size(), 3u);
    EXPECT_TRUE(s.pis.empty() && s.radii.empty() && s.spirals.empty());
    // Lines begins with the same letters as Line, yet must not be read as one.
    s = readCoordGeom("<Chain>1 2</Chain><Lines/>", 1);
    EXPECT_TRUE(s.points.empty() && s.pis.empty());
}

TEST(CoordGeom, CoincidentCurvePisMergeWithTheLargerRadius) {
    // Both arcs name (10,10) as their PI and must give one corner, not two. The stated radius 12
    // counts, although that arc's points lie 10 from its centre.
    const std::string a = "<Curve rot=\"ccw\" radius=\"10\">" + pt("Start", 10, 0) + pt("Center", 0, 0) +
        pt("End", 7.0710678118654755, 7.0710678118654755) + pt("PI", 10, 10) + "</Curve>";
    const std::string b = "<Curve rot=\"ccw\" radius=\"12\">" + pt("Start", 7.0710678118654755, 7.0710678118654755) +
        pt("Center", 0, 0) + pt("End", 0, 10) + pt("PI", 10, 10) + "</Curve>";
    const ShapeParts s = readCoordGeom(a + b, 1);
    ASSERT_EQ(s.pis.size(), 3u);
    EXPECT_EQ(s.radii[1], 12);
}

TEST(CoordGeom, SpiralsGiveTheirRadiusAndLengthToTheCurve) {
    const std::string in =
        "<Spiral length=\"30\" radiusStart=\"INF\" radiusEnd=\"300\" rot=\"ccw\" spiType=\"clothoid\">" +
        pt("Start", 0, 0) + pt("PI", 20, 0) + pt("End", 30, 1) + "</Spiral>";
    const std::string curve = "<Curve rot=\"ccw\" radius=\"300\">" + pt("Start", 30, 1) + pt("Center", 0, 300) +
        pt("End", 60, 5) + "</Curve>";
    const std::string out =
        "<Spiral length=\"40\" radiusStart=\"300\" radiusEnd=\"INF\" rot=\"ccw\" spiType=\"clothoid\">" +
        pt("Start", 60, 5) + pt("PI", 70, 10) + pt("End", 80, 20) + "</Spiral>";
    const ShapeParts s = readCoordGeom(in + curve + out, 1);
    ASSERT_EQ(s.pis.size(), 3u);
    // The outer tangents: y = 0 through (0,0) and the line through (70,10) and (80,20).
    expectNear(s.pis[1], {60, 0});
    // The second tangent is y = x - 60, hence the corner at x = 60. Entry and exit lengths stay
    // apart: 30 in spirals, 40 in exitSpirals.
    EXPECT_EQ(s.radii[1], 300);
    EXPECT_EQ(s.spirals[1], 30);
    EXPECT_EQ(s.exitSpirals[1], 40);
}

TEST(CoordGeom, ElementsWithoutTheirPointsAreCountedAndLeftOut) {
    const ShapeParts s =
        readCoordGeom("<Line><Start>1 2</Start></Line><Curve rot=\"cw\">" + pt("Start", 0, 0) + pt("End", 1, 1) +
                          "</Curve>" + "<Line>" + pt("Start", 0, 0) + pt("End", 5, 0) + "</Line><Line><Start>",
                      2);
    // The Line without End and the Curve without Center are counted; the last Line, cut off before
    // its end tag, is not. The complete Line ends at 5 * 2 = 10.
    EXPECT_EQ(s.skipped, 2);
    ASSERT_EQ(s.pis.size(), 2u);
    expectNear(s.pis[1], {10, 0});
}

} // namespace
