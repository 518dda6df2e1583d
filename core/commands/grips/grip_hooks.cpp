// Fills the hooks of the grips under the cursor and the command that drags one, which lower layers call
// through core/document/editor/editor_hooks.h.
#include "core/commands/api/grip_command.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

const HookInstaller installed([](EditorHooks& h) {
    h.gripAt.install([](const Editor& e, Vec2 screen, Grip& out) { return e.gripAt(screen, out); });
    h.gripCommand.install(
        [](int32_t id, int32_t index, bool midpoint, Vec2 point) { return gripCommand(id, index, midpoint, point); });
});

} // namespace kz
