/*
 * Checks fitControlPoints, which finds the transformation that carries source points onto
 * destination points. The cases go from pairs worked out by hand, through input a method must
 * refuse, to eight inexact pairs compared with a stored table of numpy's results. A call either
 * fills the GeorefFit or returns false with the reason in the error text. Tests pass the same fit
 * to several calls, so each successful call must replace what the one before left there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/lots/georef_fit.h"
#include "support/peer_table.h"

namespace kztest {
namespace {

using kz::Vec2;

TEST(GeorefFit, OnePairIsATranslation) {
    for (int32_t method : {kz::kGeorefHelmert, kz::kGeorefRigid}) {
        kz::GeorefFit fit;
        std::string error;
        ASSERT_TRUE(kz::fitControlPoints(method, {{10, 20}}, {{110, 220}}, fit, error));
        // c and f are the shifts in x and y: 110 - 10 and 220 - 20.
        EXPECT_EQ(fit.c, 100);
        EXPECT_EQ(fit.f, 200);
        EXPECT_EQ(fit.rotation, 0);
        EXPECT_EQ(fit.scale, 1);
        EXPECT_EQ(fit.residuals, std::vector<double>{0});
        // One pair leaves nothing to estimate a deviation from: the divisor n - parameters/2 would
        // be 1 - 3/2 for the rigid method, so 0 is expected instead of a NaN.
        EXPECT_EQ(fit.stdDev, 0);
    }
}

TEST(GeorefFit, TwoExactPairsHelmertAndRigidWithDoubledDistances) {
    const std::vector<Vec2> src{{0, 0}, {10, 0}}, dst{{100, 100}, {100, 120}};
    kz::GeorefFit fit;
    std::string error;
    ASSERT_TRUE(kz::fitControlPoints(kz::kGeorefHelmert, src, dst, fit, error));
    EXPECT_NEAR(fit.scale, 2, 1e-12);
    EXPECT_NEAR(fit.rotation, std::numbers::pi / 2, 1e-12);
    for (double r : fit.residuals) EXPECT_NEAR(r, 0, 1e-9);
    // A rigid fit cannot stretch 10 into 20, so the missing 10 is shared, 5 at each end. The
    // squares add up to 50, and over 0.5 that makes a deviation of 10.
    ASSERT_TRUE(kz::fitControlPoints(kz::kGeorefRigid, src, dst, fit, error));
    EXPECT_EQ(fit.scale, 1);
    EXPECT_NEAR(fit.residuals[0], 5, 1e-9);
    EXPECT_NEAR(fit.residuals[1], 5, 1e-9);
    // Two pairs, three parameters: sqrt(sum r^2 / (2 - 3/2)).
    EXPECT_NEAR(fit.stdDev, std::sqrt(50 / 0.5), 1e-9);
    // Origins all in one point: a translation onto the destinations' centroid.
    ASSERT_TRUE(kz::fitControlPoints(kz::kGeorefHelmert, {{5, 5}, {5, 5}}, {{0, 0}, {10, 0}}, fit, error));
    // Origins without spread determine neither rotation nor scale, so the scale stays 1. The
    // centroid of the destinations is (5, 0).
    EXPECT_EQ(fit.scale, 1);
    EXPECT_NEAR(fit.apply({5, 5}).x, 5, 1e-12);
}

TEST(GeorefFit, AffineAndPolynomialLimits) {
    kz::GeorefFit fit;
    std::string error;
    EXPECT_FALSE(kz::fitControlPoints(kz::kGeorefAffine, {{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {1, 1}, {2, 2}}, fit, error));
    EXPECT_EQ(error, "pontos de controle alinhados (o afim precisa de 3 pontos que formem um triangulo)");
    // Two points are always in line, yet the message is about their number, so the count has to be
    // tested before the alignment.
    EXPECT_FALSE(kz::fitControlPoints(kz::kGeorefAffine, {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}, fit, error));
    EXPECT_EQ(error, "o metodo Afim (6 parametros) precisa de pelo menos 3 pares");
    ASSERT_TRUE(kz::fitControlPoints(kz::kGeorefAffine, {{0, 0}, {10, 0}, {0, 10}}, {{5, 5}, {25, 5}, {5, 15}}, fit,
                                     error));
    for (double r : fit.residuals) EXPECT_NEAR(r, 0, 1e-9);
    // Three pairs fix six parameters exactly and the divisor 3 - 6/2 is zero, so the deviation
    // must be set to 0, not divided out.
    EXPECT_EQ(fit.stdDev, 0);
    const std::vector<Vec2> five{{0, 0}, {10, 0}, {0, 10}, {10, 10}, {5, 3}};
    EXPECT_FALSE(kz::fitControlPoints(kz::kGeorefPolynomial, five, five, fit, error));
    EXPECT_EQ(error, "o metodo Polinomial de 2a ordem precisa de pelo menos 6 pares");
    std::vector<Vec2> six = five, moved;
    six.push_back({2, 8});
    // The moved points come from a polynomial of second order, so the fit can reproduce them: (10,
    // 10) goes to (11, 12). Six pairs give twelve equations for twelve coefficients.
    for (Vec2 p : six) moved.push_back({p.x + 0.01 * p.x * p.x, p.y + 0.02 * p.x * p.y});
    ASSERT_TRUE(kz::fitControlPoints(kz::kGeorefPolynomial, six, moved, fit, error)) << error;
    for (double r : fit.residuals) EXPECT_NEAR(r, 0, 1e-9);
    EXPECT_EQ(fit.stdDev, 0);
    // Only the first min(n, m) pairs count.
    ASSERT_TRUE(kz::fitControlPoints(kz::kGeorefHelmert, {{0, 0}, {1, 0}, {7, 7}}, {{0, 0}, {1, 0}}, fit, error));
    // The third origin, (7, 7), has no destination and gets no residual.
    EXPECT_EQ(fit.residuals.size(), 2u);
}

TEST(GeorefFit, LeastSquaresAgreeWithNumpy) {
    const std::vector<Vec2> src{{100, 200}, {350, 180}, {420, 460}, {130, 520},
                                {260, 330}, {300, 610}, {60, 380},  {480, 250}};
    const std::vector<Vec2> dst{{500123.41, 7400210.12}, {500371.95, 7400178.33}, {500448.62, 7400455.01},
                                {500161.02, 7400522.87}, {500286.44, 7400329.95}, {500331.20, 7400609.61},
                                {500089.37, 7400384.48}, {500502.88, 7400245.70}};
    const PeerTable table = readPeerTable(dataPath("georef/fits_numpy.txt"));
    ASSERT_TRUE(table.found);
    ASSERT_EQ(table.lines.size(), 2u);
    for (const std::string& line : table.lines) {
        std::istringstream in(line);
        std::string method;
        in >> method;
        std::vector<double> v;
        // The method name is taken out first because this loop stops at the first word that is not
        // a number.
        for (double x = 0; in >> x;) v.push_back(x);
        kz::GeorefFit fit;
        std::string error;
        if (method == "affine") {
            // Six coefficients in the order a to f, then the rms.
            ASSERT_EQ(v.size(), 7u);
            ASSERT_TRUE(kz::fitControlPoints(kz::kGeorefAffine, src, dst, fit, error));
            const double mine[6] = {fit.a, fit.b, fit.c, fit.d, fit.e, fit.f};
            // The tolerance is relative above 1 and absolute below it: a coefficient near 500000
            // may differ by 0.0005, a small one by 1e-9.
            for (int k = 0; k < 6; ++k) EXPECT_NEAR(mine[k], v[size_t(k)], 1e-9 * std::max(1.0, std::fabs(v[size_t(k)])));
            EXPECT_NEAR(fit.rms, v[6], 1e-9);
        } else {
            // Six coefficients for x, six for y, then the rms at index 12.
            ASSERT_EQ(v.size(), 13u);
            ASSERT_TRUE(kz::fitControlPoints(kz::kGeorefPolynomial, src, dst, fit, error));
            for (int k = 0; k < 6; ++k) {
                EXPECT_NEAR(fit.polyX[k], v[size_t(k)], 1e-9 * std::max(1.0, std::fabs(v[size_t(k)])));
                EXPECT_NEAR(fit.polyY[k], v[size_t(k) + 6], 1e-9 * std::max(1.0, std::fabs(v[size_t(k) + 6])));
            }
            EXPECT_NEAR(fit.rms, v[12], 1e-9);
        }
    }
}

} // namespace
} // namespace kztest
