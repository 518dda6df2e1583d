/*
 * Checks elevation lookups, the border edges, the grid index behind the lookups and the bounds
 * kept with a surface. The index lists triangles by number for each cell and is made by build or
 * buildBorder, so a test that writes triangles by hand calls buildBorder before it asks for a
 * height. Answers are compared with fixture rows, with hand-worked planes, or with a slower or
 * plainer way of getting the same result.
 */
#include "core/geometry/tin/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <thread>

#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/surface_build_steps.h"
#include "geometry/surface_test_fixture.h"
#include "support/work_threads.h"

using namespace kz;
using namespace kz::tintest;

namespace {

Surface fixtureSurface() {
    Surface s;
    s.vertices = readPoints("general_points.txt");
    s.build({}, 0);
    return s;
}

} // namespace

TEST(SurfaceHeights, MatchIndependentLinearInterpolation) {
    // Expected heights from scipy's LinearNDInterpolator on the same Delaunay triangles.
    const Surface s = fixtureSurface();
    ASSERT_EQ(s.vertexCount, 300u);
    const auto samples = readRows("general_samples.txt");
    ASSERT_EQ(samples.size(), 450u);
    int inside = 0;
    for (const auto& r : samples) {
        // A row holds x, y and the expected height, with NaN for a point off the surface. The -1
        // shows that a failed lookup leaves z untouched.
        double z = -1;
        const bool found = s.elevationAt({r[0], r[1]}, z);
        if (std::isnan(r[2])) {
            EXPECT_FALSE(found) << r[0] << " " << r[1];
            EXPECT_EQ(z, -1);
        } else {
            ++inside;
            ASSERT_TRUE(found) << r[0] << " " << r[1];
            EXPECT_NEAR(z, r[2], 1e-9) << r[0] << " " << r[1];
        }
    }
    // Keeps the test from passing on samples that are mostly off the surface.
    EXPECT_GT(inside, 300);
}

TEST(SurfaceHeights, SharedEdgeAnswersFromTheLowerTriangle) {
    // Two triangles meeting along x = 1 without sharing vertices: a wall from 0 to 10.
    Surface s;
    s.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 0, 10}, {2, 0, 10}, {1, 1, 10}};
    s.triangles = {0, 1, 2, 3, 4, 5};
    s.buildBorder();
    double z = -1;
    ASSERT_TRUE(s.elevationAt({1, 0.5}, z));
    EXPECT_EQ(z, 0);
    // Lower means the smaller triangle number, not the smaller height: with the order swapped the
    // same point answers 10. The index refers to triangles by number, so it is rebuilt before the
    // next lookup.
    s.triangles = {3, 4, 5, 0, 1, 2};
    s.buildBorder();
    ASSERT_TRUE(s.elevationAt({1, 0.5}, z));
    EXPECT_EQ(z, 10);
}

TEST(SurfaceHeights, BorderPointsAreFoundOutsideOnesAreNot) {
    Surface s;
    s.vertices = {{0, 0, 0}, {10, 0, 10}, {0, 10, 20}};
    s.build({}, 0);
    struct Case {
        Vec2 p;
        bool found;
        double z;
    };
    // The triangle lies on z = x + 2y, so (5, 5) gives 15. A point 1e-11 outside an edge still
    // counts as on it, while one 1e-6 outside does not.
    const Case cases[] = {
        {{5, 0}, true, 5},     {{5, -1e-11}, true, 5}, {{5, -1e-6}, false, 0},
        {{0, 0}, true, 0},     {{5, 5}, true, 15},     {{5.001, 5}, false, 0},
        {{-0.5, 3}, false, 0}, {{11, 0}, false, 0},    {{std::nan(""), 1}, false, 0},
    };
    for (const Case& c : cases) {
        double z = -7;
        EXPECT_EQ(s.elevationAt(c.p, z), c.found) << c.p.x << " " << c.p.y;
        if (c.found) EXPECT_NEAR(z, c.z, 1e-9) << c.p.x << " " << c.p.y;
        else EXPECT_EQ(z, -7);
    }
}

TEST(SurfaceHeights, NoTrianglesNoHeights) {
    Surface s;
    s.vertices = {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}}; // collinear
    s.build({}, 0);
    EXPECT_TRUE(s.triangles.empty());
    // Zero columns mark a surface without an index, where a lookup has no cell to search.
    EXPECT_EQ(s.gridColumns, 0);
    double z = 3;
    EXPECT_FALSE(s.elevationAt({1, 1}, z));
    EXPECT_EQ(z, 3);
    // The bounds still cover the points when there are no triangles. With no points either, the
    // box stays at its empty start, where xmin is 1e300.
    const Box b = pointsBounds(s);
    EXPECT_EQ(b, (Box{0, 0, 2, 2}));
    EXPECT_FALSE(pointsBounds(Surface{}).valid());
    EXPECT_EQ(pointsBounds(Surface{}).xmin, 1e300);
}

