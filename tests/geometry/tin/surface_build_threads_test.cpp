#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "core/geometry/base/geom2d.h"
#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/surface.h"
#include "core/geometry/tin/delaunay.h"
#include "core/geometry/tin/surface_build_steps.h"
#include "core/geometry/tin/tin_adjacency.h"
#include "support/work_threads.h"

using namespace kz;

namespace {

double hills(double x, double y) { return 20 * std::sin(x / 37) * std::cos(y / 29) + 0.03 * x; }

// A jittered lattice of 400 x 400 points on rolling ground, with breaklines across it, an
// outer boundary with a hole, fine contours, smoothing and labels on every contour.
Surface largeSurface() {
    Surface s;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
            const double px = x + jitter(rng), py = y + jitter(rng);
            s.vertices.push_back({px, py, hills(px, py)});
        }
    std::vector<Vec2> outer, hole;
    for (int i = 0; i < 200; ++i) {
        const double a = i * 6.283185307179586 / 200, r = 185 + 10 * std::sin(5 * a);
        outer.push_back({200 + r * std::cos(a), 200 + r * std::sin(a)});
    }
    for (int i = 0; i < 50; ++i) {
        const double a = i * 6.283185307179586 / 50;
        hole.push_back({250 + 40 * std::cos(a), 150 + 25 * std::sin(a)});
    }
    s.boundaries = {outer, hole};
    s.boundaryKinds = {0, 1};
    s.minorInterval = 0.25;
    s.majorInterval = 1;
    s.smoothingPasses = 1;
    s.labelMinorContours = true;
    s.labelSpacing = 30;
    return s;
}

std::vector<std::vector<Vec3>> breaklines() {
    std::vector<std::vector<Vec3>> lines;
    for (int k = 0; k < 12; ++k) {
        std::vector<Vec3> line;
        for (int j = 0; j < 40; ++j) {
            const double x = 10 + j * 9.5, y = 20 + k * 30 + 6 * std::sin(x / 23);
            line.push_back({x, y, hills(x, y)});
        }
        lines.push_back(line);
    }
    return lines;
}

// The contours and labels as bit patterns, so that equal means bit for bit.
std::vector<uint64_t> contourBits(const Surface& s) {
    std::vector<uint64_t> out;
    auto put = [&](double v) { out.push_back(std::bit_cast<uint64_t>(v)); };
    for (const Contour& c : s.contours) {
        put(c.level);
        out.push_back(c.major);
        out.push_back(c.points.size());
        for (const Vec2& p : c.points) {
            put(p.x);
            put(p.y);
        }
        for (double v : {c.minX, c.minY, c.maxX, c.maxY}) put(v);
        for (const Box& b : c.chunkBoxes)
            for (double v : {b.xmin, b.ymin, b.xmax, b.ymax}) put(v);
    }
    return out;
}

std::vector<uint64_t> labelBits(const Surface& s) {
    std::vector<uint64_t> out;
    for (const ContourLabel& l : s.contourLabels) {
        for (double v : {l.x, l.y, l.level, l.angle, l.distance}) out.push_back(std::bit_cast<uint64_t>(v));
        out.push_back(static_cast<uint64_t>(l.contour));
    }
    return out;
}

} // namespace

