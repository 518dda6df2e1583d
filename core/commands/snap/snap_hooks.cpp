// Fills the hooks of the object-snap and tracking engine, which lower layers call
// through core/document/editor/editor_hooks.h.
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

namespace {

struct Install {
    Install() {
        EditorHooks& h = editorHooks();
        h.updateSnap.install([](Editor& e) { e.updateSnap(); });
    }
} const install;

} // namespace

} // namespace kz