TEST(SurfaceHeights, QueriesFromSeveralThreadsAgree) {
    const Surface s = fixtureSurface();
    std::vector<double> expected;
    for (int i = 0; i < 20000; ++i) {
        double z = -1;
        // The queries form 200 columns by 100 rows that reach past the fixture, so misses, which
        // keep -1, are compared as well.
        s.elevationAt({(i % 200) * 0.55 - 2, (i / 200) * 1.1 - 3}, z);
        expected.push_back(z);
    }
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int rep = 0; rep < 5; ++rep)
                for (int i = 0; i < 20000; ++i) {
                    double z = -1;
                    s.elevationAt({(i % 200) * 0.55 - 2, (i / 200) * 1.1 - 3}, z);
                    // Exact comparison is right here, as the same query on an unchanged surface
                    // must give the same bits. Each thread writes only its own counter, and the
                    // counters are read after the joins.
                    mismatches[t] += z != expected[i];
                }
        });
    for (auto& th : threads) th.join();
    for (int m : mismatches) EXPECT_EQ(m, 0);
}

TEST(SurfaceHeights, AWalkWithAHintAnswersAsTheLookupDoes) {
    // Lines across the fixture in fine steps (most points near the last one's triangle), a line
    // along a triangle edge, points at the vertices and points off the surface: every answer, and
    // every point without one, is the plain lookup's, bit for bit.
    const Surface s = fixtureSurface();
    std::vector<std::vector<Vec2>> walks;
    for (int line = 0; line < 12; ++line) {
        std::vector<Vec2> w;
        for (int i = 0; i <= 4000; ++i) w.push_back({-5 + i * 0.03, -3 + line * 9.7 + i * 0.011});
        walks.push_back(w);
    }
    std::vector<Vec2> corners, edge;
    for (const Vec3& v : s.vertices) corners.push_back(v.xy());
    walks.push_back(corners);
    size_t a = 0, b = 0, c = 0;
    ASSERT_TRUE(s.triangleCorners(0, a, b, c));
    for (int i = 0; i <= 100; ++i)
        edge.push_back(s.vertices[a].xy() + (s.vertices[b].xy() - s.vertices[a].xy()) * (i / 100.0));
    walks.push_back(edge);
    walks.push_back({{-50, -50}, {std::nan(""), 1}, {1e9, 0}});
    int found = 0;
    for (const std::vector<Vec2>& w : walks) {
        // One hint is used along a whole walk; -1 starts each walk with no triangle known.
        int32_t hint = -1;
        for (Vec2 p : w) {
            double expected = -7, z = -7;
            const bool plain = s.elevationAt(p, expected);
            EXPECT_EQ(s.elevationAt(p, z, hint), plain) << p.x << " " << p.y;
            // Comparing bytes also tells 0.0 from -0.0, and shows that both lookups leave the -7
            // in place on a miss.
            EXPECT_EQ(std::memcmp(&z, &expected, sizeof z), 0) << p.x << " " << p.y << ": " << z << " " << expected;
            found += plain;
        }
    }
    EXPECT_GT(found, 20000);
}

TEST(SurfaceBorder, GridSizesAndCellLists) {
    Surface s;
    for (int y = 0; y <= 100; ++y)
        for (int x = 0; x <= 100; ++x) s.vertices.push_back({x * 1.0, y * 1.0, 0});
    s.build({}, 0);
    EXPECT_EQ(s.gridColumns, 71);
    EXPECT_EQ(s.gridRows, 71);
    // The extra 1e-9 makes 71 cells slightly wider than the surface, so x = 100 divided by the
    // cell size stays just under 71 and falls in column 70, the last one.
    EXPECT_NEAR(s.gridCell, 100.0 / 71 + 1e-9, 1e-15);
    ASSERT_EQ(s.gridCells.size(), 71u * 71u);
    for (size_t c = 0; c < s.gridCells.size(); ++c) {
        const auto cell = s.gridCells[c];
        EXPECT_TRUE(std::is_sorted(cell.begin(), cell.end()));
    }

    // A long strip hits the cap of 2000 cells per axis.
    Surface strip;
    for (int x = 0; x <= 3000; ++x) {
        strip.vertices.push_back({x * 1.0, 0, 0});
        strip.vertices.push_back({x * 1.0, 1, 0});
    }
    strip.build({}, 0);
    EXPECT_EQ(strip.gridColumns, 2000);
    EXPECT_EQ(strip.gridRows, 1);
    double z;
    // With 2000 columns over a length of 3000 a cell is about 1.5 wide, so this point falls in the
    // last column.
    EXPECT_TRUE(strip.elevationAt({2999.9, 0.5}, z));
}

