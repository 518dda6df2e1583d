#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/geometry/base/robust_predicates.h"
#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/delaunay.h"
#include "core/geometry/tin/tin_adjacency.h"
#include "support/work_threads.h"

using namespace kz;

namespace {

// FNV-1a over the triangle list, in order.
uint64_t triangleHash(const std::vector<int32_t>& tris) {
    uint64_t h = 1469598103934665603ull;
    for (int32_t v : tris) {
        h ^= static_cast<uint32_t>(v);
        h *= 1099511628211ull;
    }
    return h;
}

std::vector<int32_t> blocksOn(unsigned threads, const std::vector<Vec2>& pts, size_t blockPoints,
                              std::source_location where = std::source_location::current()) {
    return kztest::atWorkThreads(threads, [&] { return triangulateInBlocks(pts, blockPoints); }, where);
}

// The triangles as a sorted list, each turned to start at its lowest point number.
std::vector<std::array<int32_t, 3>> canonical(const std::vector<int32_t>& tris) {
    std::vector<std::array<int32_t, 3>> out;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        std::array<int32_t, 3> a{tris[t], tris[t + 1], tris[t + 2]};
        std::rotate(a.begin(), std::min_element(a.begin(), a.end()), a.end());
        out.push_back(a);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Every triangle counter-clockwise, no edge used twice the same way, and every inner edge
// Delaunay: the far corner of the neighbour is not strictly inside the circle.
std::string delaunayFault(const std::vector<Vec2>& pts, const std::vector<int32_t>& tris) {
    std::map<std::pair<int32_t, int32_t>, int32_t> apex;
    for (size_t t = 0; t < tris.size(); t += 3) {
        const int32_t a = tris[t], b = tris[t + 1], c = tris[t + 2];
        if (orientSign(pts[a], pts[b], pts[c]) <= 0)
            return "triangle " + std::to_string(t / 3) + " not counter-clockwise";
        for (const auto& [u, v, w] : {std::array{a, b, c}, std::array{b, c, a}, std::array{c, a, b}})
            if (!apex.emplace(std::pair{u, v}, w).second) return "edge used twice";
    }
    for (const auto& [edge, w] : apex) {
        const auto twin = apex.find({edge.second, edge.first});
        if (twin == apex.end()) continue;
        if (inCircleSign(pts[edge.first], pts[edge.second], pts[w], pts[twin->second]) > 0)
            return "edge " + std::to_string(edge.first) + "-" + std::to_string(edge.second) + " not Delaunay";
    }
    return {};
}

constexpr int kSide = 200;

std::vector<Vec2> uniform(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1000);
    std::vector<Vec2> pts(static_cast<size_t>(n));
    for (Vec2& p : pts) p = {u(rng), u(rng)};
    return pts;
}

struct Set {
    std::string name;
    std::vector<Vec2> pts;
    // Points closer than the near-duplicate distance: which of them are left out follows the
    // sweep order, so the blocks may keep others than one sweep does.
    bool nearDuplicates = false;
};

std::vector<Set> sets() {
    std::vector<Set> out;
    out.push_back({"uniform", uniform(kSide * kSide, 21)});
    {
        std::mt19937 rng(22);
        std::normal_distribution<double> g(0, 1);
        std::uniform_real_distribution<double> u(0, 1000);
        Set s{"clustered", {}};
        for (int c = 0; c < 30; ++c) {
            const double cx = u(rng), cy = u(rng), r = 1 + c;
            for (int k = 0; k < kSide * kSide / 30; ++k) s.pts.push_back({cx + r * g(rng), cy + r * g(rng)});
        }
        out.push_back(std::move(s));
    }
    Set exact{"exact lattice", {}}, sheared{"sheared lattice", {}}, jittered{"jittered lattice", {}};
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> j(-0.2, 0.2);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            exact.pts.push_back({static_cast<double>(x), static_cast<double>(y)});
            sheared.pts.push_back({x + 0.37 * y, 0.9 * y});
            jittered.pts.push_back({x + j(rng), y + j(rng)});
        }
    out.push_back(std::move(exact));
    out.push_back(std::move(sheared));
    out.push_back(std::move(jittered));
    {
        // Rows of points nearly on one line: y off by a few units of the last place.
        Set s{"near-collinear rows", {}};
        for (int r = 0; r < 40; ++r)
            for (int k = 0; k < 1000; ++k) {
                const double x = 0.1 * k + 1e6;
                s.pts.push_back({x, 5.0 * r + 0.5 * x * 1e-12 * ((k * 7919) % 5)});
            }
        out.push_back(std::move(s));
    }
    {
        // One huge cluster a millionth of a metre wide and three points far out.
        Set s{"huge cluster", {}, true};
        std::uniform_real_distribution<double> tiny(-5e-7, 5e-7);
        for (int i = 0; i < kSide * kSide; ++i) s.pts.push_back({500000 + tiny(rng), 7000000 + tiny(rng)});
        s.pts.push_back({499000, 6999000});
        s.pts.push_back({501000, 6999500});
        s.pts.push_back({500000, 7001000});
        out.push_back(std::move(s));
    }
    {
        // Every point twice, the copies at the end, and some points not finite.
        Set s{"duplicated cloud", uniform(kSide * kSide / 2, 24)};
        for (int i = 0; i < kSide * kSide / 2; ++i) s.pts.push_back(s.pts[static_cast<size_t>(i)]);
        for (size_t i = 0; i < s.pts.size(); i += 97) s.pts[i] = {i % 2 ? std::nan("") : HUGE_VAL, 1};
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace

// Blocks of 1,500 points: the seams run everywhere, and the triangles are those of one sweep with
// the same tie rule, in the same order on every thread count.
TEST(TriangulateInBlocks, SameTrianglesAsOneSweepOnAnyThreadCount) {
    for (const Set& set : sets()) {
        const auto whole = canonical(blocksOn(1, set.pts, set.pts.size())); // one block: one thread
        ASSERT_GT(whole.size(), set.pts.size() / 2) << set.name;
        const auto one = blocksOn(1, set.pts, 1500);
        if (!set.nearDuplicates) {
            EXPECT_EQ(canonical(one), whole) << set.name;
        }
        EXPECT_EQ(delaunayFault(set.pts, one), "") << set.name;
        const uint64_t h = triangleHash(one);
        for (unsigned threads : {2u, 3u, 5u, 8u})
            EXPECT_EQ(triangleHash(blocksOn(threads, set.pts, 1500)), h) << set.name << " on " << threads;
    }
}

// The neighbours read off the sweeps' links are those matched afresh from the triangles: in
// blocks (whole, of 1,500 and 5,000 points, and the one sweep the whole set takes when its seam
// drops a near-duplicate), in one sweep, and on any thread count.
TEST(TriangulateInBlocks, NeighboursAreThoseOfTheTriangles) {
    for (const Set& set : sets()) {
        for (size_t blockPoints : {size_t{1500}, size_t{5000}, set.pts.size()})
            for (unsigned threads : {1u, 5u}) {
                if (blockPoints == set.pts.size() && threads > 1) continue; // one block is one sweep
                std::vector<int32_t> linked;
                const auto tris = kztest::atWorkThreads(
                    threads, [&] { return triangulateInBlocks(set.pts, blockPoints, {}, &linked); });
                ASSERT_FALSE(tris.empty()) << set.name;
                EXPECT_EQ(tris, blocksOn(threads, set.pts, blockPoints)) << set.name;
                EXPECT_TRUE(linked == triangleNeighbours(tris, set.pts.size()))
                    << set.name << " in blocks of " << blockPoints << " on " << threads;
            }
        std::vector<int32_t> linked;
        const std::vector<Vec2> few(set.pts.begin(), set.pts.begin() + 20000);
        const auto tris = triangulate(few, {}, linked);
        EXPECT_EQ(tris, triangulate(few)) << set.name;
        EXPECT_TRUE(linked == triangleNeighbours(tris, few.size())) << set.name << " in one sweep";
    }
    std::vector<int32_t> linked{1, 2, 3};
    EXPECT_TRUE(triangulate({{0, 0}, {1, 1}, {2, 2}}, {}, linked).empty());
    EXPECT_TRUE(linked.empty());
}

// In general position the Delaunay triangulation is one: the blocks give the sweep's triangles.
TEST(TriangulateInBlocks, GeneralPositionGivesThePlainSweepsTriangles) {
    const auto pts = uniform(30000, 25);
    const auto plain = canonical(triangulate(pts));
    for (size_t blockPoints : {size_t{700}, size_t{5000}, size_t{16000}})
        EXPECT_EQ(canonical(blocksOn(4, pts, blockPoints)), plain) << blockPoints;
}

TEST(TriangulateInBlocks, DegenerateSetsGiveNothing) {
    std::vector<Vec2> collinear, same(20000, Vec2{12.5, -7}), few{{0, 0}, {1, 1}};
    for (int i = 0; i < 20000; ++i) collinear.push_back({0.5 * i, 0.25 * i + 3});
    for (const auto* pts : {&collinear, &same})
        for (unsigned threads : {1u, 8u}) EXPECT_TRUE(blocksOn(threads, *pts, 1000).empty());
    EXPECT_TRUE(blocksOn(1, few, 1000).empty()); // too few to split
}

// Large inputs take the block path in triangulate itself, with the same triangles on 1 and 8 threads.
TEST(TriangulateInBlocks, LargeInputsTakeTheBlocks) {
    const auto pts = uniform(static_cast<int>(2 * kTriangulationBlockPoints + 1000), 26);
    const auto one = kztest::atWorkThreads(1, [&] { return triangulate(pts); });
    const auto eight = kztest::atWorkThreads(8, [&] { return triangulate(pts); });
    EXPECT_EQ(triangleHash(one), triangleHash(eight));
    EXPECT_EQ(one, triangulateInBlocks(pts, kTriangulationBlockPoints));
    EXPECT_GT(one.size(), pts.size() * 5);
}

// The poll hears the share of the blocks done, rising to the whole, on the calling thread; a stop
// gives no triangles.
TEST(TriangulateInBlocks, PollHearsTheShareDoneAndStops) {
    const auto pts = uniform(40000, 27);
    const auto plain = blocksOn(1, pts, 1500);
    std::vector<double> heard;
    const auto polled = kztest::atWorkThreads(1, [&] {
        return triangulateInBlocks(pts, 1500, [&](double done) {
            heard.push_back(done);
            return false;
        });
    });
    ASSERT_GT(heard.size(), 10u);
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    EXPECT_EQ(heard.back(), 1.0);
    EXPECT_EQ(polled, plain);
    int calls = 0;
    EXPECT_TRUE(kztest::atWorkThreads(1, [&] {
                    return triangulateInBlocks(pts, 1500, [&](double) { return ++calls == 2; });
                }).empty());
    EXPECT_EQ(calls, 2) << "no block begun after the stop";
    EXPECT_EQ(kztest::atWorkThreads(8, [&] { return triangulateInBlocks(pts, 1500, [](double) { return false; }); }),
              plain);
}
