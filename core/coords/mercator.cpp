/*
 * Projects degrees to normal Mercator metres in closed form and inverts the northing by
 * fixed-point iteration, the easting being linear in longitude. Both directions scale the
 * semi-major axis by the same factor, so a pair of calls needs equal parameters to return the
 * starting position.
 */
#include "core/coords/mercator.h"

#include <cmath>
#include <numbers>

namespace kz {

namespace {

constexpr double kDeg = std::numbers::pi / 180;

// k = cos phi1 / sqrt(1 - e2 sin^2 phi1)
double trueScale(double e2, double phi1) {
    const double s = std::sin(phi1);
    return std::cos(phi1) / std::sqrt(1 - e2 * s * s);
}

} // namespace

void mercatorForward(const Ellipsoid& el, double cm, double latTrue, double fe, double fn, double lat, double lon,
                     double& e, double& n) {
    const double e2 = el.e2(), ecc = std::sqrt(e2), phi = lat * kDeg;
    const double k = trueScale(e2, latTrue * kDeg), es = ecc * std::sin(phi);
    e = fe + el.a * k * (lon - cm) * kDeg;
    n = fn + el.a * k * std::log(std::tan(std::numbers::pi / 4 + phi / 2) * std::pow((1 - es) / (1 + es), ecc / 2));
}

void mercatorInverse(const Ellipsoid& el, double cm, double latTrue, double fe, double fn, double e, double n,
                     double& lat, double& lon) {
    const double e2 = el.e2(), ecc = std::sqrt(e2);
    const double k = trueScale(e2, latTrue * kDeg);
    // t falls as the northing grows; at n = fn it is 1, which gives latitude 0.
    const double t = std::exp(-(n - fn) / (el.a * k));
    // The spherical latitude starts the iteration, and each pass renews the ellipsoidal correction
    // from the last estimate.
    double phi = std::numbers::pi / 2 - 2 * std::atan(t), next = phi;
    for (int i = 0; i < 30; ++i) {
        const double es = ecc * std::sin(phi);
        next = std::numbers::pi / 2 - 2 * std::atan(t * std::pow((1 - es) / (1 + es), ecc / 2));
        if (std::fabs(next - phi) < 1e-14) break;
        phi = next;
    }
    lat = next / kDeg;
    lon = cm + (e - fe) / (el.a * k) / kDeg;
}

} // namespace kz
