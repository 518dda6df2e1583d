/*
 * Turns a line or polyline into a horizontal alignment through a short sequence of prompts. The
 * source comes from the current selection or from a pick, then the default radius and the start
 * station are asked for. Only the source's id is kept between prompts, and the last one looks it
 * up again, builds the alignment and adds it to the document.
 */
#include <cmath>

#include "core/commands/alignment/alignment_commands.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"

namespace kz {

namespace {

bool isAxisSource(const Entity* e) { return e && (e->type == EntLine || e->type == EntPolyline); }

// The vertices as PIs in order; repeated vertices in a row would give a leg of no direction.
std::vector<Vec2> axisPis(const Entity& e) {
    // Only x and y are compared, so vertices differing in elevation alone merge: (0,0,5), (0,0,9),
    // (10,0,0) give two PIs.
    std::vector<Vec2> pis;
    for (const Vec3& v : e.vertices) {
        Vec2 p{v.x, v.y};
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!pis.empty() && distance(pis.back(), p) <= 1e-9) continue;
        pis.push_back(p);
    }
    if (e.type == EntLine && pis.size() > 2) pis.resize(2);
    return pis;
}

} // namespace

std::unique_ptr<Command> cAlignment() {
    struct C : W {
        int32_t objectId = 0;
        double radius = 0;
        double startStation = 0;
    };
    auto c = std::make_unique<C>();
    // The callbacks are stored in the command itself, so they hold a plain pointer to it rather
    // than ownership.
    C* self = c.get();
    self->radius = alignmentCommandValues().defaultRadius;
    c->onStart = [self](Editor& e) {
        // std::set keeps the selection in ascending id order.
        for (int32_t id : e.selection)
            if (isAxisSource(std::as_const(e.doc).findEntity(id))) {
                self->objectId = id;
                // With a usable object already selected, the prompts start at the radius, past the
                // pick step at index 0.
                self->firstStep = 1;
                break;
            }
        return true;
    };
    c->addStep(
        kStepPick, [] { return std::string("Selecione a polilinha/linha do eixo (PIs)"); },
        [self](Editor& e, const Input& in) -> int32_t {
            if (in.kind != kInputPicked) return kFinish;
            if (!isAxisSource(std::as_const(e.doc).findEntity(in.objectId))) {
                e.print("Selecione uma polilinha ou linha.");
                return kStay;
            }
            self->objectId = in.objectId;
            e.selection.insert(in.objectId);
            return kNext;
        });
    c->addNum("Raio padrao das curvas horizontais (0 = sem curva)", &self->radius);
    c->addNum("Estaca inicial (m)", &self->startStation, false, [self](Editor& e) -> int32_t {
        const Entity* source = std::as_const(e.doc).findEntity(self->objectId);
        if (!isAxisSource(source)) return kFinish;
        Alignment al;
        al.pis = axisPis(*source);
        if (al.pis.size() < 2) {
            e.warn("A linha nao tem dois vertices distintos.");
            return kFinish;
        }
        // Taken after the checks above, so a refused source leaves no undo step.
        e.pushUndo();
        alignmentCommandValues().defaultRadius = self->radius;
        al.name = newAlignmentName(e.doc.alignments);
        al.layer = "C-EIXO";
        al.startStation = self->startStation;
        al.radii.assign(al.pis.size(), self->radius);
        // The end PIs have no deflection to round: four PIs with radius 50 get 0, 50, 50, 0. The
        // two-PI check above guarantees both ends exist.
        al.radii.front() = al.radii.back() = 0;
        al.rebuildElements();
        e.doc.alignments.push_back(std::move(al));
        e.doc.assignIds();
        e.selection.clear();
        // al has been moved from, so the report reads the stored alignment.
        const Alignment& made = e.doc.alignments.back();
        double length = alignmentLength(made), end = made.startStation + length;
        e.print(made.name + " criado: extensao " + formatComma(length, 3) + " m, " + std::to_string(made.pis.size()) +
                " PIs. Estaca final " + stationText(end, made.stationInterval) + " (" + kmStationText(end) + ")");
        return kFinish;
    });
    return c;
}

} // namespace kz
