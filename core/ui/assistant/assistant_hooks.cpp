// Fills the hook of the assistant's window buttons, which the dialog stack calls through
// core/document/editor/editor_hooks.h.
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

const HookInstaller installed([](EditorHooks& h) {
    h.assistantAction.install([](Editor& e, const std::string& action) { e.assistantAction(action); });
});

} // namespace kz
