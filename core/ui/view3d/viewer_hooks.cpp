// Fills the hooks of the 3D viewer panel's mouse, which lower layers call
// through core/document/editor/editor_hooks.h.
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

const HookInstaller installed([](EditorHooks& h) {
    h.viewer3dMouse.install([](Editor& e, ViewerMouseEvent event, MouseButton button, double x, double y, bool shift,
                               double delta) { return e.viewer3dMouse(event, button, x, y, shift, delta); });
});

} // namespace kz
