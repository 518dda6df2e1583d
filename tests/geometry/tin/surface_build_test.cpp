/*
 * Builds small and medium surfaces and checks what Surface::build leaves behind: merged vertices,
 * triangles, border edges, counters and elevations. A test fills vertices and options first, then
 * calls build with the breaklines and reads the results from the same object; some change an
 * option and build again. Breakline vertices follow the survey points in the vertex list, and
 * crossing points follow those, so many checks name vertices by an index worked out from that
 * order. The duplicate merge is also called directly and compared with a plain reference written
 * here.
 */
#include "core/geometry/tin/surface.h"

#include <gtest/gtest.h>

#include <random>

#include "core/geometry/tin/delaunay.h"
#include "core/geometry/tin/surface_build_steps.h"
#include "geometry/surface_test_fixture.h"

using namespace kz;
using namespace kz::tintest;

namespace {

// Points go in row by row, so grid point (x, y) has index y * n + x; with n = 6, column 5 of row 2
// is vertex 17.
Surface gridSurface(int n, double step, double (*z)(double, double)) {
    Surface s;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) s.vertices.push_back({x * step, y * step, z(x * step, y * step)});
    return s;
}

double flat(double, double) { return 10; }

int32_t countMerged(int32_t mode, double& z) {
    Surface s;
    // The last two points merge, and vertex 3, the earlier of them, is the one that remains, so
    // its z shows the effect of the mode.
    s.vertices = {{0, 0, 1}, {10, 0, 1}, {0, 10, 1}, {5, 5, 2}, {5.0008, 5.0009, 4}};
    s.dupElevationMode = mode;
    s.build({}, 0);
    z = s.vertices[3].z;
    return s.mergedDuplicates;
}

} // namespace

TEST(SurfaceBuild, EmptySurfaceBuildsToNothing) {
    Surface s;
    s.build({}, 0);
    EXPECT_TRUE(s.triangles.empty());
    EXPECT_TRUE(s.borderEdges.empty());
    EXPECT_TRUE(s.contours.empty());
    EXPECT_EQ(s.gridColumns, 0);
    EXPECT_EQ(s.vertexCount, 0u);
    double z = 7;
    EXPECT_FALSE(s.elevationAt({0, 0}, z));
    EXPECT_EQ(z, 7);
}

TEST(SurfaceBuild, DuplicatesMergeByElevationMode) {
    // 0.0008 and 0.0009 apart in x and y (0.0012 along the diagonal), tolerance 0.001.
    struct Case {
        int32_t mode;
        double z;
    };
    // Elevations 2 and 4 give the first (2), the mean (3), the higher (4) and the lower (2) for
    // modes 0 to 3; mode 9, outside that range, gives 2 like mode 0.
    for (const Case& c : {Case{0, 2}, Case{1, 3}, Case{2, 4}, Case{3, 2}, Case{9, 2}}) {
        double z = 0;
        EXPECT_EQ(countMerged(c.mode, z), 1) << c.mode;
        EXPECT_DOUBLE_EQ(z, c.z) << c.mode;
    }
    Surface far;
    // 0.0011 in x alone is over the tolerance, although shorter than the diagonal distance merged
    // above: the limit holds for each axis by itself.
    far.vertices = {{0, 0, 1}, {10, 0, 1}, {0, 10, 1}, {5, 5, 2}, {5.0011, 5, 4}};
    far.build({}, 0);
    EXPECT_EQ(far.mergedDuplicates, 0);
    EXPECT_EQ(far.vertexCount, 5u);
}

TEST(SurfaceBuild, BreaklineVertexElevationWinsInFirstMode) {
    Surface s;
    s.vertices = {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}, {5, 5, 2}};
    // The first breakline vertex at (5, 5) replaces the survey point's elevation; the
    // second breakline's vertex there does not replace it again.
    s.build({{{5, 5, 8}, {9, 9, 1}}, {{5.0001, 5, 9}, {9, 1, 1}}}, 0);
    EXPECT_EQ(s.mergedDuplicates, 2);
    // Five points and four breakline vertices less two merged. The ends (9, 9) and (9, 1)
    // therefore get indices 5 and 6, which the edge checks below use.
    ASSERT_EQ(s.vertices.size(), 7u);
    EXPECT_EQ(s.vertices[4].z, 8);
    EXPECT_EQ(s.breaklinesNotInserted, 0);
    EXPECT_TRUE(hasEdge(s.triangles, 4, 5));
    EXPECT_TRUE(hasEdge(s.triangles, 4, 6));
}

