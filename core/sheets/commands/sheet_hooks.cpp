// Fills the hooks of the sheets that the command shell calls (Enter on a selected view, Ctrl+P),
// the design modules reach (the standard frame of their sheets) and the memorial plots its plan
// page through, in core/document/editor/editor_hooks.h.
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/sheets/commands/standard_frame.h"
#include "core/sheets/plot/plot_pdf.h"

namespace kz {

const HookInstaller installed([](EditorHooks& h) {
    h.openViewDialog.install([](Editor& e, int32_t sheet, int32_t view) { e.openViewDialog(sheet, view); });
    h.openPlotDialog.install([](Editor& e) { e.openPlotDialog(); });
    h.placeStandardFrame.install([](Editor& e, int32_t sheet) { placeStandardFrame(e, sheet); });
    // Plot style 1, "Colorido".
    h.plotSheetPage.install([](Editor& e, Painter& p, const Sheet& s, double k) { plotSheetOnto(e, p, s, k, 1); });
});

} // namespace kz
