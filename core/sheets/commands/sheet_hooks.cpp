// Fills the hooks of the sheets that the command shell calls (Enter on a selected view, Ctrl+P)
// and the design modules reach (the standard frame of their sheets) through
// core/document/editor/editor_hooks.h.
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/sheets/commands/standard_frame.h"

namespace kz {

const HookInstaller installed([](EditorHooks& h) {
    h.openViewDialog.install([](Editor& e, int32_t sheet, int32_t view) { e.openViewDialog(sheet, view); });
    h.openPlotDialog.install([](Editor& e) { e.openPlotDialog(); });
    h.placeStandardFrame.install([](Editor& e, int32_t sheet) { placeStandardFrame(e, sheet); });
});

} // namespace kz
