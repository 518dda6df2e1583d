/*
 * Checks segmentsCross, triangulate and enforceEdges against results found by other means: listed
 * triangles, known areas or exact integer arithmetic. triangulate returns a flat list of vertex
 * indices, three to a triangle, which point into the vector it was given, so points and list have
 * to be kept together. The enforceEdges tests, except the one with an empty list, triangulate
 * first and pass the same points on; enforceEdges changes the list in place and returns how many
 * edges it could not make.
 */
#include "core/geometry/tin/delaunay.h"

#include <gtest/gtest.h>

#include <random>

#include "geometry/surface_test_fixture.h"

using namespace kz;
using namespace kz::tintest;

TEST(SegmentsCross, ProperCrossingsOnly) {
    struct Case {
        Vec2 a, b, c, d;
        bool cross;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, "X"},
        {{0, 0}, {2, 0}, {2, 0}, {3, 1}, false, "shared end point"},
        {{0, 0}, {2, 0}, {1, 0}, {1, 1}, false, "T: end on the other segment"},
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, false, "collinear overlap"},
        {{1, 1}, {1, 1}, {0, 0}, {2, 2}, false, "zero length"},
        {{0, 0}, {2, 0}, {0, 1}, {2, 1}, false, "parallel"},
        {{0, 0}, {1, 0}, {2, -1}, {2, 1}, false, "apart"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(segmentsCross(c.a, c.b, c.c, c.d), c.cross) << c.what;
        EXPECT_EQ(segmentsCross(c.c, c.d, c.a, c.b), c.cross) << c.what << " (swapped)";
    }
}

TEST(Triangulate, DegenerateInputsGiveNothing) {
    EXPECT_TRUE(triangulate({}).empty());
    EXPECT_TRUE(triangulate({{0, 0}, {1, 0}}).empty());
    EXPECT_TRUE(triangulate({{3, 3}, {3, 3}, {3, 3}, {3, 3}}).empty());
    EXPECT_TRUE(triangulate({{0, 0}, {1, 1}, {2, 2}}).empty());
    EXPECT_TRUE(triangulate({{0, 0}, {1, 1}, {2, 2}, {5, 5}, {-3, -3}}).empty());
    EXPECT_TRUE(triangulate({{0, 0}, {1, 0}, {std::nan(""), 1}}).empty());
}

TEST(Triangulate, SmallConfigurations) {
    // Three collinear points and one off the line: two triangles.
    const std::vector<Vec2> fan{{0, 0}, {1, 0}, {2, 0}, {1, 1}};
    const auto t1 = triangulate(fan);
    // Point 1 lies on the hull edge from 0 to 2 and still has to become a vertex: one triangle
    // 0-2-3 would cover the same area but leave it out.
    EXPECT_EQ(triangleSet(t1), (std::set<std::array<int32_t, 3>>{{0, 1, 3}, {1, 2, 3}}));

    const std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const auto t2 = triangulate(square);
    // The corners are co-circular, so either diagonal is a valid Delaunay result. The test
    // therefore fixes the two triangles (six indices) and the area, not which diagonal was taken.
    ASSERT_EQ(t2.size(), 6u);
    std::string fault;
    EXPECT_DOUBLE_EQ(meshArea(square, t2, &fault), 1.0);
    EXPECT_EQ(fault, "");
}

TEST(Triangulate, CoincidentPointOnlyFirstInSweepOrderIsUsed) {
    // The seeds are the centre point and its nearest neighbours; points 6 and 9 coincide,
    // lie at equal distance from the seed circle and keep index order.
    const std::vector<Vec2> pts{{5, 5}, {5.5, 5}, {5, 5.6}, {0, 0}, {10, 0}, {10, 10}, {8, 1}, {0, 10}, {2, 7}, {8, 1}};
    const auto tris = triangulate(pts);
    std::set<int32_t> used(tris.begin(), tris.end());
    EXPECT_TRUE(used.count(6));
    EXPECT_FALSE(used.count(9));
    EXPECT_EQ(used.size(), 9u);
    std::string fault;
    EXPECT_NEAR(meshArea(pts, tris, &fault), 100.0, 1e-9);
    EXPECT_EQ(fault, "");
}

