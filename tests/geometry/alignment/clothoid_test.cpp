#include <gtest/gtest.h>

#include <cmath>

#include "core/geometry/alignment/alignment_spiral.h"

namespace {

// Clothoid by the power series of the Fresnel integrals, with theta = s²/(2A²):
// x = s Σ (-1)^k theta^2k / ((2k)! (4k+1)), y = s Σ (-1)^k theta^(2k+1) / ((2k+1)! (4k+3)).
void fresnelSeries(double s, double a2, double& x, double& y) {
    const double theta = s * s / (2 * a2);
    double term = 1; // theta^n / n!
    x = y = 0;
    for (int n = 0; n < 60; ++n) {
        if (n > 0) term *= theta / n;
        const double sign = (n / 2) % 2 ? -1.0 : 1.0;
        if (n % 2 == 0) x += sign * term / (2 * n + 1);
        else y += sign * term / (2 * n + 1);
    }
    x *= s;
    y *= s;
}

// The composite Simpson rule written the plain way, every node from the library cos/sin.
void plainSimpson(double s, double a2, int n, double& x, double& y) {
    const double h = s / n;
    x = y = 0;
    for (int j = 0; j <= n; ++j) {
        const double w = (j == 0 || j == n) ? 1 : (j % 2 ? 4 : 2);
        const double th = (j * h) * (j * h) / (2 * a2);
        x += w * std::cos(th);
        y += w * std::sin(th);
    }
    x *= h / 3;
    y *= h / 3;
}

// Simpson error bound s h^4 max|f''''| / 180 for f = exp(i t²/2A²), with a = 1/A²:
// |f''''| <= (a t)^4 + 6 (a t)² a + 3 a².
double simpsonBound(double s, double a2, int n) {
    const double h = s / n, a = 1 / a2, at = a * s;
    return s * std::pow(h, 4) * (at * at * at * at + 6 * at * at * a + 3 * a * a) / 180;
}

struct SpiralCase {
    double s, a2;
    int intervals; // 2·trunc(s/2) clamped to 8..400
};

TEST(Clothoid, MatchesFresnelIntegralsWithinTheSimpsonErrorBound) {
    const SpiralCase cases[] = {
        {60, 500 * 60, 60},                                            // road spiral: L = 60, R = 500
        {80, 300 * 80, 80},     {40, 150 * 40, 40}, {1.5, 2 * 1.5, 8}, // short and sharp: N raised to 8
        {15.9, 20 * 15.9, 8},   {17, 20 * 17, 16},  {23.7, 30 * 23.7, 22},
        {900, 2000 * 900, 400}, // long: N lowered to 400
        {120, 40 * 120, 120},   // turns 1.5 rad
    };
    for (const SpiralCase& c : cases) {
        double x = 0, y = 0, fx = 0, fy = 0;
        kz::clothoidPoint(c.s, c.a2, x, y);
        fresnelSeries(c.s, c.a2, fx, fy);
        const double tol = simpsonBound(c.s, c.a2, c.intervals) + 1e-12 * c.s;
        EXPECT_NEAR(x, fx, tol) << "s=" << c.s << " A2=" << c.a2;
        EXPECT_NEAR(y, fy, tol) << "s=" << c.s << " A2=" << c.a2;
    }
}

TEST(Clothoid, IsTheSimpsonSumWithTheClampedIntervalCount) {
    const SpiralCase cases[] = {
        {3, 4, 8}, {9.99, 12, 8}, {16, 20, 16}, {31, 25, 30}, {57.3, 90, 56}, {799, 900, 400}, {5000, 9e5, 400},
    };
    for (const SpiralCase& c : cases) {
        double x = 0, y = 0, px = 0, py = 0, qx = 0, qy = 0;
        kz::clothoidPoint(c.s, c.a2, x, y);
        plainSimpson(c.s, c.a2, c.intervals, px, py);
        EXPECT_NEAR(x, px, 1e-12 * c.s) << "s=" << c.s;
        EXPECT_NEAR(y, py, 1e-12 * c.s) << "s=" << c.s;
        // The interval count is visible: two more intervals give a different sum.
        plainSimpson(c.s, c.a2, c.intervals + 2, qx, qy);
        if (c.intervals < 100) {
            EXPECT_GT(std::hypot(px - qx, py - qy), 1e3 * std::hypot(x - px, y - py) + 1e-13) << "s=" << c.s;
        }
    }
}

TEST(Clothoid, DegenerateInputsGiveTheStraightLine) {
    double x = 1, y = 1;
    kz::clothoidPoint(0, 100, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    kz::clothoidPoint(-3, 100, x, y);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 0);
    kz::clothoidPoint(12, 0, x, y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 0);
    kz::clothoidPoint(12, std::nan(""), x, y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 0);
}

} // namespace
