#include "core/coords/transverse_mercator.h"

#include <cmath>
#include <numbers>

namespace kz {

namespace {
constexpr double kDeg = std::numbers::pi / 180;
}

KrugerSeries krugerCoefficients(double a, double f) {
    const double n = f / (2 - f), n2 = n * n, n3 = n2 * n, n4 = n3 * n;
    KrugerSeries s;
    s.A = a / (1 + n) * (1 + n2 / 4 + n4 / 64);
    s.alpha[0] = n / 2 - 2 * n2 / 3 + 5 * n3 / 16 + 41 * n4 / 180;
    s.alpha[1] = 13 * n2 / 48 - 3 * n3 / 5 + 557 * n4 / 1440;
    s.alpha[2] = 61 * n3 / 240 - 103 * n4 / 140;
    s.alpha[3] = 49561 * n4 / 161280;
    s.beta[0] = n / 2 - 2 * n2 / 3 + 37 * n3 / 96 - n4 / 360;
    s.beta[1] = n2 / 48 + n3 / 15 - 437 * n4 / 1440;
    s.beta[2] = 17 * n3 / 480 - 37 * n4 / 840;
    s.beta[3] = 4397 * n4 / 161280;
    s.e = std::sqrt(f * (2 - f));
    return s;
}

void tmForward(const Ellipsoid& el, double cm, double k0, double fe, double fn, double lat, double lon, double& e,
               double& n) {
    const KrugerSeries s = krugerCoefficients(el.a, el.f);
    const double dl = (lon - cm) * kDeg, phi = lat * kDeg;
    const double sp = std::sin(phi);
    // Tangent of the conformal latitude.
    const double t = std::sinh(std::atanh(sp) - s.e * std::atanh(s.e * sp));
    const double xi0 = std::atan2(t, std::cos(dl));
    const double eta0 = std::atanh(std::sin(dl) / std::sqrt(1 + t * t));
    double xi = xi0, eta = eta0;
    for (int j = 1; j <= 4; ++j) {
        xi += s.alpha[j - 1] * std::sin(2 * j * xi0) * std::cosh(2 * j * eta0);
        eta += s.alpha[j - 1] * std::cos(2 * j * xi0) * std::sinh(2 * j * eta0);
    }
    e = fe + k0 * s.A * eta;
    n = fn + k0 * s.A * xi;
}

void tmInverse(const Ellipsoid& el, double cm, double k0, double fe, double fn, double e, double n, double& lat,
               double& lon) {
    const KrugerSeries s = krugerCoefficients(el.a, el.f);
    const double xi = (n - fn) / (k0 * s.A), eta = (e - fe) / (k0 * s.A);
    double xi1 = xi, eta1 = eta;
    for (int j = 1; j <= 4; ++j) {
        xi1 -= s.beta[j - 1] * std::sin(2 * j * xi) * std::cosh(2 * j * eta);
        eta1 -= s.beta[j - 1] * std::cos(2 * j * xi) * std::sinh(2 * j * eta);
    }
    const double chi = std::asin(std::sin(xi1) / std::cosh(eta1));
    const double dl = std::atan2(std::sinh(eta1), std::cos(xi1));
    // Geodetic from conformal latitude by fixed-point iteration.
    const double w = std::tan(chi / 2 + std::numbers::pi / 4);
    double phi = chi, next = chi;
    for (int i = 0; i < 20; ++i) {
        const double es = s.e * std::sin(phi);
        next = 2 * std::atan(w * std::pow((1 + es) / (1 - es), s.e / 2)) - std::numbers::pi / 2;
        if (std::fabs(next - phi) < 1e-14) break;
        phi = next;
    }
    lat = next / kDeg;
    lon = cm + dl / kDeg;
}

void utmForwardOnDatum(int32_t datum, int32_t zone, bool south, double lat, double lon, double& e, double& n) {
    tmForward(ellipsoidOf(datum), 6.0 * zone - 183, 0.9996, 500000, south ? 10000000 : 0, lat, lon, e, n);
}

void utmInverseOnDatum(int32_t datum, int32_t zone, bool south, double e, double n, double& lat, double& lon) {
    tmInverse(ellipsoidOf(datum), 6.0 * zone - 183, 0.9996, 500000, south ? 10000000 : 0, e, n, lat, lon);
}

void convertUtm(int32_t fromDatum, int32_t fromZone, bool fromSouth, int32_t toDatum, int32_t toZone, bool toSouth,
                double& e, double& n, double h) {
    double lat = 0, lon = 0;
    utmInverseOnDatum(fromDatum, fromZone, fromSouth, e, n, lat, lon);
    if (fromDatum != toDatum) changeDatum(fromDatum, toDatum, lat, lon, h);
    utmForwardOnDatum(toDatum, toZone, toSouth, lat, lon, e, n);
}

} // namespace kz