TEST(SurfaceBuild, CrossingBreaklinesMeetAtAVertexOfMeanElevation) {
    Surface s = gridSurface(11, 1, flat);
    s.build({{{1, 1, 10}, {9, 9, 12}}, {{1, 9, 20}, {9, 1, 30}}}, 0);
    // The crossing at (5, 5) already is a grid point: it merges into it (z 10, replaced by
    // the breakline crossing's mean of 11 and 25).
    const Vec3* hit = nullptr;
    for (const Vec3& v : s.vertices)
        if (std::fabs(v.x - 5) < 1e-9 && std::fabs(v.y - 5) < 1e-9) hit = &v;
    ASSERT_NE(hit, nullptr);
    EXPECT_DOUBLE_EQ(hit->z, 18);
    EXPECT_EQ(s.breaklinesNotInserted, 0);

    Surface off = gridSurface(11, 1, flat);
    // Halfway along, the lines meet at (5, 4.7) with elevations 3.5 and 10, so the new vertex gets
    // 6.75.
    off.build({{{1.5, 1.2, 0}, {8.5, 8.2, 7}}, {{1.5, 8.2, 10}, {8.5, 1.2, 10}}}, 0);
    // 121 grid points, four breakline ends (121 to 124) and the crossing appended last as 125.
    ASSERT_EQ(off.vertices.size(), 121u + 5u);
    const Vec3 x = off.vertices.back();
    EXPECT_NEAR(x.x, 5.0, 1e-12);
    EXPECT_NEAR(x.y, 4.7, 1e-12);
    EXPECT_NEAR(x.z, (3.5 + 10) / 2, 1e-12);
    EXPECT_EQ(off.breaklinesNotInserted, 0);
    for (int32_t end : {121, 122, 123, 124}) EXPECT_TRUE(hasEdge(off.triangles, end, 125)) << end;
}

TEST(SurfaceBuild, CrossingsAboveTheSplitLimitAreCountedNotLost) {
    // 6,000 constraint edges: the crossing of the last two breaklines is not split, so one
    // of them cannot be made and is counted.
    Surface s;
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 101; ++x) s.vertices.push_back({x * 1.0, y * 1.0, 0});
    std::vector<std::vector<Vec3>> lines;
    for (int i = 0; i < 2999; ++i) {
        // A hundred short lines a row, one in each unit of x, with rows 3.1 apart, so they do not
        // cross. They end below y = 91, clear of the last two lines. Their 2 * 2999 edges and the
        // two long ones make 6,000.
        const double y = 0.25 + (i / 100) * 3.1, x = (i % 100) + 0.25;
        lines.push_back({{x, y, 0}, {x + 0.5, y + 0.1, 0}, {x + 0.6, y + 0.6, 0}});
    }
    lines.push_back({{10.3, 95.3, 1}, {20.3, 99.4, 1}});
    lines.push_back({{10.3, 99.4, 1}, {20.3, 95.3, 1}});
    s.build(lines, 0);
    EXPECT_EQ(s.breaklinesNotInserted, 1);
}

TEST(SurfaceBuild, DensifiedBreaklineWhenNotConstrained) {
    Surface s = gridSurface(3, 10, flat);
    s.constrainedBreaklines = false;
    // The second argument sets the spacing when breaklines are only densified: length 10 at
    // spacing 2 makes five pieces.
    s.build({{{0, 5, 0}, {10, 5, 10}}}, 2); // m = 5: four intermediate points
    ASSERT_EQ(s.vertices.size(), 9u + 6u);
    for (int j = 1; j <= 4; ++j) {
        EXPECT_NEAR(s.vertices[9 + j].x, 2.0 * j, 1e-12);
        EXPECT_NEAR(s.vertices[9 + j].y, 5.0, 1e-12);
        EXPECT_NEAR(s.vertices[9 + j].z, 2.0 * j, 1e-12);
    }
    EXPECT_EQ(s.breaklinesNotInserted, 0);
}

