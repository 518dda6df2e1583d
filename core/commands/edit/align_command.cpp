/*
 * Moves, turns and optionally scales the selection so that picked source points land as closely as
 * possible on their destinations. After the selection, steps 1 and 2 alternate to fill two
 * parallel lists, and step 3 asks about scaling once there are two pairs or more. The document
 * stays unchanged until apply runs; before that, the preview fits the pairs so far on every draw.
 */
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/commands/edit/edit_commands.h"
#include "core/commands/snap/dynamic_input.h"
#include "core/document/editor/editor.h"
#include "core/document/model/xform.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/geometry/base/geom2d.h"
#include "core/geometry/edit/pair_fit.h"
#include "core/paint/painter.h"
#include "core/document/model/document.h"

namespace kz {

namespace {

// Text beyond 255 characters is cut off. The format reaches snprintf as a variable, so each caller
// must match its specifiers to the argument types.
std::string formatted(const char* format, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

} // namespace

std::unique_ptr<Command> cAlign() {
    struct C : W {
        std::vector<Vec2> sources, destinations;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();

    auto apply = [self](Editor& e, bool withScale) -> int32_t {
        const PairFit fit = fitPointPairs(self->sources, self->destinations, withScale);
        const std::vector<int32_t> ids = selectionIds(e);
        const Vec2 shift = fit.destinationCentroid - fit.sourceCentroid;
        // Rotation and scale both leave the source centroid in place, so the final move is simply
        // the difference of the centroids. Sources (0,0), (2,0) with destinations (5,5), (5,7)
        // turn 90 degrees about (1,0) and then shift by (4,6), which takes (0,0) through (1,-1) to
        // (5,5).
        std::vector<Xform> steps{Xform::rotate(fit.sourceCentroid, fit.rotation)};
        if (std::fabs(fit.scale - 1) > 1e-15) steps.push_back(Xform::scale(fit.sourceCentroid, fit.scale));
        steps.push_back(Xform::move(shift));
        // The whole chain is tested before anything changes, so a refusal leaves the objects, the
        // undo history and the selection alone.
        if (!e.doc.transformKeepsFinite(ids, steps)) {
            e.warn(kTransformNotFiniteText);
            return kFinish;
        }
        // One undo step covers all the transforms that follow.
        e.pushUndo();
        for (const Xform& x : steps) e.doc.transformObjects(ids, x);
        e.print(withDecimalComma(formatted("ALINHAR: %zu par(es)  rotacao %.6f graus  escala %.8f  deslocamento (%.3f; %.3f)",
                                           self->sources.size(), fit.rotation * 180 / kPi, fit.scale, shift.x, shift.y)));
        const size_t n = std::min(self->sources.size(), self->destinations.size());
        // A single pair is a pure move that meets its target, so residuals are listed from two
        // pairs on. They are destination minus fitted point.
        if (n > 1)
            for (size_t i = 0; i < n; ++i) {
                const Vec2 t = fit.apply(self->sources[i]), d = self->destinations[i];
                e.print(withDecimalComma(formatted("  par %zu: residuo %.4f  (dE %.4f  dN %.4f)", i + 1,
                                                   distance(d, t), d.x - t.x, d.y - t.y)));
            }
        e.print(withDecimalComma(formatted("  RMS %.4f   maximo %.4f", fit.rms, fit.maxResidual)));
        e.selection.clear();
        return kFinish;
    };

    c->addSel([](Editor& e) {
        e.print(std::to_string(e.selection.size()) +
                " objeto(s). Indique pares origem -> destino (2 ou mais para girar).");
        return kNext;
    });
    c->addStep(
        kStepPoint,
        [self] {
            const size_t k = self->destinations.size();
            return "Ponto de ORIGEM " + std::to_string(k + 1) + (k > 0 ? " (Enter p/ aplicar)" : "");
        },
        [self, apply](Editor& e, const Input& in) -> int32_t {
            if (in.kind == kInputPoint) {
                self->sources.push_back(in.point);
                self->base = in.point;
                self->hasBase = true;
                return kNext;
            }
            const size_t k = self->destinations.size();
            // Enter without a pair ends the command. One pair fixes only a shift, so it is applied
            // at once; with two or more, step 3 asks about the scale first.
            if (k == 0) return kFinish;
            if (k == 1) return apply(e, false);
            return 3;
        });
    c->addStep(
        kStepPoint, [self] { return "Ponto de DESTINO " + std::to_string(self->sources.size()); },
        [self](Editor&, const Input& in) -> int32_t {
            // Enter is not accepted here, which keeps a source from being left without its
            // destination.
            if (in.kind != kInputPoint) return kStay;
            self->destinations.push_back(in.point);
            // The next source is unrelated to this destination, so nothing should be measured from
            // the old base point.
            self->hasBase = false;
            return 1;
        });
    c->addStep(
        kStepNumber, [] { return std::string("Ajustar escala pelos pontos? [Sim/Nao] <N>"); },
        [apply](Editor& e, const Input& in) -> int32_t {
            const std::string word = in.kind == kInputText ? upperAscii(trim(in.text)) : std::string();
            return apply(e, !word.empty() && word[0] == 'S');
        });

    c->previewFn = [self](Editor& e, Painter& p, Vec2 cursor) {
        const bool placing = self->stepIndex == 2;
        p.setPen(0xff00c8ffu, 1, true);
        for (size_t i = 0; i < self->destinations.size() && i < self->sources.size(); ++i)
            e.drawWorldLine(p, self->sources[i], self->destinations[i]);
        if (placing && !self->sources.empty()) drawRubberBand(e, p, self->sources.back(), cursor);
        std::vector<Vec2> tentative = self->destinations;
        // The cursor acts as the destination of the latest source, so the selection is seen moving
        // before the click.
        if (placing) tentative.push_back(cursor);
        if (tentative.empty()) return;
        // While a source is being picked the lists are equally long; the cut keeps the fit on
        // complete pairs in any case.
        const std::vector<Vec2> from(self->sources.begin(),
                                     self->sources.begin() +
                                         std::ptrdiff_t(std::min(tentative.size(), self->sources.size())));
        // Fitted without scale, since that question comes last; the result can therefore differ in
        // size from the preview if the answer is S.
        const PairFit fit = fitPointPairs(from, tentative, false);
        const Vec2 centre = fit.sourceCentroid, shift = fit.destinationCentroid - fit.sourceCentroid;
        const double angle = fit.rotation;
        e.drawTransformedSelection(p, [centre, shift, angle](Entity& x) {
            x.rotate(centre, angle);
            x.move(shift);
        });
    };
    return c;
}

} // namespace kz
