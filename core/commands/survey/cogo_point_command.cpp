/*
 * Runs three prompts in a loop, position, elevation and description, and turns each round into one
 * COGO point appended to the document. The steps share a state object that the command owns,
 * reached through a raw pointer captured by their lambdas.
 */
#include <algorithm>
#include <limits>
#include <string>

#include "core/commands/api/step_machine.h"
#include "core/commands/survey/survey_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/point_numbers.h"

namespace kz {

std::unique_ptr<Command> cCogo() {
    struct C : W {
        Vec2 location;
        double elevation = 0; // kept from one point to the next
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->addP("Local do ponto (Enter p/ terminar)", [self](Editor& e, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        self->location = in.point;
        double z = 0;
        // A separate z keeps the previous point's elevation when there is no surface or the click
        // falls outside it.
        if (!e.doc.surfaces.empty() && e.doc.surfaces.front().elevationAt(in.point, z)) self->elevation = z;
        return kNext;
    });
    c->addNum("Cota", &self->elevation);
    c->addStep(
        kStepText, [] { return std::string("Descricao (Enter = vazia)"); },
        [self](Editor& e, const Input& in) -> int32_t {
            CogoPoint p;
            p.number = PointNumbers(e.doc.points).next();
            // A number of 0 means none is left, so the command ends before the document is
            // touched.
            if (p.number == 0) {
                e.warn("Numero de ponto esgotado.");
                return kFinish;
            }
            p.easting = self->location.x;
            p.northing = self->location.y;
            p.elevation = self->elevation;
            if (in.kind == kInputText) p.description = in.text;
            e.pushUndo();
            e.doc.points.push_back(p);
            e.print("Ponto " + std::to_string(p.number) + " criado.");
            // Going back to step 0 asks for the next point.
            return 0;
        });
    return c;
}

} // namespace kz
