// triangleNeighbours against the pairing rule written out with an ordered map of edges.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "core/geometry/tin/delaunay.h"
#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/tin_adjacency.h"
#include "support/work_threads.h"

using namespace kz;

namespace {

// Corners of each undirected edge in triangle order; the first two pair with each other,
// any later one with the first.
std::vector<int32_t> plainNeighbours(const std::vector<int32_t>& tris, size_t vertexCount, bool& manifold) {
    std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> edges;
    for (size_t t = 0; t < tris.size() / 3; ++t) {
        bool valid = true;
        for (int k = 0; k < 3; ++k) valid = valid && tris[3 * t + k] >= 0 && size_t(tris[3 * t + k]) < vertexCount;
        if (!valid) continue;
        for (int k = 0; k < 3; ++k) {
            const int32_t a = tris[3 * t + k], b = tris[3 * t + (k + 1) % 3];
            edges[{std::min(a, b), std::max(a, b)}].push_back(int32_t(3 * t + k));
        }
    }
    std::vector<int32_t> across(tris.size() / 3 * 3, -1);
    manifold = true;
    for (const auto& [key, corners] : edges) {
        if (corners.size() > 2 || (corners.size() == 2 && corners[0] / 3 == corners[1] / 3)) manifold = false;
        if (corners.size() < 2) continue;
        across[corners[0]] = corners[1] / 3;
        for (size_t i = 1; i < corners.size(); ++i) across[corners[i]] = corners[0] / 3;
    }
    return across;
}

std::vector<Vec2> randomPoints(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 100);
    std::vector<Vec2> pts(n);
    for (Vec2& p : pts) p = {u(rng), u(rng)};
    return pts;
}

} // namespace

TEST(TriangleNeighbours, MatchTheEdgePairingRule) {
    struct Case {
        const char* what;
        size_t points;
        bool extras; // an edge in three triangles, an edge twice in one, a missing vertex
    } cases[] = {{"plain mesh", 400, false}, {"damaged mesh", 400, true}, {"single triangle", 3, false}};
    for (const Case& c : cases) {
        const std::vector<Vec2> pts = randomPoints(c.points, 5);
        std::vector<int32_t> tris = triangulate(pts);
        if (c.extras) {
            tris.insert(tris.end(), {tris[0], tris[1], tris[7]});
            tris.insert(tris.end(), {tris[3], tris[4], tris[3]});
            tris.insert(tris.end(), {tris[6], int32_t(c.points + 5), tris[8]});
        }
        bool expectedManifold = false, manifold = false;
        const std::vector<int32_t> expected = plainNeighbours(tris, c.points, expectedManifold);
        EXPECT_EQ(triangleNeighbours(tris, c.points, &manifold), expected) << c.what;
        EXPECT_EQ(manifold, expectedManifold) << c.what;
        EXPECT_EQ(manifold, !c.extras) << c.what;
    }
}

TEST(TriangleNeighbours, LargeMeshGivesTheSameLinksOnOneThreadAsOnMany) {
    // Enough triangles that every pass is split; a shuffled vertex numbering and triangle
    // order, a non-manifold edge near the end and a triangle naming a missing vertex, so that
    // buckets fill out of triangle order and the pieces race for the vertices they share.
    std::vector<Vec2> pts = randomPoints(140000, 9);
    std::vector<int32_t> tris = triangulate(pts);
    std::mt19937 rng(2);
    std::vector<int32_t> rename(pts.size());
    for (size_t i = 0; i < rename.size(); ++i) rename[i] = int32_t(i);
    std::shuffle(rename.begin(), rename.end(), rng);
    for (int32_t& v : tris) v = rename[size_t(v)];
    std::vector<size_t> order(tris.size() / 3);
    for (size_t t = 0; t < order.size(); ++t) order[t] = t;
    std::shuffle(order.begin() + int(order.size() / 2), order.end(), rng); // the second half only
    std::vector<int32_t> shuffled(tris.size());
    for (size_t t = 0; t < order.size(); ++t)
        for (int k = 0; k < 3; ++k) shuffled[3 * t + k] = tris[3 * order[t] + k];
    tris = shuffled;
    tris.insert(tris.end(), {tris[0], tris[1], tris[5]});
    tris[3 * 1000 + 1] = int32_t(pts.size() + 3);

    bool manifoldOne = true;
    const std::vector<int32_t> one =
        kztest::atWorkThreads(1, [&] { return triangleNeighbours(tris, pts.size(), &manifoldOne); });
    bool plainManifold = true;
    EXPECT_TRUE(one == plainNeighbours(tris, pts.size(), plainManifold));
    EXPECT_FALSE(plainManifold);
    EXPECT_FALSE(manifoldOne);
    for (unsigned threads : {2u, 3u, 8u}) {
        bool manifoldMany = true;
        const std::vector<int32_t> many =
            kztest::atWorkThreads(threads, [&] { return triangleNeighbours(tris, pts.size(), &manifoldMany); });
        EXPECT_TRUE(one == many) << threads;
        EXPECT_FALSE(manifoldMany) << threads;
    }
}