TEST(SurfaceBuild, LongTrianglesTrimmedFromTheBorderInward) {
    // A dense square with one far point: the long border triangles to it go; a long
    // triangle walled in by the square's points stays when trimming from the border only.
    Surface s = gridSurface(6, 10, flat);
    s.vertices.push_back({200, 25, 10});
    s.maxEdge = 50;
    s.build({}, 0);
    EXPECT_GT(s.trianglesRemoved, 0);
    for (const auto& e : s.borderEdges) EXPECT_LE(distance(s.vertices[e.first].xy(), s.vertices[e.second].xy()), 50);
    std::string fault;
    EXPECT_NEAR(meshArea(s.vertices, s.triangles, &fault), 50.0 * 50.0, 1e-9);

    // Inner long triangle: a ring of points with an empty middle 60 wide.
    Surface ring;
    for (int i = 0; i < 16; ++i) {
        const double a = i * 3.14159265358979 / 8;
        ring.vertices.push_back({100 + 30 * std::cos(a), 100 + 30 * std::sin(a), 0});
        ring.vertices.push_back({100 + 40 * std::cos(a), 100 + 40 * std::sin(a), 0});
        ring.vertices.push_back({100 + 50 * std::cos(a), 100 + 50 * std::sin(a), 0});
    }
    // The outer border's chords are 2 * 50 * sin(11.25 degrees), about 19.5 long and under the
    // limit of 25. Peeling from the border thus never gets started, though triangles across the
    // middle are longer.
    ring.maxEdge = 25;
    ring.build({}, 0);
    EXPECT_EQ(ring.trianglesRemoved, 0);
    const size_t all = ring.triangles.size();
    ring.trimFromBorderOnly = false;
    ring.build({}, 0);
    EXPECT_GT(ring.trianglesRemoved, 0); // the middle's long triangles go too
    EXPECT_EQ(ring.triangles.size(), all - 3 * static_cast<size_t>(ring.trianglesRemoved));
}

TEST(SurfaceBuild, ConstraintEdgesAreNeverAReasonForRemoval) {
    Surface s = gridSurface(6, 10, flat);
    s.vertices.push_back({200, 25, 10});
    s.maxEdge = 50;
    // The breakline's vertices merge into grid points 17 and 23 and the far point 36.
    s.build({{{50, 20, 10}, {200, 25, 10}, {50, 30, 10}}}, 0);
    ASSERT_EQ(s.vertexCount, 37u);
    EXPECT_TRUE(hasEdge(s.triangles, 17, 36));
    EXPECT_TRUE(hasEdge(s.triangles, 36, 23));
    // Only the triangle 17, 36, 23 still uses the far point: its two long sides are breakline
    // edges and the third is 10 long. The others there had long free border edges and were peeled
    // off.
    EXPECT_EQ(std::count(s.triangles.begin(), s.triangles.end(), 36), 1);
}

TEST(SurfaceBuild, BoundariesKeepAndHide) {
    Surface s = gridSurface(11, 1, flat);
    s.boundaries = {{{2, 2}, {8, 2}, {8, 8}, {2, 8}}};
    s.boundaryKinds = {0};
    s.build({}, 0);
    std::string fault;
    // The boundary follows grid lines, so whole cells are kept: 6 * 6 = 36. The hidden square
    // added next takes out 2 * 2 = 4 more.
    EXPECT_NEAR(meshArea(s.vertices, s.triangles, &fault), 36.0, 1e-9);
    s.boundaries.push_back({{4, 4}, {6, 4}, {6, 6}, {4, 6}});
    s.boundaryKinds.push_back(1);
    s.build({}, 0);
    EXPECT_NEAR(meshArea(s.vertices, s.triangles, &fault), 32.0, 1e-9);
    double z;
    EXPECT_FALSE(s.elevationAt({5, 5}, z));
    EXPECT_TRUE(s.elevationAt({3, 3}, z));

    // A boundary without a kind entry counts as outer but does not bound the surface.
    Surface open = gridSurface(11, 1, flat);
    open.boundaries = {{{2, 2}, {8, 2}, {8, 8}, {2, 8}}};
    open.build({}, 0);
    EXPECT_NEAR(meshArea(open.vertices, open.triangles, &fault), 100.0, 1e-9);
    EXPECT_EQ(fault, "");
}

