/*
 * Computes road geometry limits and slope stability from plain numbers or a norm profile, keeping
 * no state. Values that depend on speed come from ten-entry tables read through one interpolating
 * function, and the curve formulas fall back on its friction when none is given. The slope ratio
 * search calls the factor of safety formula repeatedly, so a change there moves both results.
 */
#include "core/norms/norm_formulas.h"

#include <algorithm>
#include <cmath>

#include "core/document/text/number_text.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

constexpr SpeedTable kFriction = {0.20, 0.18, 0.16, 0.15, 0.15, 0.14, 0.14, 0.13, 0.12, 0.11};
constexpr SpeedTable kCrest = {2, 5, 9, 14, 20, 29, 41, 58, 79, 102};
constexpr SpeedTable kSag = {4, 7, 11, 15, 19, 24, 29, 36, 43, 50};
constexpr SpeedTable kNoSuperelevation = {450, 800, 1250, 1800, 2450, 3200, 4050, 5000, 5000, 5000};
constexpr SpeedTable kStopping = {30, 45, 60, 75, 90, 110, 130, 155, 180, 205};
constexpr SpeedTable kRelativeRamp = {0.75, 0.75, 0.70, 0.65, 0.60, 0.55, 0.50, 0.47, 0.43, 0.40};

} // namespace

double speedTableValue(double speed, const SpeedTable& table) {
    // Position in 10 km/h steps from 30: with kStopping, 65 gives x = 3.5, so 75 + 0.5 * (90 - 75)
    // = 82.5 m. The tests before the cast keep i within 0..8, so table[i + 1] exists.
    const double x = (speed - 30) / 10;
    if (!(x > 0)) return table[0]; // also a speed that is no number
    if (x >= 9) return table[9];
    const int i = int(x);
    return table[i] + (x - i) * (table[i + 1] - table[i]);
}

double sideFrictionFor(double speed) { return speedTableValue(speed, kFriction); }
double kCrestFor(double speed) { return speedTableValue(speed, kCrest); }
double kSagFor(double speed) { return speedTableValue(speed, kSag); }
double noSuperelevationRadiusFor(double speed) { return speedTableValue(speed, kNoSuperelevation); }
double stoppingDistanceFor(double speed) { return speedTableValue(speed, kStopping); }
double maxRelativeRamp(double speed) { return speedTableValue(speed, kRelativeRamp); }

double minRadius(const NormProfile& p) {
    const double f = p.atritoMax > 0 ? p.atritoMax : sideFrictionFor(p.velocidade);
    return p.velocidade * p.velocidade / (127 * (p.superelevacaoMax / 100 + f));
}

double minTransitionLength(const NormProfile& p, double radius) {
    if (!(radius > 0)) return 0;
    return 0.036 * p.velocidade * p.velocidade * p.velocidade / radius;
}

double superelevationFor(double radius, double speed, double emax, double friction) {
    if (!(radius > 0) || radius >= noSuperelevationRadiusFor(speed)) return 0;
    const double f = friction > 0 ? friction : sideFrictionFor(speed);
    const double rmin = speed * speed / (127 * (emax / 100 + f));
    if (radius <= rmin) return emax;
    // At rmin this gives emax, so the curve joins the flat part without a jump; at twice rmin it
    // gives 0.75 emax, 6 % for 8 %.
    const double e = emax * (2 * rmin / radius - rmin * rmin / (radius * radius));
    return std::min(std::max(e, 0.0), emax);
}

double infiniteSlopeFs(double c, double phiDegrees, double gamma, double z, double beta, double ru) {
    if (beta < 1e-6) return 99;
    const double zz = std::max(z, 0.1);
    const double cb = std::cos(beta), sb = std::sin(beta);
    const double fs = (1 - ru / (cb * cb)) * std::tan(phiDegrees * kPi / 180) / std::tan(beta) +
                      c / (zz * gamma * sb * cb);
    // Pore pressure can turn the friction term negative; a sum below zero is reported as 0.
    if (fs < 0) return 0;
    return std::min(fs, 99.0);
}

double safeSlopeRatio(const NormProfile& p, bool cut, double depth) {
    const double c = cut ? p.coesao : p.aterroCoesao;
    const double phi = cut ? p.atritoGraus : p.aterroAtrito;
    const double gamma = cut ? p.pesoEspecifico : p.aterroPeso;
    const double limit = cut ? p.corteHv : p.aterroHv;
    // The cap comes last, so a profRuptura below 0.3 wins over the floor.
    const double z = std::min(std::max(depth, 0.3), p.profRuptura);
    auto stable = [&](double n) { return infiniteSlopeFs(c, phi, gamma, z, std::atan(1 / n), p.ru) >= p.fsMin; };
    if (!stable(20)) return std::max(20.0, limit);
    if (stable(1)) return limit;
    // lo stays a ratio that fails fsMin and hi one that reaches it, which the two tests above
    // establish; returning hi keeps the answer on the passing side.
    double lo = 1, hi = 20;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (stable(mid) ? hi : lo) = mid;
    }
    return std::max(hi, limit);
}

std::string slopeRatioText(double g) {
    if (!(g > 1e-9)) return "plano";
    return "1V:" + formatComma(1 / g, 2) + "H";
}

} // namespace kz
