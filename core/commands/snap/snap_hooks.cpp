// Fills the hooks of the object-snap and tracking engine, which lower layers call
// through core/document/editor/editor_hooks.h.
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

const HookInstaller installed([](EditorHooks& h) { h.updateSnap.install([](Editor& e) { e.updateSnap(); }); });

} // namespace kz
