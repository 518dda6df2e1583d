/*
 * Makes parallel copies of picked objects, one after another, at a single distance. Step 0 asks
 * for the distance, step 1 picks the source and step 2 takes the side, then control returns to
 * step 1 until the user ends it. The side step and the preview call the same offset function, one
 * with the click and the other with the cursor.
 */
#include "core/commands/api/step_machine.h"
#include "core/commands/edit/edit_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/view/draw_entity.h"
#include "core/geometry/edit/offset_entity.h"
#include "core/document/model/document.h"

namespace kz {

std::unique_ptr<Command> cOffset() {
    struct C : W {
        int32_t picked = 0;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    // Points into the process-wide values, so a typed distance becomes the starting value of the
    // next run.
    double* distance = &editCommandValues().offsetDistance;
    c->onStart = [](Editor& e) {
        e.selection.clear();
        return true;
    };
    c->addNum("Distancia de offset", distance);
    c->addStep(
        kStepPick, [] { return std::string("Selecione o objeto (Enter p/ terminar)"); },
        [self](Editor& e, const Input& in) -> int32_t {
            if (in.kind != kInputPicked) return kFinish;
            if (in.objectId == 0) {
                e.warn("Nenhum objeto.");
                return kStay;
            }
            self->picked = in.objectId;
            e.selection.insert(in.objectId);
            return kNext;
        });
    c->addP("Clique no lado do offset", [self, distance](Editor& e, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kStay;
        const Entity* source = std::as_const(e.doc).findEntity(self->picked);
        Entity copy;
        // The copy is built before pushUndo, so an object that cannot be offset leaves no undo
        // step.
        if (source && offsetEntity(*source, *distance, in.point, copy)) {
            e.pushUndo();
            e.doc.addEntity(std::move(copy));
        } else {
            e.warn("Nao e possivel fazer offset deste objeto.");
        }
        e.selection.clear();
        // The index of the pick step: the distance is not asked again, and the next offset gets
        // its own undo step.
        return 1;
    });
    c->previewFn = [self, distance](Editor& e, Painter& p, Vec2 cursor) {
        if (self->stepIndex != 2) return;
        const Entity* source = std::as_const(e.doc).findEntity(self->picked);
        Entity copy;
        if (source && offsetEntity(*source, *distance, cursor, copy)) drawEntity(e, p, copy, 0xffffc896u, 1);
    };
    return c;
}

} // namespace kz
