/*
 * Builds small surfaces and checks the contour lines, labels and chunk boxes made from them. A
 * test usually fills in vertices, sets intervals and label options, then calls build, which
 * triangulates and makes the contours. The settings take effect when contours are made, so a test
 * that changes one later calls buildContours, which works on the triangles already there. Expected
 * values come from a plane's formula, from arithmetic, or from a brute-force interpolation that
 * does not use the surface's own grid index.
 */
#include "core/geometry/tin/surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/surface_test_fixture.h"

using namespace kz;
using namespace kz::tintest;

namespace {

Surface planeSurface(double w, double h, double step, double (*z)(double, double)) {
    Surface s;
    // The 1e-9 slack keeps the far row and column when adding step repeatedly ends a hair past h
    // or w.
    for (double y = 0; y <= h + 1e-9; y += step)
        for (double x = 0; x <= w + 1e-9; x += step) s.vertices.push_back({x, y, z(x, y)});
    return s;
}

// Linear interpolation on the surface's triangles by brute force (no grid index): the
// first triangle holding p within 1e-9 in barycentric terms.
bool interpolate(const Surface& s, Vec2 p, double& z) {
    for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
        const Vec3 &a = s.vertices[s.triangles[t]], &b = s.vertices[s.triangles[t + 1]],
                   &c = s.vertices[s.triangles[t + 2]];
        // Twice the signed area. Dividing by it with its sign makes the weights positive inside
        // the triangle for either winding.
        const double area = cross(b.xy() - a.xy(), c.xy() - a.xy());
        const double wa = cross(b.xy() - p, c.xy() - p) / area, wb = cross(c.xy() - p, a.xy() - p) / area;
        const double wc = 1 - wa - wb;
        if (wa >= -1e-9 && wb >= -1e-9 && wc >= -1e-9) {
            z = wa * a.z + wb * b.z + wc * c.z;
            return true;
        }
    }
    return false;
}

// Sums over all contours at the level, as one level can have several separate lines. A closed line
// repeats its first point, so points less one holds for it too. Levels are compared exactly, so
// pass one taken from a contour.
size_t segmentCount(const Surface& s, double level) {
    size_t n = 0;
    for (const Contour& c : s.contours)
        if (c.level == level) n += c.points.size() - 1;
    return n;
}

} // namespace

TEST(SurfaceContours, VertexOnALevelCountsAsAbove) {
    Surface s;
    s.vertices = {{0, 0, 0}, {10, 0, 1}, {0, 10, 2.5}};
    s.build({}, 0);
    // The lowest vertex sits on level 0 and counts as above it, so nothing is below that level and
    // only 1 and 2 remain.
    ASSERT_EQ(s.contours.size(), 2u);
    EXPECT_EQ(s.contours[0].level, 1);
    EXPECT_EQ(s.contours[1].level, 2);
    const Contour& c = s.contours[0];
    ASSERT_EQ(c.points.size(), 2u);
    // Ends a hair (about 1e-6) short of the vertex at elevation 1.
    const Vec2 nearB = c.points[0].y == 0 ? c.points[0] : c.points[1];
    const Vec2 other = c.points[0].y == 0 ? c.points[1] : c.points[0];
    // The vertex at elevation 1 acts as if it stood at 1 + 1e-7, which puts the crossing at 10 * 1
    // / (1 + 1e-7).
    EXPECT_NEAR(nearB.x, 10 / (1 + 1e-7), 1e-12);
    EXPECT_LT(nearB.x, 10);
    EXPECT_NEAR(other.x, 0, 1e-12);
    EXPECT_NEAR(other.y, 4, 1e-12);
}

TEST(SurfaceContours, TooManyLevelsIsReported) {
    Surface s;
    s.vertices = {{0, 0, 0}, {10, 0, 1}, {0, 10, 2.5}};
    s.minorInterval = 2.5 / 5000; // 5001 levels: still made
    s.build({}, 0);
    EXPECT_EQ(s.contourLevelsOverLimit, 0);
    EXPECT_FALSE(s.contours.empty());
    s.minorInterval = 0.0004; // 6251 levels
    // Levels run from 0 to 2.5 with both ends counted: 2.5 / 0.0004 + 1 = 6251. On refusal the
    // contours and labels of the earlier call are dropped too, not left standing.
    EXPECT_FALSE(s.buildContours());
    EXPECT_TRUE(s.contours.empty());
    EXPECT_TRUE(s.contourLabels.empty());
    EXPECT_EQ(s.contourLevelsOverLimit, 6251);
    s.minorInterval = 1;
    EXPECT_TRUE(s.buildContours());
    EXPECT_EQ(s.contourLevelsOverLimit, 0);
    EXPECT_EQ(s.contours.size(), 2u);
}

