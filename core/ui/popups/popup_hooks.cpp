// Fills the hooks of the context and object-snap menus, which lower layers call
// through core/document/editor/editor_hooks.h.
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

const HookInstaller installed([](EditorHooks& h) {
    h.openContextMenu.install([](Editor& e, double x, double y) { e.openContextMenu(x, y); });
    h.openOsnapMenu.install([](Editor& e, double x, double y) { e.openOsnapMenu(x, y); });
});

} // namespace kz
