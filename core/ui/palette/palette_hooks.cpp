// Fills the hooks of the command palette's keys, which lower layers call
// through core/document/editor/editor_hooks.h.
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

const HookInstaller installed([](EditorHooks& h) {
    h.paletteKey.install([](Editor& e, Key key) { return e.paletteKey(key); });
});

} // namespace kz