TEST(SurfaceBuild, BoundaryFilterMatchesThePlainEvenOddTest) {
    // A comb-shaped polygon with many edges exercises the banded test against the plain one.
    std::vector<Vec2> comb;
    // Each step goes up one tooth from near y = 0 to near y = 97; the two points at y = -1 close
    // the outline beneath.
    for (int i = 0; i < 40; ++i) {
        comb.push_back({i * 2.5, 0.3 + (i % 3)});
        comb.push_back({i * 2.5 + 1.2, 97.0 - (i % 5)});
    }
    comb.push_back({100, -1});
    comb.push_back({0, -1});
    Surface s;
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> u(0, 100);
    for (int i = 0; i < 3000; ++i) s.vertices.push_back({u(rng), u(rng), 0});
    Surface all = s;
    all.build({}, 0);
    s.boundaries = {comb};
    s.boundaryKinds = {0};
    s.build({}, 0);
    size_t expected = 0;
    for (size_t t = 0; t + 2 < all.triangles.size(); t += 3) {
        const Vec3 &a = all.vertices[all.triangles[t]], &b = all.vertices[all.triangles[t + 1]],
                   &c = all.vertices[all.triangles[t + 2]];
        // A triangle is judged by its centroid alone, even when the outline cuts through it.
        expected += pointInPolygon(comb, {(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3});
    }
    EXPECT_EQ(s.triangles.size(), 3 * expected);
}

TEST(SurfaceBuild, NoNegativeTrianglesAndBreaklinesAreEdges) {
    Surface s;
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> u(0, 100);
    for (int i = 0; i < 5000; ++i) s.vertices.push_back({u(rng), u(rng), u(rng) / 10});
    std::vector<std::vector<Vec3>> lines;
    for (int k = 0; k < 8; ++k) {
        std::vector<Vec3> line;
        // Lines lie 11.7 apart and swing 3 to either side, so they do not meet, no crossing vertex
        // is added, and the indices below stay consecutive.
        for (int j = 0; j <= 20; ++j) line.push_back({5.0 + j * 4.5, 7.3 + k * 11.7 + 3 * std::sin(j * 0.7), 50.0 + j});
        lines.push_back(line);
    }
    const size_t before = s.vertices.size();
    s.build(lines, 0);
    EXPECT_EQ(s.breaklinesNotInserted, 0);
    // Each line has 21 vertices, so offset 20 is the end of one line and offset 21 the start of
    // the next; no edge is required between them.
    for (size_t i = before; i + 1 < s.vertices.size(); ++i)
        if ((i - before) % 21 != 20) {
            EXPECT_TRUE(hasEdge(s.triangles, static_cast<int32_t>(i), static_cast<int32_t>(i + 1))) << i;
        }
    std::string fault;
    meshArea(s.vertices, s.triangles, &fault);
    EXPECT_EQ(fault, "");
    EXPECT_EQ(s.vertexCount, s.vertices.size());
}

namespace {

// The merge rule written out plainly: cell keys into lists of kept vertices, nine cells
// searched in order, the first kept vertex within the tolerance in x and y wins.
std::vector<Vec3> referenceMerge(const std::vector<Vec3>& pts, size_t firstBreakline, double tol, int mode,
                                 int& merged) {
    std::map<uint64_t, std::vector<int>> lists;
    std::vector<Vec3> kept;
    std::vector<int> count;
    std::vector<bool> fromLine;
    merged = 0;
    auto key = [](int64_t cx, int64_t cy) {
        // Far cells may share a key, but their vertices then fail the tolerance test. Multiplying
        // as unsigned keeps negative cell numbers well defined.
        return static_cast<uint64_t>(cx) * 73856093ull ^ static_cast<uint64_t>(cy) * 19349663ull;
    };
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec3 p = pts[i];
        // A cell is tol wide, so a vertex within tol is in this cell or one of the eight around
        // it; with tol 0.001, x = 0.0025 falls in cell 2.
        const int64_t cx = static_cast<int64_t>(std::floor(p.x * (1 / tol)));
        const int64_t cy = static_cast<int64_t>(std::floor(p.y * (1 / tol)));
        int match = -1;
        for (int64_t x = cx - 1; x <= cx + 1 && match < 0; ++x)
            for (int64_t y = cy - 1; y <= cy + 1 && match < 0; ++y)
                for (int k : lists[key(x, y)])
                    if (std::fabs(kept[k].x - p.x) <= tol && std::fabs(kept[k].y - p.y) <= tol) {
                        match = k;
                        break;
                    }
        const bool line = i >= firstBreakline;
        if (match < 0) {
            // Merging changes just z, so a kept vertex stays in the cell where it is filed here.
            lists[key(cx, cy)].push_back(static_cast<int>(kept.size()));
            kept.push_back(p);
            count.push_back(1);
            fromLine.push_back(line);
            continue;
        }
        ++merged;
        Vec3& v = kept[match];
        // Mode 1 keeps a running mean weighted by count: 2, 4 and 9 give (2 + 4) / 2 = 3, then (2
        // * 3 + 9) / 3 = 5. count grows only after this, since the formula needs the number merged
        // so far.
        if (mode == 2) v.z = std::max(v.z, p.z);
        else if (mode == 3) v.z = std::min(v.z, p.z);
        else if (mode == 1) v.z = (count[match] * v.z + p.z) / (count[match] + 1);
        else if (line && !fromLine[match]) {
            // Otherwise the first breakline vertex replaces a survey elevation; the flag then
            // keeps later breakline vertices from doing so again.
            v.z = p.z;
            fromLine[match] = true;
        }
        ++count[match];
    }
    return kept;
}

} // namespace

