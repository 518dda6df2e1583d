// Fills the hooks of the settings dialog, which lower layers call
// through core/document/editor/editor_hooks.h.
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

const HookInstaller installed([](EditorHooks& h) {
    h.openSettings.install([](Editor& e, int32_t page) { e.openSettings(page); });
});

} // namespace kz
