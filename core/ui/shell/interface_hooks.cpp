/*
 * Fills the program-wide hook table with captureless lambdas that forward to the Editor passed in
 * each call, so installing them needs no editor.
 */
#include "core/ui/shell/interface_hooks.h"

#include <utility>

#include "core/document/editor/editor.h"
#include "core/host/process_state.h"

namespace kz {

void installInterfaceHooks() {
    // Bound by reference so the assignments land in the shared state; a repeated call just
    // overwrites the same hooks.
    InterfaceHooks& h = processState().interfaceHooks;
    h.listPopup = [](Editor& ed, double x, double y, double width, std::vector<std::string> items,
                     std::function<void(Editor&, int32_t)> onPick) {
        ed.openListPopup(x, y, width, std::move(items), std::move(onPick), -1);
    };
    h.viewDialog = [](Editor& ed, int32_t sheet, int32_t view) { ed.openViewDialog(sheet, view); };
    h.plotDialog = [](Editor& ed) { ed.openPlotDialog(); };
    h.closeTab = [](Editor& ed, int32_t tab, bool force) { ed.closeTab(tab, force); };
}

} // namespace kz
