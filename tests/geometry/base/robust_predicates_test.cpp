/*
 * Compares the orientation and in-circle sign predicates with the same determinants worked out in
 * 128-bit integers. Hand-picked cases fix the sign convention first; two larger tests then build
 * inputs so close to degenerate that doubles round the sign away. Both of those also count how
 * often plain double arithmetic is wrong and fail if it never is, since such inputs would prove
 * little.
 */
#include "core/geometry/base/robust_predicates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

using namespace kz;

namespace {

__extension__ typedef __int128 Wide;

// Coordinates are integers times 2^-20, so the determinants below are exact in integers.
constexpr double kUnit = 1.0 / 1048576.0;

// Inputs here stay below 2^29 in size, so the conversion is exact, and multiplying by a power of
// two only changes the exponent.
Vec2 at(int64_t x, int64_t y) { return {static_cast<double>(x) * kUnit, static_cast<double>(y) * kUnit}; }

int sign(Wide v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

int orientReference(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy) {
    // Widening has to come before the product: differences reach almost 2^58, so a product can
    // need some 115 bits.
    return sign(Wide(bx - ax) * (cy - ay) - Wide(by - ay) * (cx - ax));
}

int inCircleReference(const int64_t (&p)[4][2]) {
    Wide dx[3], dy[3], lift[3];
    for (int k = 0; k < 3; ++k) {
        // Measuring from the fourth point cancels the circle's centre, which keeps the products
        // within 128 bits.
        dx[k] = p[k][0] - p[3][0];
        dy[k] = p[k][1] - p[3][1];
        lift[k] = dx[k] * dx[k] + dy[k] * dy[k];
    }
    return sign(lift[0] * (dx[1] * dy[2] - dx[2] * dy[1]) + lift[1] * (dx[2] * dy[0] - dx[0] * dy[2]) +
                lift[2] * (dx[0] * dy[1] - dx[1] * dy[0]));
}

} // namespace

TEST(RobustPredicates, SignsOfSmallCases) {
    struct Case {
        Vec2 a, b, c;
        int orient;
        const char* what;
    } cases[] = {
        {{0, 0}, {1, 0}, {0, 1}, 1, "counter-clockwise"},
        {{0, 0}, {0, 1}, {1, 0}, -1, "clockwise"},
        {{0, 0}, {1, 1}, {3, 3}, 0, "on a line"},
        {{2, 2}, {2, 2}, {5, 1}, 0, "two equal points"},
        {{0.1, 0.1}, {0.2, 0.2}, {0.3, 0.3}, 0, "unevenly spaced on y = x"},
        {{0.5, 0.5}, {12, 12}, {24, 24}, 0, "far apart on y = x"},
        {{0.5 + 0x1p-53, 0.5}, {12, 12}, {24, 24}, -1, "one ulp right of y = x"},
        {{0.5, 0.5 + 0x1p-53}, {12, 12}, {24, 24}, 1, "one ulp left of y = x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orientSign(c.a, c.b, c.c), c.orient) << c.what;
        // Rotating the three points keeps the turning direction, while swapping two reverses it.
        EXPECT_EQ(orientSign(c.b, c.c, c.a), c.orient) << c.what << " (rotated)";
        EXPECT_EQ(orientSign(c.b, c.a, c.c), -c.orient) << c.what << " (swapped)";
        EXPECT_EQ(orientSignExact(c.a, c.b, c.c), c.orient) << c.what << " (exact stage)";
    }
    // The circle of radius 5: inside, on and outside, both turning directions.
    const Vec2 a{5, 0}, b{0, 5}, c{-5, 0};
    EXPECT_EQ(inCircleSign(a, b, c, {0, 0}), 1);
    EXPECT_EQ(inCircleSign(a, b, c, {0, -5}), 0);
    EXPECT_EQ(inCircleSign(a, b, c, {3, -4}), 0);
    // 4 * 4 + 4 * 4 = 32 is more than 25, so this point lies outside.
    EXPECT_EQ(inCircleSign(a, b, c, {4, 4}), -1);
    EXPECT_EQ(inCircleSign(a, c, b, {0, 0}), -1);
    EXPECT_EQ(inCircleSignExact(a, b, c, {3, -4}), 0);
}

TEST(RobustPredicates, NearlyCollinearTriplesAgreeWithIntegers) {
    // The classic grid of points a few ulps around (0.5, 0.5) against the line through
    // (12, 12) and (24, 24). In units of 2^-53 every coordinate is an integer.
    const double ulp = 0x1p-53;
    const int64_t half = int64_t{1} << 52, b = 12 * (int64_t{1} << 53), c = 24 * (int64_t{1} << 53);
    int plainWrong = 0;
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j) {
            const Vec2 pa{0.5 + i * ulp, 0.5 + j * ulp}, pb{12, 12}, pc{24, 24};
            // The determinant reduces to (c - b) * (j - i), so its sign is that of j - i: i = 1, j
            // = 0 gives -1, and the diagonal gives 0.
            const int expected = orientReference(half + i, half + j, b, b, c, c);
            ASSERT_EQ(orientSign(pa, pb, pc), expected) << i << ' ' << j;
            ASSERT_EQ(orientSign(pb, pc, pa), expected) << i << ' ' << j;
            ASSERT_EQ(orientSignExact(pa, pb, pc), expected) << i << ' ' << j;
            // For i = 1, j = 0 the differences round to 11.5 and 23.5 on both axes, because
            // doubles near 11.5 are 2^-49 apart, and the result is 0 instead of -1.
            const double plain = cross(pb - pa, pc - pa);
            if ((plain > 0 ? 1 : plain < 0 ? -1 : 0) != expected) ++plainWrong;
        }
    EXPECT_GT(plainWrong, 0); // the cases are hard enough to fool plain doubles
}

TEST(RobustPredicates, NearlyCocircularQuadruplesAgreeWithIntegers) {
    // The twelve lattice points of x^2 + y^2 = 25, scaled by s (about 2^25, so the squares
    // round in doubles) and moved to a random centre; the fourth point on the circle or one
    // unit off it.
    const int64_t circle[12][2] = {{5, 0},  {4, 3},   {3, 4},   {0, 5},  {-3, 4}, {-4, 3},
                                   {-5, 0}, {-4, -3}, {-3, -4}, {0, -5}, {3, -4}, {4, -3}};
    std::mt19937_64 rng(12);
    std::uniform_int_distribution<int64_t> centre(-(int64_t{1} << 28), int64_t{1} << 28), scale(1 << 23, 1 << 24);
    std::uniform_int_distribution<int> pick(0, 11), nudge(-1, 1);
    int plainWrong = 0, onCircle = 0;
    for (int i = 0; i < 20000; ++i) {
        const int64_t cx = centre(rng), cy = centre(rng), s = 2 * scale(rng) + 1;
        int64_t p[4][2];
        for (auto& q : p) {
            // The same lattice point may be picked twice; two equal points make the determinant 0,
            // in the reference as well.
            const int k = pick(rng);
            q[0] = cx + s * circle[k][0];
            q[1] = cy + s * circle[k][1];
        }
        // Even rounds stay exactly on the circle and must give 0; odd rounds may move the fourth
        // point by one unit per axis, or by nothing.
        if (i % 2) {
            p[3][0] += nudge(rng);
            p[3][1] += nudge(rng);
        }
        const int expected = inCircleReference(p);
        onCircle += expected == 0;
        const Vec2 a = at(p[0][0], p[0][1]), b = at(p[1][0], p[1][1]), c = at(p[2][0], p[2][1]),
                   d = at(p[3][0], p[3][1]);
        ASSERT_EQ(inCircleSign(a, b, c, d), expected) << i;
        ASSERT_EQ(inCircleSign(b, c, a, d), expected) << i;
        ASSERT_EQ(inCircleSign(b, a, c, d), -expected) << i;
        ASSERT_EQ(inCircleSignExact(a, b, c, d), expected) << i;
        // The plain formula of the triangulation before exact signs.
        const double adx = a.x - d.x, ady = a.y - d.y, bdx = b.x - d.x, bdy = b.y - d.y, cdx = c.x - d.x,
                     cdy = c.y - d.y;
        const double plain = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) +
            (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) + (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
        // A tiny nonzero result for points exactly on the circle counts as wrong too.
        if ((plain > 0 ? 1 : plain < 0 ? -1 : 0) != expected) ++plainWrong;
    }
    // The even rounds alone give 10000 zeros, so passing this needs at least one odd round that is
    // degenerate as well.
    EXPECT_GT(onCircle, 10000);
    EXPECT_GT(plainWrong, 0);
}
