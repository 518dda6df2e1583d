/*
 * Two commands that edit the curve at an interior PI of an alignment: cRadius sets its radius and
 * cSpiral its spiral length. Both check that an alignment exists, let a click pick the nearest
 * interior PI, then take a number whose default was loaded by that click. A changed value is
 * written to the typed lists and the elements are rebuilt; the report then compares the typed
 * values with the fitted ones the alignment calculates with.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/commands/alignment/alignment_commands.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"

namespace kz {

namespace {

constexpr double kRadToDeg = 57.29577951308232;

struct PiChoice {
    // Both stay -1 when no interior PI exists, which the search step tests through pi.
    int32_t alignment = -1, pi = -1;
};

// The interior PI nearest to p over every alignment; a later one wins only when strictly nearer.
PiChoice nearestInteriorPi(const Document& doc, Vec2 p) {
    PiChoice best;
    double bestDistance = 0;
    for (size_t a = 0; a < doc.alignments.size(); ++a) {
        const std::vector<Vec2>& pis = doc.alignments[a].pis;
        // The first and last points carry no curve, so five points offer indices 1 to 3. Writing i
        // + 1 < size, not i < size - 1, keeps an empty list from wrapping around.
        for (size_t i = 1; i + 1 < pis.size(); ++i) {
            double d = distance(pis[i], p);
            // The pi test accepts the first candidate, so the starting distance of 0 is never
            // compared.
            if (best.pi < 0 || d < bestDistance) {
                best = {int32_t(a), int32_t(i)};
                bestDistance = d;
            }
        }
    }
    return best;
}

// The per-PI lists may be shorter than the PI list; a missing entry reads as 0, the same as no
// curve or no spiral.
double listValue(const std::vector<double>& values, int32_t i) {
    return i >= 0 && size_t(i) < values.size() ? values[size_t(i)] : 0.0;
}

// The PI-search step both commands open with; `chosen` sets the default of the next step.
template <class C> void addPiSearch(C* self, const char* promptText, std::function<int32_t(Editor&)> chosen) {
    self->addP(promptText, [self, chosen](Editor& e, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        PiChoice pick = nearestInteriorPi(e.doc, in.point);
        if (pick.pi < 0) {
            e.warn("Eixo sem PIs internos.");
            return kFinish;
        }
        // Both indices must be stored before chosen runs, since it reads them through self.
        self->alignment = pick.alignment;
        self->pi = pick.pi;
        return chosen(e);
    });
}

bool needsAlignment(Editor& e) {
    if (!e.doc.alignments.empty()) return true;
    e.warn("Nenhum eixo.");
    return false;
}

// The PI still names an interior vertex of the alignment (an undo inside the command may have
// taken it away).
Alignment* chosenAlignment(Editor& e, int32_t a, int32_t pi) {
    if (a < 0 || size_t(a) >= e.doc.alignments.size()) return nullptr;
    Alignment& al = e.doc.alignments[size_t(a)];
    if (pi < 1 || size_t(pi) + 1 >= al.pis.size()) return nullptr;
    return &al;
}

// The spiral length proposed for a curve of radius r: 7776 / r (the comfort rule for 100 km/h)
// or a third of the radius when that is shorter, in whole metres and never below 20 m.
double defaultSpiralLength(double r) {
    // The two limits cross near r = 153. A radius of 300 gives min(25.92, 100), so 26; 100 gives
    // min(77.76, 33.3), so 33; 600 gives 12.96 and is raised to 20. The radius must be positive,
    // which cSpiral checks first.
    double b = std::min(7776.0 / r, r / 3.0);
    return b > 20 ? std::round(b) : 20.0;
}

} // namespace

std::unique_ptr<Command> cRadius() {
    struct C : W {
        int32_t alignment = -1, pi = -1;
        // Holds the current radius as the default, then the number entered.
        double radius = 0;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->onStart = needsAlignment;
    addPiSearch(self, "Clique perto do PI", [self](Editor& e) -> int32_t {
        self->radius = listValue(e.doc.alignments[size_t(self->alignment)].radii, self->pi);
        return kNext;
    });
    c->addNum("Raio da curva", &self->radius, false, [self](Editor& e) -> int32_t {
        Alignment* al = chosenAlignment(e, self->alignment, self->pi);
        if (!al) return kFinish;
        // A negative entry counts as 0, which removes the curve.
        double typed = std::max(0.0, self->radius);
        if (listValue(al->radii, self->pi) != typed) { // the radius it has takes no undo step
            e.pushUndo();
            // Resizing to one entry per PI makes the indexed write valid and fills the gaps with
            // 0.
            al->radii.resize(al->pis.size(), 0.0);
            al->radii[size_t(self->pi)] = typed;
            // The fitted radii and the length read below depend on this rebuild.
            al->rebuildElements();
        }
        double used = listValue(al->fitRadii, self->pi);
        std::string length = formatComma(alignmentLength(*al), 3);
        // The tolerance keeps rounding from raising the warning: 500 typed and 320 used warns, a
        // difference of 1e-9 does not.
        if (typed > 0 && used < typed - 1e-6)
            e.warn("Raio digitado: " + formatComma(typed, 3) + ". A curva nao cabe entre os PIs: o calculo usa " +
                    formatComma(used, 3) + " ate os PIs se afastarem (o digitado fica guardado). Extensao: " + length);
        else e.print("Raio aplicado: " + formatComma(typed, 3) + ". Extensao: " + length);
        return 0;
    });
    return c;
}

std::unique_ptr<Command> cSpiral() {
    struct C : W {
        int32_t alignment = -1, pi = -1;
        double length = 0;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->onStart = needsAlignment;
    addPiSearch(self, "Clique perto do PI da curva", [self](Editor& e) -> int32_t {
        const Alignment& al = e.doc.alignments[size_t(self->alignment)];
        double r = listValue(al.radii, self->pi);
        // Written as a negation so that a NaN radius is refused as well as zero and negative ones.
        if (!(r > 0)) {
            e.warn("Este PI nao tem curva: defina o raio antes (RAIO).");
            return kFinish;
        }
        double typed = listValue(al.spiralLengths, self->pi);
        // A stored length is offered again; a stored 0 brings up the computed proposal instead.
        self->length = typed > 0 ? typed : defaultSpiralLength(r);
        return kNext;
    });
    c->addNum("Comprimento da espiral Ls em metros (0 = curva circular simples)", &self->length, false,
              [self](Editor& e) -> int32_t {
                  Alignment* al = chosenAlignment(e, self->alignment, self->pi);
                  if (!al) return kFinish;
                  double typedLength = std::max(0.0, self->length);
                  if (listValue(al->spiralLengths, self->pi) != typedLength) { // as for the radius
                      e.pushUndo();
                      al->spiralLengths.resize(al->pis.size(), 0.0);
                      al->spiralLengths[size_t(self->pi)] = typedLength;
                      al->rebuildElements();
                  }
                  double typedRadius = listValue(al->radii, self->pi);
                  // Without a fitted entry the typed value stands in, where listValue would give 0
                  // and make the curve look reduced.
                  double g = self->pi < int32_t(al->fitRadii.size()) ? al->fitRadii[size_t(self->pi)] : typedRadius;
                  double o = self->pi < int32_t(al->fitSpiralLengths.size()) ? al->fitSpiralLengths[size_t(self->pi)]
                                                                             : typedLength;
                  // Spiral angle in radians is Ls / (2R): 60 m on a 300 m radius gives 0.1, shown
                  // as 5.730 degrees. A zero radius skips the division.
                  double angle = g > 0 ? o / (2 * g) * kRadToDeg : 0.0;
                  std::string text = "Espirais de " + formatComma(o, 3) + " m (raio " + formatComma(g, 3) +
                      ", angulo da espiral " + formatComma(angle, 3) +
                      " graus). Extensao do eixo: " + formatComma(alignmentLength(*al), 3) + ".";
                  // Either value falling short is enough: typed 300 and 60, fitted 300 and 45,
                  // counts as reduced.
                  const bool reduced = (typedRadius > 0 && g < typedRadius - 1e-6) || o < typedLength - 1e-6;
                  if (reduced)
                      text += " Curva reduzida para caber entre os PIs (digitado: raio " + formatComma(typedRadius, 3) +
                          ", espiral " + formatComma(typedLength, 3) + ").";
                  e.print(text, reduced ? LineKind::Warning : LineKind::Plain); // a curve cut down warns
                  return 0;
              });
    return c;
}

} // namespace kz
