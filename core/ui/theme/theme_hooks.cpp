// Fills the hooks of the interface theme, which lower layers call
// through core/document/editor/editor_hooks.h.
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

const HookInstaller installed([](EditorHooks& h) {
    h.drawingBackground.install([](const Editor& e) { return e.drawingBackground(); });
    h.applyUiTheme.install([](Editor& e) { return e.applyUiTheme(); });
});

} // namespace kz
