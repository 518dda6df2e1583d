// HACHURAEDIT: the hatch dialog on a selected or picked hatch or multi-polygon.
#include <memory>
#include <string>

#include "core/commands/api/step_machine.h"
#include "core/commands/hatch/hatch_builders.h"
#include "core/commands/hatch/hatch_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/edit/region_area.h"

namespace kz {

namespace {

void openAfter(Editor& ed, int32_t id) {
    ed.deferredCall = [&ed, id] { openHatchDialogFor(ed, id); };
}

// A click on nothing takes the last visible hatch, in drawing order, whose region holds it.
int32_t picked(Editor& ed, const Input& in) {
    if (in.kind != kInputPicked) return kFinish;
    const Entity* e = ed.doc.findEntity(in.objectId);
    if (in.objectId == 0) {
        for (const Entity& x : ed.doc.entities.items())
            if (x.type == EntHatch && ed.doc.isVisible(x) && pointInLoops(x.loops, in.point)) e = &x;
    }
    if (!e || e->type != EntHatch) {
        ed.warn("Nao e uma hachura.");
        return kStay;
    }
    openAfter(ed, e->id);
    return kFinish;
}

} // namespace

std::unique_ptr<Command> cHatchEdit() {
    auto c = std::make_unique<W>();
    c->onStart = [](Editor& ed) {
        if (ed.selection.size() != 1) return true;
        const Entity* e = std::as_const(ed.doc).findEntity(*ed.selection.begin());
        if (!e || e->type != EntHatch) return true;
        openAfter(ed, e->id);
        return false;
    };
    c->addStep(kStepPick, [] { return std::string("Selecione a hachura ou MPOLIGONO"); }, picked);
    return c;
}

} // namespace kz