TEST(SurfaceBuild, MergeMatchesThePlainRule) {
    // Clusters of near points (some chains closer than the tolerance only pairwise) among
    // isolated ones, with breakline vertices among them.
    std::mt19937 rng(33);
    // Jitter beyond the tolerance makes some copies merge and others stay, and lets a copy match
    // another copy but not its origin.
    std::uniform_real_distribution<double> u(0, 200), jitter(-0.0015, 0.0015), z(0, 10);
    std::vector<Vec3> pts;
    for (int i = 0; i < 20000; ++i) {
        const Vec3 p{u(rng), u(rng), z(rng)};
        pts.push_back(p);
        if (i % 7 == 0)
            for (int k = 0; k < 3; ++k) pts.push_back({p.x + jitter(rng), p.y + jitter(rng), z(rng)});
    }
    for (int mode = 0; mode < 4; ++mode) {
        int expectedMerged = 0;
        const auto expected = referenceMerge(pts, 21000, 0.001, mode, expectedMerged);
        std::vector<Vec3> got = pts;
        std::vector<VertexPair> none;
        EXPECT_EQ(mergeDuplicates(got, none, 21000, 0.001, mode), expectedMerged) << mode;
        EXPECT_GT(expectedMerged, 1000);
        EXPECT_EQ(got, expected) << mode;
    }
}

TEST(SurfaceBuild, TinyToleranceMergesOnlyExactDuplicates) {
    // 1/tol overflows any integer cell number; the merge must neither misbehave nor hang.
    for (double tol : {1e-300, 4.9e-324, 1e-30}) {
        Surface s;
        // The first and fourth points have the same position and merge at whatever tolerance; 1 /
        // 4.9e-324 is infinite and 7e6 / 1e-30 is 7e36, past 64 bits.
        s.vertices = {{7e6, 9e6, 1}, {7e6 + 10, 9e6, 1}, {7e6, 9e6 + 10, 1}, {7e6, 9e6, 5}, {-7e6, -9e6, 0}};
        s.dupTolerance = tol;
        s.build({}, 0);
        EXPECT_EQ(s.mergedDuplicates, 1) << tol;
        EXPECT_EQ(s.vertexCount, 4u) << tol;
    }
}

