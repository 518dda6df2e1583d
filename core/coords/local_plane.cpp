/*
 * Turns geodetic degrees into plane metres by rotating geocentric differences into the east and
 * north axes at the origin, and turns them back by iterating on that same projection. Both
 * directions thus share one set of formulas: a change to forward reaches inverse by itself. Both
 * read the struct's origin and offsets and change none of them.
 */
#include "core/coords/local_plane.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/coords/ellipsoid.h"

namespace kz {

namespace {
constexpr double kDeg = std::numbers::pi / 180;
constexpr double kE2 = 0.006694380022900787;
} // namespace

void PtlPlane::forward(double lat, double lon, double& e, double& n) const {
    const double h = originHeight + heightOffset;
    const Ellipsoid grs80 = ellipsoidOf(0);
    const Ecef o = geodeticToEcef(grs80, originLat, originLon, h);
    // The point is placed at the origin's height, as forward receives none of its own.
    const Ecef p = geodeticToEcef(grs80, lat, lon, h);
    const double dx = p.x - o.x, dy = p.y - o.y, dz = p.z - o.z;
    const double p0 = originLat * kDeg, l0 = originLon * kDeg;
    double east = -std::sin(l0) * dx + std::cos(l0) * dy;
    double north = -std::sin(p0) * std::cos(l0) * dx - std::sin(p0) * std::sin(l0) * dy + std::cos(p0) * dz;
    const double w2 = 1 - kE2 * std::sin(p0) * std::sin(p0);
    // Geometric mean of the meridian radius a(1 - e2) / w^3 and the prime vertical radius a / w.
    const double r0 = std::sqrt(6335439.327083875 / (w2 * std::sqrt(w2)) * (6378137 / std::sqrt(w2)));
    const double g = std::hypot(east, north);
    // The guard avoids 0 / 0 at the origin itself.
    if (g > 1e-6) {
        // The chord becomes the arc on the sphere of radius R0 + h; the direction stays.
        const double s = (r0 + h) * std::asin(std::min(g / (r0 + h), 1.0)) / g;
        east *= s;
        north *= s;
    }
    e = east + falseEasting;
    n = north + falseNorthing;
}

void PtlPlane::inverse(double e, double n, double& lat, double& lon) const {
    constexpr double kStep = 1e-6;
    double la = originLat, lo = originLon;
    for (int i = 0; i < 12; ++i) {
        double fe = 0, fn = 0;
        forward(la, lo, fe, fn);
        const double d1 = e - fe, d2 = n - fn;
        if (std::fabs(d1) < 1e-9 && std::fabs(d2) < 1e-9) break;
        double ea = 0, na = 0, eo = 0, no = 0;
        // One-sided differences over a millionth of a degree give the Jacobian in metres per
        // degree.
        forward(la + kStep, lo, ea, na);
        forward(la, lo + kStep, eo, no);
        ea = (ea - fe) / kStep;
        na = (na - fn) / kStep;
        eo = (eo - fe) / kStep;
        no = (no - fn) / kStep;
        const double det = ea * no - eo * na;
        if (std::fabs(det) < 1e-12) break;
        la += (no * d1 - eo * d2) / det;
        lo += (ea * d2 - na * d1) / det;
    }
    lat = la;
    lon = lo;
}

} // namespace kz
