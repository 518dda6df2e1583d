/*
 * Computes uniform flow in a pipe, a trapezoidal channel or a triangular gutter and words the
 * result as report lines. The report first bounds the caller's inputs in place, then evaluates the
 * discharge at the limit depth. For a design flow it inverts the same discharge function by
 * bisection, and the depth found gives the velocity, the Froude number and the verdict.
 */
#include "core/design/hydrology/manning.h"

#include <algorithm>
#include <cmath>

#include "core/document/text/number_text.h"

namespace kz {

double manningFlow(int section, double d, double b, double z, double y, double s, double n, double* area,
                   double* topWidth) {
    double a = 0, p = 0, t = 0;
    if (section == 0) {
        // A depth above the diameter counts as a full pipe, and the tiny floor keeps a dry one
        // from giving a zero angle.
        const double depth = std::max(std::min(y, d), 1e-9);
        const double x = std::clamp(1 - 2 * depth / d, -1.0, 1.0);
        // The angle the water surface spans at the pipe's centre. Half full it is pi, which gives
        // an area of pi d^2 / 8 and a top width of d.
        const double theta = 2 * std::acos(x);
        a = d * d / 8 * (theta - std::sin(theta));
        p = theta * d / 2;
        t = d * std::sin(theta / 2);
    } else if (section == 1) {
        a = (b + z * y) * y;
        p = b + 2 * y * std::sqrt(1 + z * z);
        t = b + 2 * z * y;
    } else {
        // The kerb side is vertical, so it adds y to the wetted perimeter but nothing to the
        // width: z = 10 and y = 0.1 give an area of 0.05 and a top width of 1.
        a = z * y * y / 2;
        p = y + y * std::sqrt(1 + z * z);
        t = z * y;
    }
    if (area) *area = a;
    if (topWidth) *topWidth = t;
    // Written as negated comparisons so that NaN also ends in a zero flow.
    if (!(a > 0) || !(p > 0) || !(n > 0)) return 0;
    const double rootS = s > 0 ? std::sqrt(s) : 0;
    return std::pow(a / p, 2.0 / 3.0) * a * rootS / n;
}

std::vector<std::string> manningReport(ManningInputs& in, std::vector<LineKind>* kinds) {
    if (kinds) kinds->clear();
    const int section = in.sectionKind == 0 || in.sectionKind == 1 ? in.sectionKind : 2;
    in.sectionKind = section;
    // These are references, so the bounds applied below are written back to the caller's inputs.
    double& q = in.values[0];
    double& slope = in.values[1];
    double& n = in.values[2];
    double& d = in.values[3];
    double& b = in.values[4];
    double& z = in.values[5];
    double& limit = in.values[6];
    n = std::max(n, 0.0001);
    d = std::max(d, 0.01);
    if (!(b > 0)) b = 0;
    if (!(z > 0)) z = 0;
    if (!(limit > 0.01)) limit = 0.01;
    // For a pipe the limit is a fraction of the diameter, capped at 1: 0.75 with D = 0.6 is 0.45
    // m. For the open sections it is already a depth in metres.
    const double ylim = section == 0 ? std::min(limit, 1.0) * d : limit;
    const double s = slope / 100;
    const auto flow = [&](double y, double* a = nullptr, double* t = nullptr) {
        return manningFlow(section, d, b, z, y, s, n, a, t);
    };
    const double cap = flow(ylim);
    static const char* const names[3] = {"Tubo circular", "Canal trapezoidal", "Sarjeta triangular"};
    std::string data = section == 0   ? "  D = " + formatComma(d, 3) + " m"
                       : section == 1 ? "  b = " + formatComma(b, 3) + " m, z = " + formatComma(z, 2)
                                      : "  z = " + formatComma(z, 2);
    std::vector<std::string> lines;
    lines.push_back("MANNING - " + std::string(names[section]) + data + ", i = " + formatComma(slope, 3) +
                    "%, n = " + formatComma(n, 4));
    lines.push_back("Capacidade com lamina " + formatComma(ylim, 3) + " m: Q = " + formatComma(cap, 4) + " m3/s (" +
                    formatComma(1000 * cap, 1) + " L/s)");
    if (kinds) kinds->assign(lines.size(), LineKind::Plain);
    if (!(q > 0) || !(s > 0)) return lines;
    // A circular pipe carries its greatest flow at about 0.938 of the diameter and less when
    // fuller. The search stops there because bisection needs a flow that rises with depth.
    const double ytop = section == 0 ? 0.938 * d : 50;
    if (q > flow(ytop)) {
        lines.push_back("Q = " + formatComma(q, 4) + " m3/s NAO CABE nesta secao (aumente a secao ou a declividade).");
        if (kinds) kinds->push_back(LineKind::Warning);
        return lines;
    }
    // Each halving keeps flow(hi) >= q, so hi is the depth to take. A flow too small for the
    // starting lo ends at about 1e-6 m.
    double lo = 1e-6, hi = ytop;
    for (int i = 0; i < 80; ++i) {
        const double mid = (lo + hi) / 2;
        if (flow(mid) < q)
            lo = mid;
        else
            hi = mid;
    }
    const double y = hi;
    double a = 0, t = 0;
    flow(y, &a, &t);
    const double v = a > 0 ? q / a : 0;
    // The Froude number uses the mean depth a / t: 2 m/s with a / t = 0.4 m gives about 1.01, just
    // supercritical.
    const double fr = a > 0 && t > 0 ? v / std::sqrt(9.81 * a / t) : 0;
    lines.push_back("Para Q = " + formatComma(q, 4) + " m3/s: lamina y = " + formatComma(y, 3) + " m" +
                    (section == 0 ? " (y/D = " + formatComma(y / d, 2) + ")" : std::string()) + ", V = " +
                    formatComma(v, 2) + " m/s, Froude = " + formatComma(fr, 2) +
                    (fr > 1 ? " (supercritico)" : " (subcritico)"));
    // The tolerance lets a depth that equals the limit pass despite rounding.
    const bool within = y <= ylim + 1e-9;
    std::string verdict = within ? "OK: lamina dentro do limite." : "ATENCAO: lamina acima do limite adotado.";
    if (v < 0.6)
        verdict += " Velocidade baixa (< 0,6 m/s): risco de deposicao.";
    else if (v > 5)
        verdict += " Velocidade alta (> 5 m/s): risco de erosao/abrasao.";
    if (kinds) kinds->push_back(LineKind::Plain); // the depth and velocity line
    lines.push_back(verdict);
    // The line warns for a velocity outside 0.6 to 5 m/s even when its text begins with OK for the
    // depth.
    if (kinds) kinds->push_back(within && v >= 0.6 && v <= 5 ? LineKind::Plain : LineKind::Warning);
    return lines;
}

} // namespace kz