TEST(SurfaceBorder, OuterBorderRunsCounterClockwiseHolesClockwise) {
    Surface s;
    for (int y = 0; y <= 10; ++y)
        for (int x = 0; x <= 10; ++x) s.vertices.push_back({x * 1.0, y * 1.0, 0});
    s.boundaries = {{{4, 4}, {6, 4}, {6, 6}, {4, 6}}};
    s.boundaryKinds = {1};
    s.build({}, 0);
    // 40 edges around the 10 by 10 square and 8 around the 2 by 2 hole.
    EXPECT_EQ(s.borderEdges.size(), 48u);
    double twiceArea = 0;
    // The cross products add up to twice the enclosed area whatever the order of the edges. The
    // clockwise hole counts as negative, giving 100 - 4 = 96; a counter-clockwise one would give
    // 104.
    for (const auto& [a, b] : s.borderEdges) twiceArea += cross(s.vertices[a].xy(), s.vertices[b].xy());
    EXPECT_DOUBLE_EQ(twiceArea / 2, 96.0);
}

// The bounds kept with the surface follow every change of its vertices that the code makes (a
// build, an edit ending in a new border and grid index, vertices added since, a copy as undo
// restores one) as they are worked out afresh from the vertices.
TEST(SurfaceBounds, KeptBoundsFollowEveryChange) {
    auto same = [](const Box& a, const Box& b) {
        return a.xmin == b.xmin && a.ymin == b.ymin && a.xmax == b.xmax && a.ymax == b.ymax;
    };
    Surface s = fixtureSurface();
    struct Row {
        const char* change;
        void (*apply)(Surface&);
        bool kept; // answered from the kept bounds
    } rows[] = {
        {"built", [](Surface&) {}, true},
        {"vertex moved out, border rebuilt",
         [](Surface& x) {
             // Moving a vertex leaves the vertex count as it was, so the count cannot show that
             // the kept bounds are out of date; buildBorder must follow.
             x.vertices[3].x += 1000;
             x.buildBorder();
         },
         true},
        {"vertex added since", [](Surface& x) { x.vertices.push_back({-500, -700, 1}); }, false},
        {"rebuilt", [](Surface& x) { x.build({}, 0); }, true},
        {"copied", [](Surface& x) { x = Surface(x); }, true},
        {"emptied", [](Surface& x) { x.vertices.clear(); }, false},
    };
    // The rows run in order on one surface, each starting from the state the row before left.
    for (const Row& r : rows) {
        r.apply(s);
        EXPECT_TRUE(same(pointsBounds(s), vertexBounds(s.vertices))) << r.change;
        EXPECT_EQ(s.gridColumns > 0 && s.keptBoundsVertices == s.vertices.size() && s.keptBounds.valid(), r.kept)
            << r.change;
    }
}

// Each cell lists exactly the triangles whose box meets it, ascending, also when the rows are
// filled side by side and with triangles naming a missing vertex (in no cell).
TEST(SurfaceBorder, CellListsHoldTheTrianglesWhoseBoxesMeetThem) {
    Surface s;
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> u(0, 300);
    for (int i = 0; i < 200000; ++i) s.vertices.push_back({u(rng), u(rng), 0});
    s.build({}, 0);
    s.triangles.insert(s.triangles.end(), {0, 1, static_cast<int32_t>(s.vertices.size()) + 5});
    for (unsigned threads : {1u, 6u}) {
        kztest::atWorkThreads(threads, [&] { buildGridIndex(s); });
        const size_t cells = static_cast<size_t>(s.gridColumns) * static_cast<size_t>(s.gridRows);
        ASSERT_EQ(s.gridCells.size(), cells);
        std::vector<std::vector<int32_t>> expected(cells);
        // Stops one short to leave out the appended triangle, whose third vertex does not exist.
        for (size_t t = 0; t + 1 < s.triangles.size() / 3; ++t) {
            Box b;
            for (int k = 0; k < 3; ++k) b.add(s.vertices[static_cast<size_t>(s.triangles[3 * t + k])].xy());
            const int32_t c0 = cellIndex((b.xmin - s.gridOriginX) / s.gridCell, s.gridColumns);
            const int32_t c1 = cellIndex((b.xmax - s.gridOriginX) / s.gridCell, s.gridColumns);
            const int32_t r0 = cellIndex((b.ymin - s.gridOriginY) / s.gridCell, s.gridRows);
            const int32_t r1 = cellIndex((b.ymax - s.gridOriginY) / s.gridCell, s.gridRows);
            // Cells are numbered row by row, so row 2, column 3 of a grid with 10 columns is cell
            // 23. Going through the triangles in order makes each expected list ascending.
            for (int32_t r = r0; r <= r1; ++r)
                for (int32_t c = c0; c <= c1; ++c)
                    expected[static_cast<size_t>(r) * static_cast<size_t>(s.gridColumns) + static_cast<size_t>(c)]
                        .push_back(static_cast<int32_t>(t));
        }
        size_t differing = 0;
        for (size_t c = 0; c < cells; ++c) {
            const auto cell = s.gridCells[c];
            // With both end iterators given, std::equal also fails on lists of different length.
            differing += !std::equal(cell.begin(), cell.end(), expected[c].begin(), expected[c].end());
        }
        EXPECT_EQ(differing, 0u) << threads;
        // The last offset must equal the item count, or the cells would not account for the whole
        // list.
        EXPECT_EQ(s.gridCells.start.back(), s.gridCells.items.size()) << threads;
    }
}
