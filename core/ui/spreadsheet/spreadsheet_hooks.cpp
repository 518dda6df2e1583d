// Fills the hooks of the spreadsheet window, which the dialog stack and the Toolspace call
// through core/document/editor/editor_hooks.h.
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

const HookInstaller installed([](EditorHooks& h) {
    h.tableAction.install([](Editor& e, const std::string& action) { return e.tableAction(action); });
    h.commitTableCellEdit.install([](Editor& e) { e.commitTableCellEdit(); });
    h.tableEditNextCell.install([](Editor& e, int32_t row, int32_t col) { e.tableEditNextCell(row, col); });
    h.paintTableWindow.install([](Editor& e, Painter& p, Dialog& d, bool isTop) { e.paintTableWindow(p, d, isTop); });
});

} // namespace kz
