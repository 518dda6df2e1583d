// VISTA and EXAGERO3D: the presets of the 3D view and its vertical exaggeration.
#include <cmath>

#include "core/commands/api/step_machine.h"
#include "core/commands/draw/draw_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/text/text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/coordinate_range.h"

namespace kz {

// A click or a plain Enter passes an empty name on, leaving the choice of view to setView.
std::unique_ptr<Command> cVista() {
    auto c = std::make_unique<W>();
    c->addP("Vista [PLANTA/SO/SE/NE/NO/N/S/L/O/TOPO]", [](Editor& e, const Input& in) -> int32_t {
        e.setView(in.kind == kInputText ? trim(in.text) : std::string());
        return kFinish;
    });
    return c;
}

DialogField verticalExaggerationField(double value) {
    return numberField("Exagero vertical", value).above(0).below(kCoordinateLimit);
}

std::unique_ptr<Command> cExaggeration() {
    auto c = std::make_unique<W>();
    c->addP("Exagero vertical", [](Editor& e, const Input& in) -> int32_t {
         double k = 0;
         if (in.kind != kInputText) return kFinish;
         // The 1 is only a filler that the typed text replaces; the field is built for its label
         // and its bounds, which the dialog form shares.
         DialogField typed = verticalExaggerationField(1);
         typed.value = trim(in.text);
         // Refused with the line the form gives, never waited on without a word.
         if (const std::string refusal = fieldRefusal(typed); !refusal.empty()) {
             e.warn(refusal);
             return kStay;
         }
         if (!parseNum(typed.value, k)) return kStay;
         // Stored before the view is refreshed, so that the fit or the preset works with the new
         // factor. When no 3D view is active, the SO preset opens one to make the change visible.
         e.cam3dExaggeration = k;
         if (e.view3dActive) e.fit3dView();
         else e.setView("SO");
         return kFinish;
     }).acceptsNumber = true;
    return c;
}

} // namespace kz
