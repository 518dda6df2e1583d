// The whole project against the norm profile: road geometry of the alignments, the typical
// sections of the corridors, then the slope, platform and natural-terrain checks.
#include <algorithm>
#include <cmath>
#include <set>

#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/norms/norm_formulas.h"
#include "core/norms/norm_presets.h"
#include "core/norms/platform_record.h"
#include "core/norms/project_checks.h"

namespace kz {

namespace {

// A std::string, so that the norm texts below can be built with + from literals.
const std::string kDnit = "DNIT - Manual de Projeto Geometrico de Rodovias Rurais (1999)";

// A ratio H:1V as text; a ratio of 0 or less is a vertical face, never a division by zero.
std::string ratioText(double ratio) { return ratio > 0 ? slopeRatioText(1 / ratio) : std::string("1V:0,00H"); }

// The alignment's point at the station, else its first PI; placed is false when it has neither.
Vec2 pointOn(const Alignment& a, double station, bool& placed) {
    Vec2 p;
    placed = true;
    if (a.pointAtStation(station, 0, p)) return p;
    placed = !a.pis.empty();
    return placed ? a.pis.front() : Vec2{0, 0};
}

// Checks the curve at each interior PI. One PI can give two findings: the radius against the
// minimum, then either the spiral length or the absence of a spiral. rMin and rNs are passed in
// because they depend on the profile alone.
void horizontalCurves(const Alignment& a, const NormProfile& profile, double rMin, double rNs,
                      std::vector<CheckIssue>& out) {
    if (a.pis.size() <= 2) return;
    // The first and last PIs are the ends of the alignment and have no curve.
    for (size_t i = 1; i + 1 < a.pis.size(); ++i) {
        // Fitted values win over the given ones by index alone: a fitted 0 is used as it is. An
        // index beyond both lists gives 0.
        auto pick = [&](const std::vector<double>& fitted, const std::vector<double>& given) {
            if (i < fitted.size()) return fitted[i];
            if (i < given.size()) return given[i];
            return 0.0;
        };
        const double r = pick(a.fitRadii, a.radii);
        const double ls = pick(a.fitSpiralLengths, a.spiralLengths);
        // Written as a negation so that a NaN radius is skipped as well as 0 and negative ones.
        if (!(r > 0)) continue;
        const std::string object = a.name + " PI" + std::to_string(i);
        const double view = std::max(20.0, r);
        if (r < rMin - 1e-6)
            addCheckIssue(out, 3, "Curva horizontal", object,
                          "Raio " + formatComma(r, 1) + " m menor que o minimo " + formatComma(rMin, 1) +
                              " m para V = " + formatComma(profile.velocidade, 0) + " km/h (e = " +
                              formatComma(profile.superelevacaoMax, 0) + "%)",
                          kDnit + ": Rmin = V^2 / 127(e+f)", a.pis[i], view, r, rMin, "m");
        // A curve with a spiral is judged by the spiral's length and is not compared with rNs.
        // With rMin = 200 and rNs = 900, a radius of 150 without a spiral gives both the severity
        // 3 and the severity 1 finding; a radius of 500 gives only the latter.
        if (ls > 0) {
            const double lMin = minTransitionLength(profile, r);
            if (ls < lMin - 1e-6)
                addCheckIssue(out, 2, "Espiral de transicao", object,
                              "Espiral " + formatComma(ls, 1) + " m menor que " + formatComma(lMin, 1) +
                                  " m (conforto: 0,036 V^3/R)",
                              kDnit, a.pis[i], view, ls, lMin, "m");
        } else if (r < rNs) {
            addCheckIssue(out, 1, "Curva horizontal", object,
                          "Curva circular sem espiral com R = " + formatComma(r, 1) + " m < " + formatComma(rNs, 0) +
                              " m: exige superelevacao e transicao",
                          kDnit + " (raio que dispensa superelevacao)", a.pis[i], view, r, rNs, "m");
        }
    }
}

// Works in two passes: the grade between neighbouring PVIs, then, for roads only, the vertical
// curve at each interior PVI. The caller makes sure that rodovia or acessibilidade is on, so the
// accessible limit is a valid starting value for w.
void gradesAndCurves(const Alignment& a, const NormProfile& profile, std::vector<CheckIssue>& out) {
    if (a.pvis.size() < 2) return;
    double w = profile.rampaAcessivelMax;
    if (profile.rodovia) {
        w = profile.rampaMax;
        if (profile.acessibilidade && profile.rampaAcessivelMax < w) w = profile.rampaAcessivelMax;
    }
    // Has to agree with the choice of w above, since it decides which norm is quoted. Limits of 10
    // and 8.33 give w = 8.33 and accessible; 6 and 8.33 give w = 6 and a road grade.
    const bool accessible = profile.acessibilidade && (!profile.rodovia || profile.rampaMax >= profile.rampaAcessivelMax);
    const double interval = a.stationInterval;
    for (size_t i = 1; i < a.pvis.size(); ++i) {
        const Pvi& p = a.pvis[i - 1];
        const Pvi& q = a.pvis[i];
        const double ds = q.station - p.station;
        // Drops segments with no length or with stations out of order, which would divide by zero
        // or give a negative grade.
        if (ds <= 1e-6) continue;
        // In percent and without direction: 3 m over 40 m is 7.5%.
        const double g = std::fabs(q.elevation - p.elevation) / ds * 100;
        const std::string object =
            a.name + " " + stationText(p.station, interval) + " a " + stationText(q.station, interval);
        bool placed = true;
        const Vec2 at = pointOn(a, (p.station + q.station) / 2, placed);
        // Remembers the size so that placed is written below only if this segment added a finding.
        // Otherwise it would change an earlier finding, or touch the back of an empty list.
        const size_t first = out.size();
        if (g > w + 1e-6) {
            addCheckIssue(out, g > 1.5 * w ? 3 : 2, accessible ? "Rampa acessivel" : "Rampa", object,
                          "Rampa de " + formatComma(g, 2) + "% acima da maxima " + formatComma(w, 2) + "%",
                          accessible ? std::string("ABNT NBR 9050 (rampa ate 8,33%)")
                                     : kDnit + " (rampa maxima por classe e relevo)",
                          at, std::max(10.0, ds / 2), g, w, "%");
        } else if (profile.rodovia && g < profile.rampaMin - 1e-9 && ds > 50) {
            // The minimum grade matters only on road segments longer than 50 m, so short flat
            // stretches are not reported.
            addCheckIssue(out, 1, "Rampa", object,
                          "Rampa de " + formatComma(g, 2) + "% (< " + formatComma(profile.rampaMin, 1) +
                              "%): conferir drenagem nos trechos em corte",
                          kDnit + " (rampa minima em corte)", at, ds / 2, g, profile.rampaMin, "%");
        }
        if (out.size() > first) out.back().placed = placed;
    }
    if (!profile.rodovia || a.pvis.size() <= 2) return;
    // A positive K in the profile overrides the value derived from the design speed; 0 or less
    // selects the derived one.
    const double kCrest = profile.kConvexa > 0 ? profile.kConvexa : kCrestFor(profile.velocidade);
    const double kSag = profile.kConcava > 0 ? profile.kConcava : kSagFor(profile.velocidade);
    for (size_t j = 1; j + 1 < a.pvis.size(); ++j) {
        const Pvi& p = a.pvis[j - 1];
        const Pvi& v = a.pvis[j];
        const Pvi& q = a.pvis[j + 1];
        const double d1 = v.station - p.station, d2 = q.station - v.station;
        if (d1 <= 1e-6 || d2 <= 1e-6) continue;
        // Outgoing grade minus incoming grade, both signed. Climbing at 3% and then falling at 2%
        // gives -2 - 3 = -5, a crest with A = 5.
        const double change = (q.elevation - v.elevation) / d2 * 100 - (v.elevation - p.elevation) / d1 * 100;
        // Small breaks need no curve. This test also keeps absA at 0.5 or more, so the division
        // for k further down cannot be by zero.
        if (std::fabs(change) < 0.5) continue;
        const bool crest = change < 0;
        const double kMin = crest ? kCrest : kSag;
        const double absA = std::fabs(change);
        const std::string object = a.name + " PVI " + stationText(v.station, interval);
        bool placed = true;
        const Vec2 at = pointOn(a, v.station, placed);
        const size_t first = out.size();
        // Without a curve the finding compares lengths, not K values: a minimum K of 30 and A = 5
        // ask for 150 m. The continue keeps the same PVI from also being reported for its K.
        if (v.curveLength <= 0) {
            addCheckIssue(out, 2, "Curva vertical", object,
                          "PVI " + std::string(crest ? "convexo" : "concavo") + " sem curva vertical (A = " +
                              formatComma(absA, 2) + "%); Lmin = " + formatComma(kMin * absA, 0) + " m",
                          kDnit + " (K minimo)", at, 20, 0, kMin * absA, "m");
            out.back().placed = placed;
            continue;
        }
        // Metres of curve per percent of grade change. A 100 m curve with A = 5 has K = 20;
        // against a minimum of 30 that is severity 2, and below 18 it would be 3.
        const double k = v.curveLength / absA;
        if (k < kMin - 1e-6)
            addCheckIssue(out, k < 0.6 * kMin ? 3 : 2, "Curva vertical", object,
                          "K = " + formatComma(k, 1) + " menor que o minimo " + formatComma(kMin, 1) +
                              (crest ? " (convexa: visibilidade de parada " : " (concava: farois / conforto, DVP ") +
                              formatComma(stoppingDistanceFor(profile.velocidade), 0) + " m)",
                          kDnit + " (K minimo)", at, std::max(20.0, v.curveLength / 2), k, kMin, "K");
        if (out.size() > first) out.back().placed = placed;
    }
}

// Compares each corridor's typical section with the profile. It is called only when rodovia or
// acessibilidade is on, so taludes alone does not bring the slope comparisons here into play.
void corridors(const Document& doc, const NormProfile& profile, std::vector<CheckIssue>& out) {
    for (const Corridor& c : doc.corridors) {
        // The place shared by the section findings is the first PI of the corridor's alignment.
        // The search does not stop at a match, so among alignments with the same name the last one
        // with PIs counts.
        Vec2 home{0, 0};
        bool placed = false;
        for (const Alignment& a : doc.alignments)
            if (a.name == c.alignmentName && !a.pis.empty()) home = a.pis.front(), placed = true;
        const size_t first = out.size();
        // A corridor with superelevation turned on is not examined here. Otherwise one finding at
        // most is made, for its tightest arc that needs more than the normal crossfall.
        if (profile.rodovia && !c.superelevation) {
            // Points into the document's own elements, so the alignments must not change while it
            // is in use.
            const AlignElement* worst = nullptr;
            double worstE = 0;
            for (const Alignment& a : doc.alignments) {
                if (a.name != c.alignmentName) continue;
                for (const AlignElement& e : a.elements) {
                    // Straights and spirals are left out, and so are arcs without a positive
                    // radius.
                    if (!e.isArc || e.isSpiral || !(e.radius > 0)) continue;
                    const double need = superelevationFor(e.radius, profile.velocidade, profile.superelevacaoMax, 0);
                    // The sign of the lane crossfall is ignored. With a crossfall of 2%, arcs
                    // needing 4% at R = 300 and 6% at R = 150 leave the second as worst; an arc
                    // needing 2% is not considered. Equal radii keep the first one found.
                    if (need > std::fabs(c.laneCrossfall) + 1e-9 && (!worst || e.radius < worst->radius)) {
                        worst = &e;
                        worstE = need;
                    }
                }
            }
            if (worst)
                addCheckIssue(out, 1, "Superelevacao", c.name,
                              "Corredor sem superelevacao; a curva de R = " + formatComma(worst->radius, 0) +
                                  " m pede e = " + formatComma(worstE, 1) +
                                  "% (ligue em Editar corredor > Secao-tipo)",
                              kDnit + " (superelevacao)", worst->start, std::max(20.0, worst->radius / 2), 0, worstE, "%");
        }
        if (profile.rodovia && profile.larguraFaixa - 1e-6 > c.laneWidth)
            addCheckIssue(out, 1, "Secao-tipo", c.name,
                          "Faixa de " + formatComma(c.laneWidth, 2) + " m menor que " +
                              formatComma(profile.larguraFaixa, 2) + " m",
                          kDnit + " (largura da faixa por classe)", home, 20, c.laneWidth, profile.larguraFaixa, "m");
        if (profile.taludes) {
            // A smaller ratio is steeper: a corridor at 1 against a profile at 1.5 is reported.
            // The tolerance keeps equal values that differ by rounding from being reported.
            if (profile.corteHv - 1e-6 > c.cutSlope)
                addCheckIssue(out, 1, "Secao-tipo", c.name,
                              "Talude de corte " + ratioText(c.cutSlope) + " mais ingreme que " + ratioText(profile.corteHv),
                              "Pratica usual sem estudo geotecnico (NBR 11682)", home, 20, c.cutSlope, profile.corteHv,
                              "H:V");
            if (profile.aterroHv - 1e-6 > c.fillSlope)
                addCheckIssue(out, 1, "Secao-tipo", c.name,
                              "Talude de aterro " + ratioText(c.fillSlope) + " mais ingreme que " +
                                  ratioText(profile.aterroHv),
                              "Pratica usual sem estudo geotecnico (NBR 11682)", home, 20, c.fillSlope, profile.aterroHv,
                              "H:V");
        }
        // Without its alignment the corridor has no place: listed, never marked at (0, 0).
        for (size_t i = first; i < out.size(); ++i)
            if (out[i].position.x == home.x && out[i].position.y == home.y) out[i].placed = placed;
    }
}

} // namespace

// Gathers the findings of all checks into one list. The profile's switches select the road, slope
// and terrain parts, but the platform checks are always called, since lost origin lines and
// surfaces matter under any profile.
std::vector<CheckIssue> verifyProject(const Document& doc, const NormProfile& profile) {
    std::vector<CheckIssue> out;
    // Alignments named by a platform are kept out of both alignment loops below, so platform axes
    // are not judged as roads. The match is by name, so another alignment with the same name is
    // left out too.
    std::set<std::string> platformAlignments;
    for (const PlatformRecord& r : readPlatformRecords(doc))
        for (const char* key : {"an0", "an1", "an2"})
            if (!r.text(key).empty()) platformAlignments.insert(r.text(key));
    const double rMin = minRadius(profile);
    const double rNs = noSuperelevationRadiusFor(profile.velocidade);
    for (const Alignment& a : doc.alignments) {
        if (platformAlignments.count(a.name)) continue;
        if (profile.rodovia) horizontalCurves(a, profile, rMin, rNs, out);
    }
    if (profile.rodovia || profile.acessibilidade)
        for (const Alignment& a : doc.alignments)
            if (!platformAlignments.count(a.name)) gradesAndCurves(a, profile, out);
    if (profile.rodovia || profile.acessibilidade) corridors(doc, profile, out);
    // Each surface of kind 1 is checked by its index in doc.surfaces, and its findings are
    // appended to the common list.
    if (profile.taludes)
        for (size_t i = 0; i < doc.surfaces.size(); ++i)
            if (surfaceKind(doc.surfaces[i].name) == 1) {
                std::vector<CheckIssue> part = checkSlopes(doc, int(i), profile);
                out.insert(out.end(), part.begin(), part.end());
            }
    // The id 0 asks for all platforms.
    std::vector<CheckIssue> platforms = checkPlatforms(doc, profile, 0);
    out.insert(out.end(), platforms.begin(), platforms.end());
    if (profile.terrenoNatural) checkNaturalTerrain(doc, profile, out);
    // Must come after every check has added its findings, because a finding's number is its
    // position in the final list.
    sortBySeverity(out);
    return out;
}

} // namespace kz