TEST(Triangulate, GeneralPositionMatchesIndependentDelaunay) {
    // Reference triangles computed with qhull (scipy.spatial.Delaunay and qdelaunay agree).
    const auto pts3 = readPoints("general_points.txt");
    ASSERT_EQ(pts3.size(), 300u);
    std::vector<Vec2> pts;
    for (const Vec3& p : pts3) pts.push_back(p.xy());
    std::set<std::array<int32_t, 3>> expected;
    for (const auto& r : readRows("general_triangles.txt"))
        expected.insert({static_cast<int32_t>(r[0]), static_cast<int32_t>(r[1]), static_cast<int32_t>(r[2])});
    // A set drops repeated rows, so this size also proves the reference has no duplicates. It fits
    // Euler's formula: 2 * 300 - 2 - 12 = 586 triangles for 300 points with 12 of them on the
    // hull.
    ASSERT_EQ(expected.size(), 586u);
    const auto tris = triangulate(pts);
    EXPECT_EQ(triangleSet(tris), expected);
    std::string fault;
    meshArea(pts, tris, &fault);
    EXPECT_EQ(fault, "");
}

TEST(Triangulate, LatticesCoverTheirSquareWithoutOverlap) {
    // Exact and jittered lattices: many co-circular quadruples.
    for (double jitter : {0.0, 1e-7, 0.01}) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> j(-jitter, jitter);
        std::vector<Vec2> pts;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                // Border points stay on the exact lattice, so the hull remains the 39 by 39 square
                // and its area is known for each jitter.
                const bool edge = x == 0 || y == 0 || x == 39 || y == 39;
                pts.push_back({x + (edge ? 0 : j(rng)), y + (edge ? 0 : j(rng))});
            }
        const auto tris = triangulate(pts);
        std::string fault;
        EXPECT_NEAR(meshArea(pts, tris, &fault), 39.0 * 39.0, 1e-6) << jitter;
        EXPECT_EQ(fault, "") << jitter;
        // The area alone would not reveal a skipped inner point, since larger triangles could
        // cover its place; counting the distinct indices does.
        EXPECT_EQ(std::set<int32_t>(tris.begin(), tris.end()).size(), pts.size()) << jitter;
    }
}

namespace {

// Twice the signed area of a, b, c in integer units; exact.
int64_t twiceArea(const std::array<int64_t, 2>& a, const std::array<int64_t, 2>& b, const std::array<int64_t, 2>& c) {
    // Positive when a, b, c turn counterclockwise. The largest coordinates here are near 490,637,
    // so the products stay around 2.4e11, far inside 64 bits.
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// Twice the area of the convex hull (monotone chain), exact.
int64_t twiceHullArea(std::vector<std::array<int64_t, 2>> p) {
    std::sort(p.begin(), p.end());
    std::vector<std::array<int64_t, 2>> hull;
    for (int pass = 0; pass < 2; ++pass) {
        // Points below base belong to the finished lower chain; the second pass, which builds the
        // upper one, must not pop them.
        const size_t base = hull.size();
        for (const auto& q : p) {
            while (hull.size() >= base + 2 && twiceArea(hull[hull.size() - 2], hull.back(), q) <= 0) hull.pop_back();
            hull.push_back(q);
        }
        // The last point of a chain is also the first of the other, so it is dropped here to
        // appear once.
        hull.pop_back();
        std::reverse(p.begin(), p.end());
    }
    int64_t area = 0;
    for (size_t i = 1; i + 1 < hull.size(); ++i) area += twiceArea(hull[0], hull[i], hull[i + 1]);
    return area;
}

} // namespace

TEST(Triangulate, ShearedLatticesCoverTheirHullExactly) {
    // Points (i + 0.001 j, j + 0.0013 i): whole rows of the lattice lie on lines that rounding
    // turns slightly one way or the other. The coordinates are multiples of 1e-4, so areas
    // are checked in integers of that unit: no overlap, no hole, no folded triangle.
    for (int n : {8, 15, 50}) {
        std::vector<Vec2> pts;
        std::vector<std::array<int64_t, 2>> units;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                pts.push_back({i + 0.001 * j, j + 0.0013 * i});
                // The same point as above in units of 1e-4, pushed in step so that one index fits
                // both vectors. For i = 2, j = 3 the point (2.003, 3.0026) becomes (20030, 30026).
                units.push_back({10000 * int64_t{i} + 10 * j, 10000 * int64_t{j} + 13 * i});
            }
        const auto tris = triangulate(pts);
        int64_t area = 0;
        bool folded = false, edgeTwice = false;
        std::set<std::pair<int32_t, int32_t>> directed;
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const int64_t a = twiceArea(units[tris[t]], units[tris[t + 1]], units[tris[t + 2]]);
            folded = folded || a < 0;
            area += a;
            // Two triangles sharing an edge run along it in opposite directions, so a directed
            // edge seen twice means an overlap. The insert stands before the || so that it still
            // runs once edgeTwice is true.
            for (int k = 0; k < 3; ++k)
                edgeTwice = !directed.insert({tris[t + k], tris[t + (k + 1) % 3]}).second || edgeTwice;
        }
        EXPECT_EQ(area, twiceHullArea(units)) << n;
        EXPECT_FALSE(folded) << n;
        EXPECT_FALSE(edgeTwice) << n;
        EXPECT_EQ(std::set<int32_t>(tris.begin(), tris.end()).size(), pts.size()) << n;
    }
}