TEST(SurfaceContours, PointsLieOnTheirLevelAndSegmentsMatchCrossedTriangles) {
    Surface s;
    s.vertices = readPoints("general_points.txt");
    s.minorInterval = 0.7;
    s.build({}, 0);
    ASSERT_FALSE(s.contours.empty());
    for (const Contour& c : s.contours) {
        for (const Vec2& p : c.points) {
            double z;
            ASSERT_TRUE(interpolate(s, p, z));
            EXPECT_NEAR(z, c.level, 1e-6);
        }
        // Every triangle strictly straddling the level gives one segment.
        size_t crossed = 0;
        for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
            double lo = 1e300, hi = -1e300;
            for (int k = 0; k < 3; ++k) {
                lo = std::min(lo, s.vertices[s.triangles[t + k]].z);
                hi = std::max(hi, s.vertices[s.triangles[t + k]].z);
            }
            // Matches the segments only while no vertex lies exactly on a level: a triangle
            // touching it with its highest vertex would get a tiny segment, yet not be counted
            // here.
            crossed += lo < c.level && hi > c.level;
        }
        EXPECT_EQ(segmentCount(s, c.level), crossed) << c.level;
    }
    for (size_t i = 1; i < s.contours.size(); ++i) EXPECT_LE(s.contours[i - 1].level, s.contours[i].level);
}

TEST(SurfaceContours, PlaneContoursAreStraightAndMajorsMarked) {
    // With whole x and y the elevations end in .3, so no vertex lies on a level.
    Surface s = planeSurface(20, 20, 1, [](double x, double y) { return 0.3 + x + 2 * y; });
    s.majorInterval = 5;
    s.build({}, 0);
    for (const Contour& c : s.contours) {
        EXPECT_EQ(c.major, std::fmod(c.level, 5.0) == 0) << c.level;
        for (const Vec2& p : c.points) EXPECT_NEAR(0.3 + p.x + 2 * p.y, c.level, 1e-9);
    }
    EXPECT_EQ(s.contours.size(), 60u); // levels 1..60
}

TEST(SurfaceContours, ClosedContoursStayClosedThroughSmoothing) {
    Surface s;
    s.vertices.push_back({0, 0, 10});
    for (int ring = 1; ring <= 5; ++ring)
        for (int i = 0; i < 24; ++i) {
            const double a = i * 3.14159265358979 / 12 + ring * 0.1;
            s.vertices.push_back({ring * 2 * std::cos(a), ring * 2 * std::sin(a), 10.0 - ring});
        }
    s.minorInterval = 1;
    s.build({}, 0);
    // Levels 6..10 are rings around the top (level 10 a tiny one, the top vertex counting
    // as above it); the outer ring sits on level 5, which so gives no contour.
    std::vector<size_t> before;
    for (const Contour& c : s.contours)
        if (c.level > 5.5) {
            EXPECT_EQ(c.points.front(), c.points.back()) << c.level;
            before.push_back(c.points.size());
        }
    ASSERT_EQ(before.size(), 5u);
    s.smoothingPasses = 2;
    s.buildContours();
    size_t k = 0;
    for (const Contour& c : s.contours)
        if (c.level > 5.5) {
            EXPECT_EQ(c.points.front(), c.points.back()) << c.level;
            // Each pass doubles the segments. A ring of 25 points has 24, so two passes give 4 *
            // 24 + 1 = 97 points, the last repeating the first. Stepping k needs the rebuilt
            // contours in the same order.
            EXPECT_EQ(c.points.size(), 4 * (before[k++] - 1) + 1);
        }
}

TEST(SurfaceContours, LabelsEverySpacingStartingAtAThird) {
    // z = x + 0.5 on a 10 x 400 strip: the level-5 contour is the line x = 4.5, 400 long.
    Surface s;
    for (int y = 0; y <= 40; ++y)
        for (int x = 0; x <= 10; ++x) s.vertices.push_back({x * 1.0, y * 10.0, x + 0.5});
    s.majorInterval = 5;
    s.labelSpacing = 150;
    s.build({}, 0);
    std::vector<const ContourLabel*> five;
    for (const ContourLabel& l : s.contourLabels) {
        EXPECT_TRUE(s.contours[l.contour].major);
        if (l.level == 5) five.push_back(&l);
    }
    ASSERT_EQ(five.size(), 3u);
    // The first label is at 150 / 3 = 50 and the others follow 150 apart; a fourth, at 500, would
    // be past the end.
    const double distances[] = {50, 200, 350};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(five[i]->distance, distances[i], 1e-9);
        EXPECT_NEAR(five[i]->x, 4.5, 1e-9);
        EXPECT_NEAR(std::fabs(five[i]->angle), 3.14159265358979 / 2, 1e-9);
        // Distance is counted from the contour's first point, and the contour may run either way
        // along the strip, so the label at distance 50 has y = 50 or y = 350.
        const double y = s.contours[five[i]->contour].points.front().y == 0 ? distances[i] : 400 - distances[i];
        EXPECT_NEAR(five[i]->y, y, 1e-9);
    }
    s.labelMinorContours = true;
    s.buildContours();
    EXPECT_EQ(s.contourLabels.size(), 10u * 3u);
}

