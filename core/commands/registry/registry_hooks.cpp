// Fills the hooks of the command factory, which lower layers call
// through core/document/editor/editor_hooks.h.
#include "core/commands/api/make_command.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

const HookInstaller installed([](EditorHooks& h) {
    h.makeCommand.install([](const std::string& name) { return makeCommand(name); });
});

} // namespace kz
