// Fills the hooks of the 3D viewer panel's mouse and of the view cube's box, which lower layers call
// through core/document/editor/editor_hooks.h.
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/ui/view3d/view_cube.h"

namespace kz {

const HookInstaller installed([](EditorHooks& h) {
    h.viewer3dMouse.install([](Editor& e, ViewerMouseEvent event, MouseButton button, double x, double y, bool shift,
                               double delta) { return e.viewer3dMouse(event, button, x, y, shift, delta); });
    // Shown when the last frame drew it: its buttons are among the frame's hit regions.
    h.viewCubeBox.install([](const Editor& e) {
        for (const HitRegion& r : e.hitRegions)
            if (r.action.rfind("vc:", 0) == 0 || r.action.rfind("vcrot:", 0) == 0) return viewCubeBox(e);
        return Box{};
    });
});

} // namespace kz