TEST(SurfaceContours, ChunkBoxesCoverRunsOf128Segments) {
    Surface s;
    for (int y = 0; y <= 1000; ++y)
        for (int x = 0; x <= 2; ++x) s.vertices.push_back({x * 1.0, y * 1.0, x * 1.0 + 0.25});
    s.build({}, 0);
    const Contour* c = nullptr;
    for (const Contour& k : s.contours)
        if (k.level == 1) c = &k;
    ASSERT_NE(c, nullptr);
    const size_t segments = c->points.size() - 1;
    ASSERT_GT(segments, 1000u);
    ASSERT_EQ(c->chunkBoxes.size(), (segments + 127) / 128);
    for (size_t i = 0; i < c->points.size(); ++i) {
        // Point i starts segment i, which is in box i / 128. The final point starts none, so its
        // index can be one too far: with 256 segments, point 256 gives 2 while the last box is 1.
        const Box& b = c->chunkBoxes[std::min(i / 128, c->chunkBoxes.size() - 1)];
        EXPECT_TRUE(b.contains(c->points[i])) << i;
    }
    EXPECT_NEAR(c->minY, 0, 1e-9);
    EXPECT_NEAR(c->maxY, 1000, 1e-9);
    EXPECT_NEAR(c->minX, 0.75, 1e-9);
    EXPECT_NEAR(c->maxX, 0.75, 1e-9);
}

TEST(SurfaceContours, LabelDecimals) {
    struct Case {
        // -1 has the count worked out from the interval being labelled, so a minor interval of 0.5
        // matters only when minor contours are labelled. A value of 0 or more is taken as it is.
        int32_t explicitDecimals;
        double minor, major;
        bool labelMinor;
        int32_t decimals;
    };
    const Case cases[] = {
        {-1, 0.5, 1, false, 0},    {-1, 0.5, 1, true, 1}, {-1, 0.25, 5, true, 2}, {-1, 0.125, 5, true, 3},
        {-1, 1.0 / 3, 5, true, 2}, {-1, 1, 0, false, 0},  {4, 0.125, 5, true, 4}, {0, 0.125, 5, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contourLabelDecimals(c.explicitDecimals, c.minor, c.major, c.labelMinor), c.decimals)
            << c.minor << " " << c.major;
}

TEST(SurfaceContours, LabelsAreBoundedPerContourAndPerSurface) {
    // Two points nine billion metres away stretch every contour over billions of metres: at
    // the asked spacing that would be tens of millions of labels per contour.
    Surface s;
    s.vertices = {{0, 0, 0}, {9e9, 0, 0}, {0, 10, 100}, {9e9, 10, 100}};
    s.majorInterval = 1;
    s.labelSpacing = 150;
    s.build({}, 0);
    ASSERT_FALSE(s.contours.empty());
    ASSERT_FALSE(s.contourLabels.empty());
    EXPECT_LE(s.contourLabels.size(), size_t(kMaxContourLabels));
    std::vector<size_t> perContour(s.contours.size(), 0);
    for (const ContourLabel& l : s.contourLabels) {
        ASSERT_GE(l.contour, 0);
        ASSERT_LT(size_t(l.contour), s.contours.size());
        ++perContour[size_t(l.contour)];
        EXPECT_TRUE(std::isfinite(l.x) && std::isfinite(l.y)) << l.contour;
    }
    for (size_t n : perContour) EXPECT_LE(n, size_t(kMaxLabelsPerContour));

    // Many long contours share the surface's bound, each still labelled along its whole length.
    s.minorInterval = 0.02; // 5001 levels, every one labelled
    s.labelMinorContours = true;
    ASSERT_TRUE(s.buildContours());
    EXPECT_LE(s.contourLabels.size(), size_t(kMaxContourLabels));
    EXPECT_GT(s.contourLabels.size(), size_t(kMaxContourLabels) * 9 / 10);
    // If labels were cut off at a count instead of spaced wider, the first contour's last label
    // would sit near its start, short of half the length.
    const ContourLabel* last = nullptr;
    for (const ContourLabel& l : s.contourLabels)
        if (l.contour == s.contourLabels.front().contour) last = &l;
    const Contour& first = s.contours[size_t(s.contourLabels.front().contour)];
    double length = 0;
    for (size_t i = 0; i + 1 < first.points.size(); ++i) length += distance(first.points[i], first.points[i + 1]);
    ASSERT_NE(last, nullptr);
    EXPECT_GT(last->distance, length / 2);
}

// A damaged file can hold a point far out of any survey: its contours, thousands of light years
// long, get a bounded number of labels instead of filling memory or never ending.
TEST(SurfaceContours, FarPointsGetABoundedNumberOfLabels) {
    Surface s;
    // The far x is finite, but its square, 1e398, is past the largest double, about 1.8e308, so a
    // length found by plain squaring would be infinite.
    s.vertices = {{0, 0, 0}, {1e199, 0, 100}, {0, 10, 0}, {10, 10, 5}};
    s.triangles = {0, 1, 3, 0, 3, 2};
    s.majorInterval = 5;
    s.minorInterval = 1;
    s.buildBorder();
    ASSERT_TRUE(s.buildContours());
    EXPECT_FALSE(s.contours.empty());
    EXPECT_LE(s.contourLabels.size(), s.contours.size() * size_t(kMaxLabelsPerContour));
}
