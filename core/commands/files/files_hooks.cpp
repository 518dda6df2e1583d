// Fills the hooks of the window title, the document tabs and the recovery copies, which lower layers call
// through core/document/editor/editor_hooks.h.
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

const HookInstaller installed([](EditorHooks& h) {
    h.updateTitle.install([](Editor& e) { e.updateTitle(); });
    h.newTab.install([](Editor& e) { e.newTab(); });
    h.switchTab.install([](Editor& e, int32_t tab) { e.switchTab(tab); });
    h.tabModified.install([](const Editor& e, int32_t tab) { return e.tabModified(tab); });
    h.writeAllRecoveryCopies.install([](Editor& e) { e.writeAllRecoveryCopies(); });
});

} // namespace kz
