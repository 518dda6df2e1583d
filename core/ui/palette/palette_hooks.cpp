// Fills the hooks of the command palette's keys, which lower layers call
// through core/document/editor/editor_hooks.h.
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

namespace {

struct Install {
    Install() {
        EditorHooks& h = editorHooks();
        h.paletteKey.install([](Editor& e, Key key) { return e.paletteKey(key); });
    }
} const install;

} // namespace

} // namespace kz