TEST(SurfaceBuild, CopyOptionsCopiesOnlyOptions) {
    Surface a, b;
    a.maxEdge = 12;
    a.minAngle = 3;
    a.dupElevationMode = 2;
    a.excludeDescriptions = "ARV*";
    a.labelSpacing = 80;
    a.name = "PROJ";
    a.minorInterval = 0.5;
    a.copyOptions(b);
    EXPECT_EQ(b.maxEdge, 12);
    EXPECT_EQ(b.minAngle, 3);
    EXPECT_EQ(b.dupElevationMode, 2);
    EXPECT_EQ(b.excludeDescriptions, "ARV*");
    EXPECT_EQ(b.labelSpacing, 80);
    // The name and the contour interval are not copied: b keeps its defaults "TN" and 1.
    EXPECT_EQ(b.name, "TN");
    EXPECT_EQ(b.minorInterval, 1.0);
}

TEST(PointInPolygon, EvenOdd) {
    const std::vector<Vec2> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    EXPECT_TRUE(pointInPolygon(square, {1, 1}));
    EXPECT_FALSE(pointInPolygon(square, {5, 1}));
    EXPECT_FALSE(pointInPolygon({}, {0, 0}));
    // A self-overlapping outline: the doubly covered part counts as outside.
    const std::vector<Vec2> twice{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {2, 0}, {2, 2}, {0, 2}};
    EXPECT_FALSE(pointInPolygon(twice, {1, 1}));
    EXPECT_TRUE(pointInPolygon(twice, {3, 3}));
}

TEST(SurfaceBuild, VerticesThatAreNotFiniteAreLeftOutAndCounted) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    struct Case {
        Vec3 bad;
        const char* what;
    };
    const Case cases[] = {
        {{5, 5, nan}, "NaN elevation"}, {{5, 5, inf}, "infinite elevation"}, {{5, 5, -inf}, "minus infinity"},
        {{nan, 5, 1}, "NaN easting"},   {{5, inf, 1}, "infinite northing"},
    };
    for (const Case& c : cases) {
        Surface s = gridSurface(11, 1, flat);
        s.vertices.insert(s.vertices.begin() + 40, c.bad);
        // A breakline through the bad point: its two edges there cannot be made.
        s.build({{{2, 2, 10}, c.bad, {8, 3, 10}, {8, 8, 10}}}, 0);
        EXPECT_EQ(s.nonFiniteVertices, 2) << c.what; // the point and its breakline copy
        EXPECT_EQ(s.breaklinesNotInserted, 2) << c.what;
        for (const Vec3& v : s.vertices)
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << c.what;
        // The samples fall at quarter points, four in each unit cell, so a hole where the bad
        // point was would be found.
        for (double x = 0.25; x < 10; x += 0.5)
            for (double y = 0.25; y < 10; y += 0.5) {
                double z = 0;
                ASSERT_TRUE(s.elevationAt({x, y}, z)) << c.what << ' ' << x << ' ' << y;
                ASSERT_EQ(z, 10) << c.what << ' ' << x << ' ' << y;
            }
        double above = 0, below = 0, area = 0;
        s.volumesAtElevation(0, above, below, area);
        EXPECT_DOUBLE_EQ(area, 100) << c.what;
        EXPECT_DOUBLE_EQ(above, 1000) << c.what;
        const GridVolume g = gridVolume(s, nullptr, 0, 1);
        EXPECT_DOUBLE_EQ(g.cut, 1000) << c.what;
    }
    Surface clean = gridSurface(4, 1, flat);
    clean.build({}, 0);
    EXPECT_EQ(clean.nonFiniteVertices, 0);
}
