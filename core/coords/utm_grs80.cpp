#include "core/coords/utm_grs80.h"

#include <cmath>
#include <numbers>

namespace kz {

namespace {

constexpr double kDeg = std::numbers::pi / 180;
constexpr double kA = 6378137;
constexpr double kE2 = 0.006694380022900787;
constexpr double kEp2 = 0.006739496775478957;
constexpr double kA1mE2 = 6335439.327083875; // a (1 - e^2)
constexpr double kK0 = 0.9996;

double centralMeridianRad(int32_t zone) { return (6.0 * zone - 183) * kDeg; }

double wrapTwoPi(double a) {
    a = std::fmod(a, 2 * std::numbers::pi);
    if (a < 0) a += 2 * std::numbers::pi;
    return a;
}

} // namespace

void geoToUtm(double lat, double lon, int32_t zone, bool south, double& e, double& n) {
    const double phi = lat * kDeg;
    const double s = std::sin(phi), c = std::cos(phi), t = std::tan(phi);
    const double nu = kA / std::sqrt(1 - kE2 * s * s);
    const double T = t * t, C = kEp2 * c * c, A = (lon * kDeg - centralMeridianRad(zone)) * c;
    const double M = kA *
        (0.9983242984445848 * phi - 0.0025146070728448195 * std::sin(2 * phi) +
         2.6390466202308984e-6 * std::sin(4 * phi) - 3.418046136775213e-9 * std::sin(6 * phi));
    const double A2 = A * A, A3 = A2 * A, A4 = A3 * A, A5 = A4 * A, A6 = A5 * A;
    e = 500000 + kK0 * nu * (A + (1 - T + C) * A3 / 6 + (5 - 18 * T + T * T + 72 * C - 0.3908908129777795) * A5 / 120);
    n = kK0 *
        (M +
         nu * t *
             (A2 / 2 + (5 - T + 9 * C + 4 * C * C) * A4 / 24 +
              (61 - 58 * T + T * T + 600 * C - 2.224033935908056) * A6 / 720));
    if (south) n += 10000000;
}

void utmToGeo(double e, double n, int32_t zone, bool south, double& lat, double& lon) {
    const double mu = (south ? n - 10000000 : n) / kK0 / 6367449.145908449;
    const double p1 = mu + 0.0025188265967581876 * std::sin(2 * mu) + 3.700949071964013e-6 * std::sin(4 * mu) +
        7.447813877211132e-9 * std::sin(6 * mu) + 1.7035993573185927e-11 * std::sin(8 * mu);
    const double s = std::sin(p1), c = std::cos(p1), t = std::tan(p1);
    const double w = 1 - kE2 * s * s;
    const double N1 = kA / std::sqrt(w), R1 = kA1mE2 / std::pow(w, 1.5);
    const double T1 = t * t, C1 = kEp2 * c * c, D = (e - 500000) / (kK0 * N1);
    const double D2 = D * D, D3 = D2 * D, D4 = D3 * D, D5 = D4 * D, D6 = D5 * D;
    const double phi = p1 -
        (N1 * t / R1) *
            (D2 / 2 - (5 + 3 * T1 + 10 * C1 - 4 * C1 * C1 - 0.060655470979310615) * D4 / 24 +
             (61 + 90 * T1 + 298 * C1 + 45 * T1 * T1 - 1.6983531874206972 - 3 * C1 * C1) * D6 / 720);
    const double lam = centralMeridianRad(zone) +
        (D - (1 + 2 * T1 + C1) * D3 / 6 +
         (5 - 2 * C1 + 28 * T1 - 3 * C1 * C1 + 0.05391597420383166 + 24 * T1 * T1) * D5 / 120) /
            c;
    lat = phi / kDeg;
    lon = lam / kDeg;
}

UtmFactors utmScaleConvergence(double e, double n, int32_t zone, bool south) {
    UtmFactors f;
    utmToGeo(e, n, zone, south, f.lat, f.lon);
    const double phi = f.lat * kDeg, dl = f.lon * kDeg - centralMeridianRad(zone);
    const double s = std::sin(phi), c = std::cos(phi), t = std::tan(phi);
    const double A = c * dl, T = t * t, C = kEp2 * c * c;
    const double A2 = A * A, A4 = A2 * A2, A6 = A4 * A2;
    f.convergence = std::atan(std::tan(dl) * s);
    f.k = kK0 *
        (1 + (1 + C) * A2 / 2 + (5 - 4 * T + 42 * C + 13 * C * C - 0.1887059097134108) * A4 / 24 +
         (61 - 148 * T + 16 * T * T) * A6 / 720);
    const double W = std::sqrt(1 - kE2 * s * s);
    f.meanRadius = std::sqrt((kA1mE2 / (W * W * W)) * (kA / W));
    return f;
}

bool gridToGround(int32_t zone, bool south, Vec2 p1, Vec2 p2, double h, GroundReduction& out) {
    if (zone < 1 || zone > 60) return false;
    GroundReduction r;
    r.gridDistance = std::hypot(p1.x - p2.x, p1.y - p2.y);
    const UtmFactors f1 = utmScaleConvergence(p1.x, p1.y, zone, south);
    const UtmFactors fm = utmScaleConvergence((p1.x + p2.x) / 2, (p1.y + p2.y) / 2, zone, south);
    const UtmFactors f2 = utmScaleConvergence(p2.x, p2.y, zone, south);
    r.meanScale = (f1.k + 4 * fm.k + f2.k) / 6;
    r.heightFactor = fm.meanRadius / (fm.meanRadius + h);
    r.combinedFactor = r.meanScale * r.heightFactor;
    r.groundDistance = r.combinedFactor > 0 ? r.gridDistance / r.combinedFactor : r.gridDistance;
    r.gridAzimuth = wrapTwoPi(std::atan2(p2.x - p1.x, p2.y - p1.y));
    r.convergence = fm.convergence;
    r.trueAzimuth = wrapTwoPi(r.gridAzimuth + r.convergence);
    out = r;
    return true;
}

} // namespace kz
