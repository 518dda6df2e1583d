// Fills the hooks of the point-style and surface-style editors, which lower layers call
// through core/document/editor/editor_hooks.h.
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

const HookInstaller installed([](EditorHooks& h) {
    h.openPointStyleEditor.install(
        [](Editor& e, const std::string& style, bool isNew) { e.openPointStyleEditor(style, isNew); });
    h.openStyleEditor.install([](Editor& e, const std::string& style, bool isNew) { e.openStyleEditor(style, isNew); });
});

} // namespace kz
