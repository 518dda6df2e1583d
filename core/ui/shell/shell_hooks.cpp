// Fills the hooks of the interface shell: clicks and actions, the palette, the clean screen, the tabs and the command dialogs, which lower layers call
// through core/document/editor/editor_hooks.h.
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

const HookInstaller installed([](EditorHooks& h) {
    h.uiClick.install([](Editor& e, double x, double y) { return e.uiClick(x, y); });
    h.uiAction.install([](Editor& e, const std::string& action) { return e.uiAction(action); });
    h.viewer3dInOwnWindow.install([](const Editor& e) { return e.viewer3dInOwnWindow(); });
    h.openCommandDialog.install([](Editor& e, const std::string& name) { return e.openCommandDialog(name); });
    h.openCommandPalette.install([](Editor& e, const std::string& text) { e.openCommandPalette(text); });
    h.closeCommandPalette.install([](Editor& e) { e.closeCommandPalette(); });
    h.toggleCleanScreen.install([](Editor& e) { e.toggleCleanScreen(); });
    h.paletteTypeChar.install([](Editor& e, uint32_t unit) { return e.paletteTypeChar(unit); });
    h.closeTab.install([](Editor& e, int32_t tab, bool force) { return e.closeTab(tab, force); });
});

} // namespace kz
