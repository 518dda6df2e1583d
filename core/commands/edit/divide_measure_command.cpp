/*
 * Places point entities along one picked curve, either at the divisions of a segment count or at a
 * fixed interval. Control runs from the pick step, which stores the object's id, to a number step
 * that writes the value and then calls the placing handler. That handler looks the curve up again
 * by id, works out distances and positions, and only then changes the drawing.
 */
#include <utility>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/commands/edit/edit_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/text/number_text.h"
#include "core/geometry/edit/path_points.h"
#include "core/document/model/document.h"

namespace kz {

std::unique_ptr<Command> cDivMeasure(bool divide) {
    struct C : W {
        int32_t picked = 0;
        double value = 0;
        bool divide = false;
    };
    auto c = std::make_unique<C>();
    // The handlers keep this raw pointer because c itself is moved out on return; the object stays
    // at the same heap address.
    C* self = c.get();
    c->divide = divide;
    c->value = divide ? 10 : 20;
    c->onStart = [](Editor& e) {
        e.selection.clear();
        return true;
    };
    c->addStep(
        kStepPick, [] { return std::string("Selecione o objeto"); },
        [self](Editor& e, const Input& in) -> int32_t {
            if (in.kind != kInputPicked) return kFinish;
            const Entity* t = std::as_const(e.doc).findEntity(in.objectId);
            // The order of the entity type values matters here: types after EntArc are refused,
            // and the step waits for another pick.
            if (!t || t->type > EntArc) {
                e.print("Selecione linha, polilinha, arco ou circulo.");
                return kStay;
            }
            self->picked = in.objectId;
            e.selection.insert(in.objectId);
            return kNext;
        });
    const auto placed = [self](Editor& e) -> int32_t {
        const Entity* t = std::as_const(e.doc).findEntity(self->picked);
        e.selection.clear();
        // Written as a negated comparison so that NaN is turned away together with zero and
        // negative values.
        if (!t || !(self->value > 0)) return kFinish;
        const double total = t->length();
        std::vector<double> at;
        const bool fits = self->divide ? divideDistances(total, self->value, kMaxPlacedPoints, at)
                                       : measureDistances(total, self->value, kMaxPlacedPoints, at);
        if (!fits) {
            e.warn("Pontos demais (mais de " + std::to_string(kMaxPlacedPoints) + "): use um valor " +
                    (self->divide ? "menor." : "maior."));
            return kFinish;
        }
        // Positions are computed before the first addEntity: t points into the document's entity
        // storage, which may move as entities are added.
        const std::vector<Vec3> places = pointsAlong(*t, at);
        e.pushUndo();
        const std::string layer = e.doc.currentLayer;
        for (Vec3 p : places) {
            Entity point = makeEntity(EntPoint, layer);
            point.vertices = {p};
            e.doc.addEntity(std::move(point));
        }
        // The count of points placed: a distance that falls off the curve places none.
        e.print(std::to_string(places.size()) + " pontos criados (comprimento total " + formatComma(total, 3) + ").");
        return kFinish;
    };
    // The count of segments is a whole number; the interval a length.
    if (divide) c->addWholeNum("Numero de segmentos", &c->value, placed);
    else c->addNum("Comprimento do intervalo", &c->value, false, placed);
    return c;
}

} // namespace kz
