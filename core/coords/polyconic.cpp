/*
 * Maps degrees to the polyconic plane directly and recovers latitude by Newton's method, then
 * longitude from it. Both directions measure northing along the meridian with the same arc series,
 * whose derivative the inverse builds from the same coefficients, so a change to the series must
 * reach that derivative too. The equator has its own branch in each direction because the general
 * formulas divide by zero there.
 */
#include "core/coords/polyconic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kz {

namespace {

constexpr double kDeg = std::numbers::pi / 180;

struct ArcTerms {
    double c0, c2, c4, c6;
};

ArcTerms arcTerms(double e2) {
    const double e4 = e2 * e2, e6 = e4 * e2;
    return {1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256, 3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024,
            15 * e4 / 256 + 45 * e6 / 1024, 35 * e6 / 3072};
}

} // namespace

double meridianArcSeries(double e2, double phi) {
    const ArcTerms t = arcTerms(e2);
    return t.c0 * phi - t.c2 * std::sin(2 * phi) + t.c4 * std::sin(4 * phi) - t.c6 * std::sin(6 * phi);
}

void polyconicForward(const Ellipsoid& el, double originLat, double cm, double fe, double fn, double lat, double lon,
                      double& e, double& n) {
    const double e2 = el.e2(), phi = lat * kDeg, dl = (lon - cm) * kDeg;
    const double m0 = el.a * meridianArcSeries(e2, originLat * kDeg);
    if (std::fabs(phi) < 1e-12) {
        e = fe + el.a * dl;
        n = fn - m0;
        return;
    }
    const double s = std::sin(phi);
    const double ns = el.a / std::sqrt(1 - e2 * s * s);
    // r is the radius of the parallel's arc, N cot phi; on the central meridian L is 0, so e = fe
    // and n is the arc difference alone.
    const double L = dl * s, r = ns * std::cos(phi) / s;
    e = fe + r * std::sin(L);
    n = fn + el.a * meridianArcSeries(e2, phi) - m0 + r * (1 - std::cos(L));
}

// Newton iteration of Snyder's equation 18-25.
void polyconicInverse(const Ellipsoid& el, double originLat, double cm, double fe, double fn, double e, double n,
                      double& lat, double& lon) {
    const double e2 = el.e2(), a = el.a;
    // Adding the origin's arc back makes y count from the equator, undoing the subtraction in
    // forward.
    const double x = e - fe, y = n - fn + a * meridianArcSeries(e2, originLat * kDeg);
    if (std::fabs(y) < 1e-9) {
        lat = 0;
        lon = cm + x / a / kDeg;
        return;
    }
    const ArcTerms t = arcTerms(e2);
    const double A = y / a, B = x * x / (a * a) + A * A;
    double phi = A;
    for (int i = 0; i < 30; ++i) {
        const double s = std::sin(phi);
        const double C = std::sqrt(1 - e2 * s * s) * std::tan(phi);
        const double ma = meridianArcSeries(e2, phi);
        // Derivative of meridianArcSeries by phi, term for term.
        const double mp =
            t.c0 - 2 * t.c2 * std::cos(2 * phi) + 4 * t.c4 * std::cos(4 * phi) - 6 * t.c6 * std::cos(6 * phi);
        const double s2 = std::sin(2 * phi);
        const double d = (A * (C * ma + 1) - ma - 0.5 * (ma * ma + B) * C) /
            (e2 * s2 * (ma * ma + B - 2 * A * ma) / (4 * C) + (A - ma) * (C * mp - 2 / s2) - mp);
        phi -= d;
        if (std::fabs(d) < 1e-13) break;
    }
    const double s = std::sin(phi);
    const double C = std::sqrt(1 - e2 * s * s) * std::tan(phi);
    lat = phi / kDeg;
    // Clamping keeps an argument just past 1 from turning asin into NaN.
    lon = cm + std::asin(std::clamp(C * x / a, -1.0, 1.0)) / s / kDeg;
}

} // namespace kz