TEST(SurfaceBuildThreads, LargeSurfaceIsBuiltTheSameOnOneThreadAsOnMany) {
    // Large enough that the boundary filter, the grid index and the contour levels are all
    // split over threads.
    const Surface source = largeSurface();
    const auto lines = breaklines();
    Surface one = source, many = source;
    kztest::atWorkThreads(1, [&] { one.build(lines, 0); });
    kztest::atWorkThreads(8, [&] { many.build(lines, 0); });

    ASSERT_GT(one.triangles.size() / 3, size_t(200000));
    ASSERT_LT(one.triangles.size() / 3, size_t(300000)); // the boundaries cut it
    ASSERT_GT(one.contours.size(), size_t(1000));
    ASSERT_GT(one.contourLabels.size(), size_t(1000));
    EXPECT_TRUE(one.triangles == many.triangles);
    EXPECT_TRUE(one.borderEdges == many.borderEdges);
    EXPECT_EQ(one.gridColumns, many.gridColumns);
    EXPECT_EQ(one.gridRows, many.gridRows);
    EXPECT_EQ(std::bit_cast<uint64_t>(one.gridCell), std::bit_cast<uint64_t>(many.gridCell));
    EXPECT_TRUE(one.gridCells == many.gridCells);
    EXPECT_TRUE(contourBits(one) == contourBits(many));
    EXPECT_TRUE(labelBits(one) == labelBits(many));
    // Labels joined from the levels still name their own contours.
    size_t misplaced = 0;
    for (const ContourLabel& l : many.contourLabels)
        misplaced += l.contour < 0 || static_cast<size_t>(l.contour) >= many.contours.size() ||
            many.contours[static_cast<size_t>(l.contour)].level != l.level;
    EXPECT_EQ(misplaced, 0u);
    EXPECT_EQ(one.breaklinesNotInserted, many.breaklinesNotInserted);
}

// Duplicates among 300,000 points (copies at the end, some moved within the tolerance, the
// last ones breakline vertices) merge into the same vertices, elevations and edge ends on
// any thread count, in every elevation mode.
TEST(SurfaceBuildThreads, DuplicatesMergeTheSameOnAnyThreadCount) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> u(0, 500), shift(-0.0009, 0.0009);
    std::vector<Vec3> points;
    for (int i = 0; i < 250000; ++i) points.push_back({u(rng), u(rng), u(rng) / 10});
    for (int i = 0; i < 50000; ++i) {
        const Vec3 p = points[static_cast<size_t>(i * 5)];
        points.push_back({p.x + (i % 3 ? shift(rng) : 0), p.y + (i % 2 ? shift(rng) : 0), p.z + 1 + i % 7});
    }
    const size_t firstBreakline = 280000;
    std::vector<VertexPair> edges;
    for (int32_t i = static_cast<int32_t>(firstBreakline); i + 1 < 300000; i += 2) edges.push_back({i, i + 1});
    for (int32_t mode = 0; mode < 4; ++mode) {
        std::vector<uint64_t> first;
        std::vector<VertexPair> firstEdges;
        int32_t firstMerged = -1;
        for (unsigned threads : {1u, 3u, 8u}) {
            std::vector<Vec3> v = points;
            std::vector<VertexPair> e = edges;
            const int32_t merged =
                kztest::atWorkThreads(threads, [&] { return mergeDuplicates(v, e, firstBreakline, 0.001, mode); });
            std::vector<uint64_t> bits;
            for (const Vec3& p : v)
                for (double c : {p.x, p.y, p.z}) bits.push_back(std::bit_cast<uint64_t>(c));
            if (firstMerged < 0) {
                EXPECT_GE(merged, 50000) << mode;
                first = bits;
                firstEdges = e;
                firstMerged = merged;
                continue;
            }
            EXPECT_EQ(merged, firstMerged) << mode << " on " << threads;
            EXPECT_TRUE(bits == first) << mode << " on " << threads;
            EXPECT_TRUE(e == firstEdges) << mode << " on " << threads;
        }
    }
}

// A large build asks its poll while the blocks are triangulated, not only between the steps, and
// stops there when told to. On one thread the calling thread sweeps every block, so it is asked
// after the first; on several it may sweep only the last one, so there the build need only stop.
TEST(SurfaceBuildThreads, LargeBuildStopsDuringTheTriangulation) {
    Surface source;
    std::mt19937 rng(10);
    std::uniform_real_distribution<double> u(0, 1000);
    for (size_t i = 0; i < 2 * kTriangulationBlockPoints + 1000; ++i) source.vertices.push_back({u(rng), u(rng), 5});
    for (const unsigned threads : {1u, 8u}) {
        Surface s = source;
        std::vector<double> heard;
        const bool built = kztest::atWorkThreads(threads, [&] {
            return s.build({}, 0, [&](double done) {
                heard.push_back(done);
                return done > 0.1 && (threads > 1 || done < 0.6);
            });
        });
        EXPECT_FALSE(built) << threads;
        ASSERT_GE(heard.size(), 2u) << threads;
        EXPECT_GT(heard.back(), 0.1) << threads;
        if (threads == 1) {
            EXPECT_GE(heard.size(), 3u);
            EXPECT_LT(heard.back(), 0.6) << "stopped inside the triangulation";
        }
    }
}

