// Fills the hooks of the command factory, which lower layers call
// through core/document/editor/editor_hooks.h.
#include "core/commands/api/make_command.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

namespace {

struct Install {
    Install() {
        EditorHooks& h = editorHooks();
        h.makeCommand.install([](const std::string& name) { return makeCommand(name); });
    }
} const install;

} // namespace

} // namespace kz
