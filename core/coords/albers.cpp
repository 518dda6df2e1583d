/*
 * Converts between latitude and longitude in degrees and Albers equal-area conic coordinates on an
 * ellipsoid. Both directions first derive the same cone constants. The forward one is closed form,
 * while the inverse iterates for latitude.
 */
#include "core/coords/albers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kz {

namespace {

constexpr double kDeg = std::numbers::pi / 180;

// m = cos phi / sqrt(1 - e2 sin^2 phi)
double albersM(double e2, double phi) {
    const double s = std::sin(phi);
    return std::cos(phi) / std::sqrt(1 - e2 * s * s);
}

// 1/(2e) ln((1 - e s) / (1 + e s)) = -atanh(e s) / e, whose limit on a sphere (e = 0) is -s.
double halfLogRatio(double e, double s) { return e > 0 ? -std::atanh(e * s) / e : -s; }

// q = (1 - e2) [sin phi / (1 - e2 sin^2 phi) - 1/(2e) ln((1 - e sin phi) / (1 + e sin phi))];
// 2 sin phi on a sphere.
double albersQ(double e, double phi) {
    const double e2 = e * e, s = std::sin(phi);
    return (1 - e2) * (s / (1 - e2 * s * s) - halfLogRatio(e, s));
}

} // namespace

// On a sphere with both parallels at 30 and the origin at 0, n is 0.5, m1 squared 0.75 and q1 1,
// so c is 1.25 and rho0 about 2.236 a.
AlbersConstants albersConstants(double a, double f, double originLat, double parallel1, double parallel2) {
    AlbersConstants k;
    k.e = std::sqrt(f * (2 - f));
    const double e2 = k.e * k.e;
    const double p0 = originLat * kDeg, p1 = parallel1 * kDeg, p2 = parallel2 * kDeg;
    const double m1 = albersM(e2, p1), m2 = albersM(e2, p2);
    const double q0 = albersQ(k.e, p0), q1 = albersQ(k.e, p1), q2 = albersQ(k.e, p2);
    // Equal parallels would make the quotient 0/0; its limit, the sine of the parallel, is used
    // instead.
    k.n = std::fabs(parallel1 - parallel2) > 1e-9 ? (m1 * m1 - m2 * m2) / (q2 - q1) : std::sin(p1);
    k.c = m1 * m1 + k.n * q1;
    const double r = k.c - k.n * q0;
    k.rho0 = r > 0 ? a * std::sqrt(r) / k.n : 0;
    return k;
}

void albersForward(const Ellipsoid& el, double originLat, double cm, double parallel1, double parallel2, double fe,
                   double fn, double lat, double lon, double& e, double& n) {
    const AlbersConstants k = albersConstants(el.a, el.f, originLat, parallel1, parallel2);
    const double q = albersQ(k.e, lat * kDeg);
    // The max keeps a slightly negative rounding result from turning into NaN under the root.
    const double rho = el.a * std::sqrt(std::max(k.c - k.n * q, 0.0)) / k.n;
    const double theta = k.n * (lon - cm) * kDeg;
    e = fe + rho * std::sin(theta);
    n = fn + k.rho0 - rho * std::cos(theta);
}

void albersInverse(const Ellipsoid& el, double originLat, double cm, double parallel1, double parallel2, double fe,
                   double fn, double e, double n, double& lat, double& lon) {
    const AlbersConstants k = albersConstants(el.a, el.f, originLat, parallel1, parallel2);
    const double a = el.a, e2 = k.e * k.e;
    const double x = e - fe, y = k.rho0 - (n - fn);
    // With a negative n, rho0 is negative too. Flipping both arguments of atan2 keeps theta near
    // zero at the central meridian instead of half a turn away.
    const double sign = k.n < 0 ? -1 : 1;
    const double theta = std::atan2(sign * x, sign * y);
    const double rho = std::hypot(x, y);
    const double q = (k.c - rho * rho * k.n * k.n / (a * a)) / k.n;
    // The spherical relation q = 2 sin phi gives the first guess, clamped to the domain of asin.
    double phi = std::asin(std::clamp(q / 2, -1.0, 1.0));
    for (int i = 0; i < 30; ++i) {
        const double s = std::sin(phi), w = 1 - e2 * s * s;
        const double d = w * w / (2 * std::cos(phi)) * (q / (1 - e2) - s / w + halfLogRatio(k.e, s));
        phi += d;
        // Corrections are in radians; on a sphere the first guess is already the answer, so the
        // loop stops early.
        if (std::fabs(d) < 1e-13) break;
    }
    lat = phi / kDeg;
    lon = cm + theta / k.n / kDeg;
}

} // namespace kz
