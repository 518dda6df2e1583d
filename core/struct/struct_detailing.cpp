/*
 * Turns steel areas into bars that can be placed: a count, a diameter, a spacing and the text that
 * shows them. Each chooser walks a short list of diameters in ascending order; beam tension bars
 * and column bars take the cheapest candidate by area with a small surcharge, while the others
 * stop at the first diameter that is good enough. The beam and column functions store their choice
 * in the StructDesign, where later ones read it: top bars and ties depend on the main bar diameter
 * already set. Minimum ratios and the flexure of a slab strip are calculated here too.
 */
#include "core/struct/struct_detailing.h"

#include <algorithm>
#include <cmath>

#include "core/document/text/number_text.h"

namespace kz {

using namespace detail;

namespace detail {

// Zero, negative and NaN values give 0, and infinity gives 1000000.
int32_t ceilCount(double v) {
    const double c = std::ceil(v);
    if (!(c > 0)) return 0;
    return c > 1e6 ? 1000000 : int32_t(c);
}

std::string spacingText(double cm) { return formatComma(cm, cm == std::floor(cm) ? 0 : 1); }

// The 1e-9 absorbs rounding noise, so 35 stays 35 while 36 becomes 40.
double ceil5(double v) { return std::ceil(v / 5 - 1e-9) * 5; }

// For 6 cm2 in a 20 cm beam the costs are 6.79 for 8 of 10 mm, 6.63 for 5 of 12.5, 6.03 for 3 of
// 16 and 6.28 for 2 of 20, so 3 of 16 mm win. Two layers cost 8% more.
void beamTensionBars(StructDesign& r, double as, double b) {
    double best = 0;
    bool found = false;
    for (double phi : {10.0, 12.5, 16.0, 20.0, 25.0}) {
        const double a = barArea(phi);
        const int32_t n = ceilCount(as / a - 1e-9), count = std::max<int32_t>(n, 2);
        const double s = std::max(phi / 10, 2.0);
        // n bars need n diameters and n - 1 gaps within b - 6, hence the extra s in the numerator.
        // With b = 20 and 16 mm bars, 16 / 3.6 gives 4 per layer.
        const double perLayer = std::floor((b - 6 + s) / (phi / 10 + s));
        double cost;
        // Where no two bars fit side by side, only the minimum pair is accepted, priced as two
        // layers.
        if (perLayer <= 1) {
            if (n > 2) continue;
            cost = 2 * a * 1.08;
        } else {
            if (2 * perLayer < count) continue; // more than two layers
            cost = count * a * (perLayer < count ? 1.08 : 1.0);
        }
        if (!found || cost < best) {
            found = true;
            best = cost;
            r.nBars = count;
            r.barDia = phi;
        }
    }
    // Bars of 25 mm are still listed so the report has figures; the status set here makes
    // designBeam fail the member.
    if (!found) {
        r.status = "Nao cabe: aumente a secao";
        r.lines.push_back("As barras necessarias nao cabem em duas camadas na largura da viga.");
        r.nBars = ceilCount(as / kArea25);
        r.barDia = 25;
    }
    r.steelText = std::to_string(r.nBars) + " " + barDiameterText(r.barDia);
}

void beamTopBars(StructDesign& r, double asTop) {
    if (asTop > 0) {
        r.nBars2 = 0;
        // Stops at the first diameter that needs four bars or fewer: 3 cm2 takes 6 of 8 mm, then 4
        // of 10 mm. If none does, the 25 mm count stands.
        for (double phi : {8.0, 10.0, 12.5, 16.0, 20.0, 25.0}) {
            r.nBars2 = std::max<int32_t>(2, ceilCount(asTop / barArea(phi) - 1e-9));
            r.barDia2 = phi;
            if (r.nBars2 <= 4) break;
        }
        r.steelText += " + " + std::to_string(r.nBars2) + " " + barDiameterText(r.barDia2) + " (sup.)";
    } else {
        r.nBars2 = 2;
        r.barDia2 = r.barDia >= 16 ? 8 : 6.3;
    }
}

void beamStirrups(StructDesign& r, double d, double vsd, double vrd2, double& smax) {
    smax = vsd <= 0.67 * vrd2 ? std::min(0.6 * d, 30.0) : std::min(0.3 * d, 20.0);
    double phiT = 10, s = 0;
    for (double p : {5.0, 6.3, 8.0, 10.0}) {
        // Two legs per stirrup, aswS in cm2/m. With aswS = 2, 5 mm bars give 19.6 cm, which the
        // step of 2.5 lowers to 17.5.
        s = 2 * barArea(p) / r.aswS * 100;
        phiT = p;
        if (s >= 10) break;
    }
    double spacing = std::floor(std::min(smax, s) / 2.5) * 2.5;
    if (!(spacing > 5)) spacing = 5;
    r.stirrupDia = phiT;
    r.stirrupSpacing = spacing;
    r.stirrupText = barDiameterText(phiT) + " c/ " + spacingText(spacing);
}

void columnBars(StructDesign& r, double as, double b, double h) {
    bool found = false;
    double best = 0;
    int32_t bestN = 0;
    double bestPhi = 25;
    for (double phi : {10.0, 12.5, 16.0, 20.0, 25.0}) {
        const double a = barArea(phi);
        // Always an even count, half for each face, as columnMomentCapacity assumes. For 12 cm2, 6
        // of 16 mm cost 12.79 against 13.07 for 4 of 20 mm.
        int32_t n = 2 * ceilCount(as / (2 * a) - 1e-9);
        double factor;
        if (n <= 4) {
            n = 4;
            factor = 1.04;
        } else if (n > 20) {
            continue;
        } else {
            factor = 1 + 0.01 * n;
        }
        const double cost = n * a * factor;
        if (!found || cost < best) {
            found = true;
            best = cost;
            bestN = n;
            bestPhi = phi;
        }
    }
    if (!found) {
        bestN = 2 * ceilCount(as / (2 * kArea25));
        bestPhi = 25;
    }
    r.nBars = bestN;
    r.barDia = bestPhi;
    r.ratio = bestN * barArea(bestPhi) / (b * h) * 100;
    r.steelText = std::to_string(bestN) + " " + barDiameterText(bestPhi);
}

// Tie spacing min(12 phi, least side, 20 cm) in 2.5 cm steps, and never below 5 cm: a section
// narrower than 2.5 cm would otherwise be tied "c/ 0".
void columnTies(StructDesign& r, double b, double h) {
    // Ties must reach a quarter of the bar diameter: 20 mm bars keep 5 mm, 25 mm bars need 6.3.
    const double phiT = r.barDia / 4 > 5 ? 6.3 : 5;
    double spacing = std::floor(std::min({12 * r.barDia / 10, std::min(b, h), 20.0}) / 2.5) * 2.5;
    if (!(spacing > 5)) spacing = 5;
    r.stirrupDia = phiT;
    r.stirrupSpacing = spacing;
    r.stirrupText = barDiameterText(phiT) + " c/ " + spacingText(spacing);
}

} // namespace detail

double rhoMin(double fck) {
    static constexpr double kFck[6] = {25, 30, 35, 40, 45, 50};
    static constexpr double kRatio[6] = {0.150, 0.150, 0.164, 0.179, 0.194, 0.208};
    if (!(fck > 25)) return 0.0015;
    if (fck >= 50) return 0.00208;
    int i = 0;
    while (fck > kFck[i + 1]) ++i;
    // The table is in percent at steps of 5 MPa. For fck = 32, t = 0.4 gives 0.1556%, returned as
    // 0.001556.
    const double t = (fck - kFck[i]) / 5;
    return (kRatio[i] + t * (kRatio[i + 1] - kRatio[i])) / 100;
}

bool slabStripSteel(double d, double fcd, double fyd, double md, double& steel, double& xd) {
    const double a = 27.2 * fcd, c = 68 * fcd * d, m = std::fabs(md);
    // A negative value means no neutral axis depth balances md; steel is then 0 and xd 1. When
    // only the 0.45 limit fails, steel and xd still hold the calculated figures.
    const double disc = c * c - 4 * a * m;
    if (disc < 0) {
        steel = 0;
        xd = 1;
        return false;
    }
    const double x = (c - std::sqrt(disc)) / (2 * a);
    xd = x / d;
    steel = m / (fyd * (d - 0.4 * x));
    return xd <= 0.450000001;
}

std::string barDiameterText(double mm) {
    return "\xC3\x98" + formatComma(mm, std::fabs(mm - std::round(mm)) < 1e-9 ? 0 : 1);
}

std::string footingBarText(double area, double width, int32_t& count, double& diameter, double& spacing) {
    count = 0;
    diameter = 10;
    spacing = 20;
    for (double phi : {10.0, 12.5, 16.0, 20.0, 25.0}) {
        int32_t n = std::max<int32_t>(2, ceilCount(area / barArea(phi) - 1e-9));
        // The bars spread over the width less 10 cm, with n - 1 gaps. For 2 cm2 in 100 cm, 3 bars
        // would be 45 cm apart, so 5 gaps of 18 cm and 6 bars are used.
        double s = (width - 10) / (n - 1);
        if (s > 20) {
            const int32_t m = ceilCount((width - 10) / 20);
            n = m + 1;
            s = (width - 10) / m;
        }
        count = n;
        diameter = phi;
        spacing = s;
        if (s >= 9.999999999) break;
    }
    // Only the text is floored to half a centimetre; the caller's spacing keeps the exact value.
    return std::to_string(count) + " " + barDiameterText(diameter) + " c/ " + spacingText(std::floor(2 * spacing) / 2);
}

std::string slabBarText(double h, double area) {
    double phi = 12.5, s = 0;
    // For 3 cm2/m and h = 10, 5 mm bars would need 6.5 cm, below 8, so 6.3 mm at 10.39 is taken
    // and written as 10.
    for (double p : {5.0, 6.3, 8.0, 10.0, 12.5}) {
        s = barArea(p) / area * 100; // an area of 0 gives an infinite spacing
        phi = p;
        if (s >= 8) break;
    }
    const double spacing = std::max(5.0, std::floor(2 * std::min({2 * h, 20.0, s})) / 2);
    return barDiameterText(phi) + " c/ " + spacingText(spacing);
}

} // namespace kz