// Keeping the survivors of a large mesh, with removed triangles in runs and scattered (none
// removed in some pieces, all in others), gives the triangles and renumbered neighbours of a
// plain pass in triangle order on any thread count.
TEST(SurfaceBuildThreads, SurvivorsAreKeptTheSameOnAnyThreadCount) {
    std::mt19937 rng(92);
    std::uniform_real_distribution<double> u(0, 1000);
    std::vector<Vec2> plan(300000);
    for (Vec2& p : plan) p = {u(rng), u(rng)};
    const std::vector<int32_t> triangles = triangulate(plan);
    const std::vector<int32_t> neighbour = triangleNeighbours(triangles, plan.size());
    const size_t count = triangles.size() / 3;
    ASSERT_GT(count, size_t(500000));
    std::vector<uint8_t> removed(count, 0);
    for (size_t t = 0; t < count; ++t) removed[t] = rng() % 5 == 0;
    for (size_t t = count / 3; t < count / 3 + 150000; ++t) removed[t] = 1;       // a whole piece gone
    for (size_t t = 2 * count / 3; t < 2 * count / 3 + 150000; ++t) removed[t] = 0; // a whole piece kept

    std::vector<int32_t> renumber(count, -1), wantTriangles, wantNeighbour;
    int32_t kept = 0;
    for (size_t t = 0; t < count; ++t)
        if (!removed[t]) renumber[t] = kept++;
    for (size_t t = 0; t < count; ++t) {
        if (removed[t]) continue;
        for (int k = 0; k < 3; ++k) {
            wantTriangles.push_back(triangles[3 * t + k]);
            const int32_t n = neighbour[3 * t + k];
            wantNeighbour.push_back(n < 0 ? -1 : renumber[static_cast<size_t>(n)]);
        }
    }
    for (const unsigned threads : {1u, 3u, 8u}) {
        std::vector<int32_t> t = triangles, n = neighbour;
        kztest::atWorkThreads(threads, [&] { keepSurvivors(t, n, removed); });
        EXPECT_TRUE(t == wantTriangles) << threads << " threads";
        EXPECT_TRUE(n == wantNeighbour) << threads << " threads";
    }
}

