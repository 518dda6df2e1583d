/*
 * Works out a peak flow from area, runoff coefficient and rainfall intensity, adding a line of
 * text for each value it derives. A typed intensity is used directly; otherwise it comes from the
 * IDF curve at the concentration time, itself typed or estimated from the thalweg and the drop. A
 * failed calculation leaves no lines and does not touch the flow.
 */
#include "core/design/hydrology/rational.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/document/text/number_text.h"

namespace kz {

// Needs a positive drop, which the caller checks. A length of 1000 m with a drop of 10 m gives
// about 23.5 minutes.
double kirpichMinutes(double lengthM, double dropM) {
    const double km = lengthM / 1000;
    return 57 * std::pow(km * km * km / dropM, 0.385);
}

bool rationalFlow(const RationalInputs& in, std::vector<std::string>& lines, double& flow, std::string* refusal,
                  std::vector<LineKind>* kinds) {
    lines.clear();
    if (kinds) kinds->clear();
    // Drops the lines gathered so far and returns false, so a check can refuse and leave in one
    // statement.
    auto refuse = [&](std::string why) {
        lines.clear();
        if (refusal) *refusal = std::move(why);
        return false;
    };
    // The negated comparison refuses NaN too.
    if (!(in.areaHa > 0) || !std::isfinite(in.areaHa))
        return refuse("; A area da bacia deve ser maior que zero (A = " + formatComma(in.areaHa, 4) + " ha).");
    if (in.intensity < 0)
        return refuse("; A intensidade i deve ser maior que zero (0 = calcular pela IDF); i = " +
                      formatComma(in.intensity, 2) + " mm/h.");
    double i = in.intensity, tc = in.concMin;
    bool haveTime = tc > 0;
    if (!haveTime && in.thalwegM > 0 && in.dropM > 0) {
        tc = kirpichMinutes(in.thalwegM, in.dropM);
        lines.push_back("Tempo de concentracao (Kirpich): tc = " + formatComma(tc, 2) + " min (L = " +
                        formatComma(in.thalwegM, 1) + " m, H = " + formatComma(in.dropM, 2) + " m)");
        haveTime = true;
    }
    // This exit leaves refusal unset, which lets a caller tell missing inputs from refused ones.
    if (!haveTime && !(i > 0)) return false;
    // With a typed intensity the floor only adds its line; the time enters the flow through the
    // IDF curve alone.
    if (haveTime && tc < 5) {
        lines.push_back("tc adotado = 5 min (minimo usual).");
        tc = 5;
    }
    if (!(i > 0)) {
        if (!(in.idfK > 0)) {
            lines.clear();
            return false;
        }
        i = in.idfK * std::pow(std::max(in.returnYears, 1.0), in.idfA) / std::pow(in.idfB + tc, in.idfC);
        // A negative idfB can make the base of the power zero or negative, and the result infinite
        // or NaN; both are caught here.
        if (!(i > 0) || !std::isfinite(i))
            return refuse("; A IDF nao deu uma intensidade positiva: confira K, a, b e c.");
        lines.push_back("Intensidade pela IDF: i = " + formatComma(i, 2) + " mm/h (T = " + formatComma(in.returnYears, 0) +
                        " anos, t = " + formatComma(tc, 2) + " min)");
    }
    // 1 mm/h over 1 ha is 10 m3/h, or 1/360 m3/s. C = 0.6, i = 100 and A = 6 give 1 m3/s.
    const double q = in.runoff * i * in.areaHa / 360;
    if (!(q > 0) || !std::isfinite(q))
        return refuse("; A vazao nao saiu positiva (Q = " + formatComma(q, 4) +
                      " m3/s): o coeficiente C deve ser maior que zero.");
    flow = q;
    lines.push_back("METODO RACIONAL: C = " + formatComma(in.runoff, 2) + ", i = " + formatComma(i, 2) +
                    " mm/h, A = " + formatComma(in.areaHa, 4) + " ha  ->  Q = " + formatComma(flow, 4) + " m3/s (" +
                    formatComma(1000 * flow, 1) + " L/s)");
    if (kinds) kinds->assign(lines.size(), LineKind::Plain);
    // 200 ha is 2 km2; the flow is still returned, with a warning line added.
    if (in.areaHa > 200) {
        lines.push_back("ATENCAO: o metodo racional e indicado para bacias pequenas (ate ~1-2 km2).");
        if (kinds) kinds->push_back(LineKind::Warning);
    }
    return true;
}

} // namespace kz
