// Fills the hooks of the property forms, which lower layers call
// through core/document/editor/editor_hooks.h.
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

const HookInstaller installed([](EditorHooks& h) {
    h.openLegendDialog.install([](Editor& e) { e.openLegendDialog(); });
    h.openLineweightDialog.install([](Editor& e) { e.openLineweightDialog(); });
    h.openPointTypeDialog.install([](Editor& e) { e.openPointTypeDialog(); });
    h.openUtmDialog.install([](Editor& e) { e.openUtmDialog(); });
    h.openSurfaceProps.install([](Editor& e, int32_t surface) { e.openSurfaceProps(surface); });
});

} // namespace kz
