#include "core/coords/transverse_mercator.h"

#include <cmath>
#include <numbers>

namespace kz {

namespace {
constexpr double kDeg = std::numbers::pi / 180;
}

KrugerSeries krugerCoefficients(double a, double f) {
    // The rational factors are folded at compile time: no division per call.
    const double n = f / (2 - f), n2 = n * n, n3 = n2 * n, n4 = n3 * n;
    KrugerSeries s;
    s.A = a / (1 + n) * (1 + n2 * (1.0 / 4) + n4 * (1.0 / 64));
    s.alpha[0] = n * (1.0 / 2) - n2 * (2.0 / 3) + n3 * (5.0 / 16) + n4 * (41.0 / 180);
    s.alpha[1] = n2 * (13.0 / 48) - n3 * (3.0 / 5) + n4 * (557.0 / 1440);
    s.alpha[2] = n3 * (61.0 / 240) - n4 * (103.0 / 140);
    s.alpha[3] = n4 * (49561.0 / 161280);
    s.beta[0] = n * (1.0 / 2) - n2 * (2.0 / 3) + n3 * (37.0 / 96) - n4 * (1.0 / 360);
    s.beta[1] = n2 * (1.0 / 48) + n3 * (1.0 / 15) - n4 * (437.0 / 1440);
    s.beta[2] = n3 * (17.0 / 480) - n4 * (37.0 / 840);
    s.beta[3] = n4 * (4397.0 / 161280);
    s.e = std::sqrt(f * (2 - f));
    return s;
}

namespace {

// sinh(e atanh(e s)) for s = sin phi: the step between the geodetic and the conformal latitude.
// For the eccentricities of real ellipsoids (e < 0.1: e s < 0.1, the result below 0.01) by the
// atanh and sinh series, whose next terms lie below 1e-17 relative.
double conformalSigma(double e, double s) {
    const double u = e * s;
    if (e >= 0.1) return std::sinh(e * std::atanh(u));
    // atanh u = u (1 + u^2/3 + u^4/5 + ... + u^14/15), summed in pairs (Estrin) for a short chain.
    const double u2 = u * u, u4 = u2 * u2, u8 = u4 * u4;
    const double lo = (1 + u2 * (1.0 / 3)) + u4 * (1.0 / 5 + u2 * (1.0 / 7));
    const double hi = (1.0 / 9 + u2 * (1.0 / 11)) + u4 * (1.0 / 13 + u2 * (1.0 / 15));
    const double x = e * u * (lo + u8 * hi), x2 = x * x;
    // sinh x = x (1 + x^2/6 + x^4/120 + x^6/5040).
    return x * ((1 + x2 * (1.0 / 6)) + x2 * x2 * (1.0 / 120 + x2 * (1.0 / 5040)));
}

// Tangent of the conformal latitude from tau = tan phi and t1 = sqrt(1 + tau^2):
// sinh(atanh(sin phi) - e atanh(e sin phi)) written as tau sqrt(1 + sig^2) - sig t1, which keeps
// its precision at any latitude.
double conformalTau(double e, double tau, double t1) {
    const double sig = conformalSigma(e, tau / t1);
    return tau * std::sqrt(1 + sig * sig) - sig * t1;
}

// tau = tan phi from the conformal tau' by Newton's method. The start tau' / (1 - e^2) is within
// about e^4 of the root, and for e < 0.1 one step already lands within rounding of it (checked
// over the whole quadrant against extended precision); beyond that, steps until one is below
// 1.5e-9, whose square is below the last bit.
double geodeticTau(double e, double taup) {
    const double e2m = 1 - e * e;
    const double tol = 1.5e-9 * std::fmax(1.0, std::fabs(taup));
    const int steps = e < 0.1 ? 1 : 10;
    double tau = taup / e2m;
    for (int i = 0; i < steps; ++i) {
        const double t1 = std::sqrt(1 + tau * tau), tp = conformalTau(e, tau, t1);
        const double d = (taup - tp) * (1 + e2m * tau * tau) / (e2m * t1 * std::sqrt(1 + tp * tp));
        tau += d;
        if (!(std::fabs(d) >= tol)) break;
    }
    return tau;
}

// Sum over j = 1..4 of c[j-1] sin(2j z) for the complex z = xi + i eta, given sin and cos of 2 xi
// and sinh and cosh of 2 eta, by Clenshaw's recurrence; the real part goes to xi, the imaginary
// part to eta.
void krugerSum(const double (&c)[4], double s2, double c2, double sh2, double ch2, double& dxi, double& deta) {
    // 2 cos(2z) and sin(2z).
    const double ar = 2 * c2 * ch2, ai = -2 * s2 * sh2;
    double yr0 = 0, yi0 = 0, yr1 = 0, yi1 = 0;
    for (int j = 3; j >= 0; --j) {
        const double yr = ar * yr0 - ai * yi0 - yr1 + c[j];
        const double yi = ar * yi0 + ai * yr0 - yi1;
        yr1 = yr0;
        yi1 = yi0;
        yr0 = yr;
        yi0 = yi;
    }
    const double sr = s2 * ch2, si = c2 * sh2;
    dxi = yr0 * sr - yi0 * si;
    deta = yr0 * si + yi0 * sr;
}

} // namespace

// sin and cos of x - d for a small d (|d| < 0.01) from those of x: the Taylor terms of sin d and
// cos d kept lie above 1e-17.
void shiftedSinCos(double sx, double cx, double d, double& s, double& c) {
    const double d2 = d * d;
    const double sd = d * (1 - d2 / 6 * (1 - d2 / 20 * (1 - d2 / 42)));
    const double cd = 1 - d2 / 2 * (1 - d2 / 12 * (1 - d2 / 30));
    s = sx * cd - cx * sd;
    c = cx * cd + sx * sd;
}

void tmForward(const Ellipsoid& el, double cm, double k0, double fe, double fn, double lat, double lon, double& e,
               double& n) {
    const KrugerSeries s = krugerCoefficients(el.a, el.f);
    const double dl = (lon - cm) * kDeg, phi = lat * kDeg;
    const double sp = std::sin(phi), cp = std::cos(phi);
    // tan phi and sqrt(1 + tan^2 phi) = 1 / cos phi.
    const double t = conformalTau(s.e, sp / cp, 1 / cp);
    // xi' = atan2(t, cos dl), eta' = atanh(sin dl / sqrt(1 + t^2)); the double angles follow
    // from t and dl without further functions: with r^2 = t^2 + cos^2 dl,
    // sin 2xi' = 2 t cos dl / r^2, cos 2xi' = (cos^2 dl - t^2) / r^2,
    // sinh 2eta' = 2 sin dl sqrt(1 + t^2) / r^2, cosh 2eta' = (1 + t^2 + sin^2 dl) / r^2.
    const double sl = std::sin(dl), cl = std::cos(dl);
    const double r2 = t * t + cl * cl, tt = 1 + t * t, st = std::sqrt(tt);
    // Within a quarter turn of the meridian atan is atan2 at half the cost.
    const double xi0 = cl > 0 ? std::atan(t / cl) : std::atan2(t, cl);
    const double x = sl / st;
    const double eta0 = 0.5 * std::log1p(2 * x / (1 - x));
    double dxi = 0, deta = 0;
    krugerSum(s.alpha, 2 * t * cl / r2, (cl * cl - t * t) / r2, 2 * sl * st / r2, (tt + sl * sl) / r2, dxi, deta);
    e = fe + k0 * s.A * (eta0 + deta);
    n = fn + k0 * s.A * (xi0 + dxi);
}

void tmInverse(const Ellipsoid& el, double cm, double k0, double fe, double fn, double e, double n, double& lat,
               double& lon) {
    const KrugerSeries s = krugerCoefficients(el.a, el.f);
    const double xi = (n - fn) / (k0 * s.A), eta = (e - fe) / (k0 * s.A);
    const double sx = std::sin(xi), cx = std::cos(xi), ex = std::exp(eta);
    const double she = (ex - 1 / ex) / 2, che = (ex + 1 / ex) / 2;
    double dxi = 0, deta = 0;
    krugerSum(s.beta, 2 * sx * cx, (cx - sx) * (cx + sx), 2 * she * che, che * che + she * she, dxi, deta);
    // xi' = xi - dxi and eta' = eta - deta, whose sines and cosines follow from those of xi and
    // eta, the corrections being below 0.01.
    double sx1 = 0, cx1 = 0;
    shiftedSinCos(sx, cx, dxi, sx1, cx1);
    const double d2 = deta * deta;
    const double shd = deta * (1 + d2 / 6 * (1 + d2 / 20 * (1 + d2 / 42)));
    const double chd = 1 + d2 / 2 * (1 + d2 / 12 * (1 + d2 / 30));
    const double se = she * chd - che * shd;
    // Conformal latitude and longitude: tan chi = sin xi' / hypot(sinh eta', cos xi').
    const double r = std::sqrt(se * se + cx1 * cx1);
    lat = std::atan(geodeticTau(s.e, sx1 / r)) / kDeg;
    lon = cm + (cx1 > 0 ? std::atan(se / cx1) : std::atan2(se, cx1)) / kDeg;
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
