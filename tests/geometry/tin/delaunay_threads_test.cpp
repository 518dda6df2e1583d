/*
 * Checks that triangulate returns the same list, in the same order, however many threads share the
 * work. Both tests build large point sets, take the run on one thread as the reference and compare
 * the hash of its list with those from runs on several threads. One test uses clouds and lattices,
 * the other collinear, repeated, tightly packed and non-finite points, for which it also checks
 * whether the result is empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/delaunay.h"
#include "support/work_threads.h"

using namespace kz;

namespace {

// FNV-1a over the triangle list, in order.
uint64_t triangleHash(const std::vector<int32_t>& tris) {
    uint64_t h = 1469598103934665603ull;
    for (int32_t v : tris) {
        // Mixes in a whole index at a time, so the value compares only with hashes from this
        // function. The cast keeps a negative index from being sign-extended to 64 bits.
        h ^= static_cast<uint32_t>(v);
        h *= 1099511628211ull;
    }
    return h;
}

// The triangles of pts with the work split over `threads` threads at most.
std::vector<int32_t> triangulateOn(unsigned threads, const std::vector<Vec2>& pts,
                                   std::source_location where = std::source_location::current()) {
    return kztest::atWorkThreads(threads, [&] { return triangulate(pts); }, where);
}

// Enough points that the passes over them are cut into several pieces.
constexpr int kSide = 450;

std::vector<Vec2> uniform() {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0, 1000);
    std::vector<Vec2> pts(kSide * kSide);
    for (Vec2& p : pts) p = {u(rng), u(rng)};
    return pts;
}

std::vector<Vec2> clustered() {
    std::mt19937 rng(12);
    std::normal_distribution<double> g(0, 1);
    std::uniform_real_distribution<double> u(0, 1000);
    std::vector<Vec2> pts;
    for (int c = 0; c < 40; ++c) {
        // The spread grows from 1 to 40, so dense and loose clusters are mixed in one set. Integer
        // division gives each 5,062 points, 202,480 together.
        const double cx = u(rng), cy = u(rng), r = 1 + c;
        for (int k = 0; k < kSide * kSide / 40; ++k) pts.push_back({cx + r * g(rng), cy + r * g(rng)});
    }
    return pts;
}

std::vector<Vec2> jitteredLattice() {
    std::mt19937 rng(13);
    // With at most 0.2 of movement, neighbours in a row stay at least 0.6 apart, so no two points
    // coincide.
    std::uniform_real_distribution<double> j(-0.2, 0.2);
    std::vector<Vec2> pts;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) pts.push_back({x + j(rng), y + j(rng)});
    return pts;
}

// An exact lattice: every square's four corners are co-circular.
std::vector<Vec2> exactLattice() {
    std::vector<Vec2> pts;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) pts.push_back({static_cast<double>(x), static_cast<double>(y)});
    return pts;
}

} // namespace

TEST(TriangulateThreads, SameTrianglesOnOneAndEightThreads) {
    const struct {
        const char* name;
        std::vector<Vec2> pts;
    } sets[] = {{"uniform", uniform()},
                {"clustered", clustered()},
                {"jittered lattice", jitteredLattice()},
                {"exact lattice", exactLattice()}};
    for (const auto& set : sets) {
        const auto one = triangulateOn(1, set.pts);
        // The size counts indices, so two triangles a point make about six indices a point; three
        // is a loose lower bound that a mostly empty result would miss.
        ASSERT_GT(one.size(), set.pts.size() * 3) << set.name; // about two triangles a point
        const uint64_t h = triangleHash(one);
        for (unsigned threads : {2u, 3u, 8u})
            EXPECT_EQ(triangleHash(triangulateOn(threads, set.pts)), h) << set.name << " on " << threads;
    }
}

TEST(TriangulateThreads, DegenerateSetsOnSeveralThreadCounts) {
    const size_t n = size_t{kSide} * kSide;
    std::vector<Vec2> collinear, duplicates, cluster, duplicatedCloud, withNonFinite;
    // y = x / 2 + 3 in multiples of 0.25, which doubles hold exactly, so the points are truly
    // collinear and not just nearly.
    for (size_t i = 0; i < n; ++i)
        collinear.push_back({0.5 * static_cast<double>(i), 0.25 * static_cast<double>(i) + 3});
    duplicates.assign(n, Vec2{12.5, -7});
    // One huge cluster a millionth of a metre wide, and three points far out.
    std::mt19937 rng(14);
    std::uniform_real_distribution<double> tiny(-5e-7, 5e-7), u(0, 100);
    // Doubles near 7,000,000 are about 1e-9 apart, so y takes only about a thousand different
    // values across the cluster.
    for (size_t i = 0; i < n; ++i) cluster.push_back({500000 + tiny(rng), 7000000 + tiny(rng)});
    cluster.push_back({499000, 6999000});
    cluster.push_back({501000, 6999500});
    cluster.push_back({500000, 7001000});
    // Every point of a cloud given twice, the copies at the end.
    for (size_t i = 0; i < n / 2; ++i) duplicatedCloud.push_back({u(rng), u(rng)});
    for (size_t i = 0; i < n / 2; ++i) duplicatedCloud.push_back(duplicatedCloud[i]);
    withNonFinite = uniform();
    // The step of 97 is odd, so i alternates between even and odd and the bad points between
    // infinity and NaN.
    for (size_t i = 0; i < withNonFinite.size(); i += 97) withNonFinite[i] = {i % 2 ? std::nan("") : HUGE_VAL, 1};
    const struct {
        const char* name;
        const std::vector<Vec2>& pts;
        bool empty;
    } sets[] = {{"collinear", collinear, true},
                {"duplicates", duplicates, true},
                {"cluster", cluster, false},
                {"duplicated cloud", duplicatedCloud, false},
                {"non-finite", withNonFinite, false}};
    for (const auto& set : sets) {
        const auto one = triangulateOn(1, set.pts);
        EXPECT_EQ(one.empty(), set.empty) << set.name;
        const uint64_t h = triangleHash(one);
        for (unsigned threads : {2u, 5u, 8u})
            EXPECT_EQ(triangleHash(triangulateOn(threads, set.pts)), h) << set.name << " on " << threads;
    }
}
