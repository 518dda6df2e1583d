#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

// Plane transforms fitted to control-point pairs (where a feature lies now, where it must lie):
// Helmert similarity, rigid motion, six-parameter affine and second-order polynomial, with the
// residual of every pair, their RMS and largest value, and the standard deviation of unit weight
// sqrt(sum r^2 / (n - u / 2)) for u parameters over both axes (Helmert 4, rigid 3, affine 6,
// polynomial 12): each pair brings two observations, and a residual r is the length of its two
// components, so that sum r^2 / (n - u / 2) = 2 sum r^2 / (2n - u); 0 when n - u / 2 <= 0.
namespace kz {

enum GeorefMethod : int32_t { kGeorefHelmert = 0, kGeorefRigid = 1, kGeorefAffine = 2, kGeorefPolynomial = 3 };

std::string georefMethodName(int32_t method);
int32_t georefMinPairs(int32_t method);

struct GeorefFit {
    int32_t method = kGeorefHelmert;
    double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0; // X = a x + b y + c, Y = d x + e y + f
    double polyX[6] = {0, 0, 0, 0, 0, 0};             // terms 1, u, v, u^2, u v, v^2
    double polyY[6] = {0, 0, 0, 0, 0, 0};
    Vec2 centre;
    double spread = 1;
    double rotation = 0; // radians, counter-clockwise
    double scale = 1;
    double rms = 0, maxResidual = 0, stdDev = 0;
    std::vector<double> residuals;

    Vec2 apply(Vec2 p) const;
};

// Fits the first min(sources, destinations) pairs; false with the message and a reset fit.
bool fitControlPoints(int32_t method, const std::vector<Vec2>& sources, const std::vector<Vec2>& destinations,
                      GeorefFit& fit, std::string& error);

// rows x ~ rhs in the least-squares sense through the normal equations, Gauss-Jordan with
// partial pivoting; false when a pivot falls below 1e-12 (the rows do not fix every parameter).
bool solveLeastSquares(const std::vector<std::vector<double>>& rows, const std::vector<double>& rhs,
                       std::vector<double>& solution);

} // namespace kz
