// Fills the hooks of the sheets that the command shell calls (Enter on a selected view, Ctrl+P),
// the design modules reach (the standard frame of their sheets) and the memorial plots its plan
// page through, in core/document/editor/editor_hooks.h.
#include <utility>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/records/sheet.h"
#include "core/sheets/commands/standard_frame.h"
#include "core/sheets/plot/plot_pdf.h"

namespace kz {

const HookInstaller installed([](EditorHooks& h) {
    h.openViewDialog.install([](Editor& e, int32_t sheet, int32_t view) { e.openViewDialog(sheet, view); });
    h.openPlotDialog.install([](Editor& e) { e.openPlotDialog(); });
    h.placeStandardFrame.install([](Editor& e, int32_t sheet) { placeStandardFrame(e, sheet); });
    // Plot style 1, "Colorido"; a page says what it found and that it shows a drawing out of
    // date, as PLOTAR does.
    h.plotSheetPage.install([](Editor& e, Painter& p, const Sheet& s, double k) {
        std::vector<int32_t> drawn;
        plotSheetSaying(e, p, s, k, 1, &drawn);
        warnOutOfDatePlotted(e, std::move(drawn), "a folha " + s.name);
    });
});

} // namespace kz