namespace {

std::vector<Vec2> randomPoints(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 100);
    std::vector<Vec2> pts(static_cast<size_t>(n));
    for (Vec2& p : pts) p = {u(rng), u(rng)};
    return pts;
}

} // namespace

TEST(EnforceEdges, NonCrossingEdgesBecomeTriangleEdges) {
    std::vector<Vec2> pts = randomPoints(2000, 11);
    // Long chords that do not cross each other: concentric rings' spokes around (50, 50).
    std::vector<std::pair<int32_t, int32_t>> edges;
    for (int i = 0; i < 12; ++i) {
        // 0.5236 is about pi / 6, so the twelve spokes lie 30 degrees apart. They run from radius
        // 5 to 45 and so do not meet at the centre.
        const double a = i * 0.5236;
        const int32_t p = static_cast<int32_t>(pts.size());
        pts.push_back({50 + 5 * std::cos(a), 50 + 5 * std::sin(a)});
        pts.push_back({50 + 45 * std::cos(a), 50 + 45 * std::sin(a)});
        edges.push_back({p, p + 1});
    }
    auto tris = triangulate(pts);
    const double before = meshArea(pts, tris, nullptr);
    int missing = 0;
    for (const auto& e : edges) missing += !hasEdge(tris, e.first, e.second);
    ASSERT_GT(missing, 0);
    EXPECT_EQ(enforceEdges(pts, tris, edges), 0);
    for (const auto& e : edges) EXPECT_TRUE(hasEdge(tris, e.first, e.second)) << e.first;
    std::string fault;
    EXPECT_NEAR(meshArea(pts, tris, &fault), before, 1e-6);
    EXPECT_EQ(fault, "");
}

TEST(EnforceEdges, EdgeThroughAVertexIsMadeOfItsTwoHalves) {
    // Point 4 lies about 7e-8 off the diagonal from 0 to 2, near enough to count as on it, so the
    // requested edge is split there and still counts as made.
    std::vector<Vec2> pts{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5 + 1e-7}, {2, 6}, {7, 3}, {3, 2}, {6, 8}};
    auto tris = triangulate(pts);
    EXPECT_EQ(enforceEdges(pts, tris, {{0, 2}}), 0);
    EXPECT_TRUE(hasEdge(tris, 0, 4));
    EXPECT_TRUE(hasEdge(tris, 4, 2));
    EXPECT_FALSE(hasEdge(tris, 0, 2));
}

TEST(EnforceEdges, SecondOfTwoCrossingEdgesIsCounted) {
    std::vector<Vec2> pts = randomPoints(400, 5);
    const int32_t n = static_cast<int32_t>(pts.size());
    // Indices n to n + 3 form the two diagonals, which cross at (50, 50); the one listed first is
    // made and blocks the other.
    pts.insert(pts.end(), {{10, 10}, {90, 90}, {10, 90}, {90, 10}});
    auto tris = triangulate(pts);
    EXPECT_EQ(enforceEdges(pts, tris, {{n, n + 1}, {n + 2, n + 3}}), 1);
    EXPECT_TRUE(hasEdge(tris, n, n + 1));
    EXPECT_FALSE(hasEdge(tris, n + 2, n + 3));
}

TEST(EnforceEdges, BadAndExcessEdgesAreCounted) {
    const std::vector<Vec2> pts = randomPoints(50, 3);
    auto tris = triangulate(pts);
    const std::pair<int32_t, int32_t> existing{tris[0], tris[1]};
    // Indices outside the points, and a degenerate pair that is not an edge at all.
    EXPECT_EQ(enforceEdges(pts, tris, {{0, 50}, {-1, 3}, {7, 7}, existing}), 2);
    // Edges past the work budget count as not made instead of vanishing.
    std::vector<std::pair<int32_t, int32_t>> many(static_cast<size_t>(kEnforceEdgeBudget) + 25, existing);
    EXPECT_EQ(enforceEdges(pts, tris, many), 25);
}

TEST(EnforceEdges, WithoutTrianglesEveryRealEdgeFails) {
    const std::vector<Vec2> pts{{0, 0}, {1, 0}, {1, 0}};
    std::vector<int32_t> tris;
    // Just {0, 1} counts: points 1 and 2 have the same position, so the edge between them has no
    // length, and {2, 2} names one point twice.
    EXPECT_EQ(enforceEdges(pts, tris, {{0, 1}, {1, 2}, {2, 2}}), 1);
}