// The peel from the border inward, one triangle at a time from a stack of all of them: the
// reference the trimming must match.
static int32_t plainPeel(const std::vector<Vec3>& vertices, const std::vector<int32_t>& triangles,
                         const std::vector<int32_t>& neighbour, const std::vector<VertexPair>& constraintEdges,
                         double maxEdge, double minAngle, std::vector<uint8_t>& removed) {
    auto planLength = [](Vec3 a, Vec3 b) { return std::hypot(b.x - a.x, b.y - a.y); };
    auto longest = [&](Vec3 a, Vec3 b, Vec3 c) { return std::max({planLength(a, b), planLength(b, c), planLength(c, a)}); };
    auto smallest = [&](Vec3 A, Vec3 B, Vec3 C) {
        const double a = planLength(B, C), b = planLength(C, A), c = planLength(A, B);
        if (a == 0 || b == 0 || c == 0) return -1.0;
        auto angle = [](double o, double s1, double s2) {
            return std::acos(std::clamp((s1 * s1 + s2 * s2 - o * o) / (2 * s1 * s2), -1.0, 1.0));
        };
        return std::min({angle(a, b, c), angle(b, c, a), angle(c, a, b)}) * (180.0 / kPi);
    };
    std::set<std::pair<int32_t, int32_t>> constrained;
    for (const VertexPair& e : constraintEdges) constrained.insert(std::minmax(e.first, e.second));
    const int32_t count = static_cast<int32_t>(triangles.size() / 3);
    int32_t trimmed = 0;
    std::vector<int32_t> stack(static_cast<size_t>(count));
    for (int32_t t = 0; t < count; ++t) stack[static_cast<size_t>(t)] = t;
    while (!stack.empty()) {
        const int32_t t = stack.back();
        stack.pop_back();
        if (removed[t]) continue;
        const Vec3 &A = vertices[triangles[3 * t]], &B = vertices[triangles[3 * t + 1]], &C = vertices[triangles[3 * t + 2]];
        bool remove = false;
        for (int k = 0; k < 3 && !remove; ++k) {
            const int32_t o = neighbour[3 * t + k];
            if (o >= 0 && !removed[o]) continue;
            const int32_t a = triangles[3 * t + k], b = triangles[3 * t + (k + 1) % 3];
            if (constrained.count(std::minmax(a, b))) continue;
            const double L = planLength(vertices[a], vertices[b]);
            if (maxEdge > 0 && L > maxEdge) remove = true;
            else if (minAngle > 0 && L >= longest(A, B, C) - 1e-12) {
                const double m = smallest(A, B, C);
                remove = m < 0 || minAngle > m;
            }
        }
        if (!remove) continue;
        removed[t] = 1;
        ++trimmed;
        for (int k = 0; k < 3; ++k) {
            const int32_t o = neighbour[3 * t + k];
            if (o >= 0 && !removed[o]) stack.push_back(o);
        }
    }
    return trimmed;
}

// Trimming a large mesh from its border inward (points thinned in bands and a few gaps, so
// long triangles reach deep; some triangles already removed; constrained edges that stop the
// peel) removes the triangles the plain peel removes, on any thread count.
TEST(SurfaceBuildThreads, TrimmingFromTheBorderIsTheSameOnAnyThreadCount) {
    std::mt19937 rng(920);
    std::uniform_real_distribution<double> u(0, 1000);
    std::vector<Vec3> vertices;
    while (vertices.size() < 300000) {
        const double x = u(rng), y = u(rng);
        const bool sparse = (static_cast<int>(y) / 50) % 4 == 0 || std::hypot(x - 300, y - 600) < 80;
        if (sparse && rng() % 40 != 0) continue;
        vertices.push_back({x, y, 0.01 * x});
    }
    std::vector<Vec2> plan;
    for (const Vec3& v : vertices) plan.push_back(v.xy());
    const std::vector<int32_t> triangles = triangulate(plan);
    const std::vector<int32_t> neighbour = triangleNeighbours(triangles, plan.size());
    const size_t count = triangles.size() / 3;
    ASSERT_GT(count, size_t(500000));
    std::vector<VertexPair> edges;
    for (size_t t = 0; t < count; t += 7) edges.push_back({triangles[3 * t], triangles[3 * t + 1]});
    std::vector<uint8_t> incoming(count, 0);
    for (size_t t = 0; t < count; t += 997) incoming[t] = 1;

    struct Case {
        double maxEdge, minAngle;
    };
    for (const Case c : {Case{6, 0}, Case{0, 20}, Case{8, 15}}) {
        std::vector<uint8_t> want = incoming;
        const int32_t wantCount = plainPeel(vertices, triangles, neighbour, edges, c.maxEdge, c.minAngle, want);
        ASSERT_GT(wantCount, 1000);
        for (const unsigned threads : {1u, 3u, 8u}) {
            std::vector<uint8_t> got = incoming;
            EXPECT_EQ(kztest::atWorkThreads(threads, [&] {
                          return trimTriangles(vertices, triangles, neighbour, edges, c.maxEdge, true, c.minAngle, got);
                      }),
                      wantCount)
                << c.maxEdge << " " << c.minAngle << " on " << threads;
            EXPECT_TRUE(got == want) << c.maxEdge << " " << c.minAngle << " on " << threads;
        }
    }
}
