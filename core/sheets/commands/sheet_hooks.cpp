// Fills the hooks of the sheets that the command shell calls (Enter on a selected view, Ctrl+P)
// through core/document/editor/editor_hooks.h.
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

const HookInstaller installed([](EditorHooks& h) {
    h.openViewDialog.install([](Editor& e, int32_t sheet, int32_t view) { e.openViewDialog(sheet, view); });
    h.openPlotDialog.install([](Editor& e) { e.openPlotDialog(); });
});

} // namespace kz
