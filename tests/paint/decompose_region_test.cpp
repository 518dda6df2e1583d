#include "core/paint/decompose_region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <limits>

using kz::RegionPiece;
using kz::Vec2;
using Rings = std::vector<std::vector<Vec2>>;

namespace {

// Even-odd membership by ray casting, independent of the decomposition.
bool insideEvenOdd(const Rings& rings, Vec2 p) {
    bool in = false;
    for (const auto& r : rings) {
        if (r.size() < 3) continue;
        for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
            if ((r[i].y > p.y) != (r[j].y > p.y) &&
                p.x < r[j].x + (p.y - r[j].y) * (r[i].x - r[j].x) / (r[i].y - r[j].y))
                in = !in;
        }
    }
    return in;
}

bool insidePiece(const RegionPiece& q, Vec2 p) {
    const double ya = q[0].y, yb = q[2].y;
    if (p.y < ya || p.y > yb) return false;
    const double t = (p.y - ya) / (yb - ya);
    const double xl = q[0].x + t * (q[3].x - q[0].x), xr = q[1].x + t * (q[2].x - q[1].x);
    return p.x >= xl && p.x <= xr;
}

// Every sample point lies in exactly one piece when the region holds it, in none otherwise.
void expectCovers(const Rings& rings, double x0, double y0, double x1, double y1) {
    const std::vector<RegionPiece> pieces = kz::decomposeRegion(rings);
    int mismatches = 0;
    for (int i = 0; i < 97; ++i)
        for (int j = 0; j < 89; ++j) {
            // Irrational-ish offsets keep samples off the edges.
            const Vec2 p{x0 + (x1 - x0) * (i + 0.37) / 97, y0 + (y1 - y0) * (j + 0.61) / 89};
            int hits = 0;
            for (const RegionPiece& q : pieces) hits += insidePiece(q, p);
            if (hits != (insideEvenOdd(rings, p) ? 1 : 0)) ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
}

} // namespace

TEST(DecomposeRegion, CoversByEvenOdd) {
    const Rings squareWithHole = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}};
    expectCovers(squareWithHole, -1, -1, 11, 11);

    // Two overlapping squares: the overlap is a hole.
    const Rings overlapping = {{{0, 0}, {6, 0}, {6, 6}, {0, 6}}, {{3, 2}, {9, 2}, {9, 9}, {3, 9}}};
    expectCovers(overlapping, -1, -1, 10, 10);

    // A pentagram drawn as one self-crossing ring: its centre is empty under even-odd.
    std::vector<Vec2> star;
    for (int k = 0; k < 5; ++k) {
        const double a = -std::numbers::pi / 2 + k * 4 * std::numbers::pi / 5;
        star.push_back({50 + 40 * std::cos(a), 50 + 40 * std::sin(a)});
    }
    expectCovers({star}, 0, 0, 100, 100);
    const auto pieces = kz::decomposeRegion({star});
    for (const RegionPiece& q : pieces) EXPECT_FALSE(insidePiece(q, {50, 52}));

    // Slanted island touching nothing, with a rotated outer boundary.
    const Rings slanted = {{{5, 0}, {10, 5}, {5, 10}, {0, 5}}, {{5, 3}, {6, 5}, {5, 7}, {4, 5}}};
    expectCovers(slanted, 0, 0, 10, 10);
}

TEST(DecomposeRegion, DegenerateInput) {
    EXPECT_TRUE(kz::decomposeRegion({}).empty());
    EXPECT_TRUE(kz::decomposeRegion({{{0, 0}, {5, 5}}}).empty());         // two points
    EXPECT_TRUE(kz::decomposeRegion({{{0, 0}, {5, 0}, {9, 0}}}).empty()); // flat
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A point that is not a number is dropped; the remaining triangle is still filled.
    const Rings withNan = {{{0, 0}, {nan, 3}, {10, 0}, {5, 8}}};
    const auto pieces = kz::decomposeRegion(withNan);
    ASSERT_FALSE(pieces.empty());
    for (const RegionPiece& q : pieces)
        for (Vec2 v : q) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    expectCovers({{{0, 0}, {10, 0}, {5, 8}}}, 0, 0, 10, 8);
}
