// Fills the hooks of the command run, the command-line rows, the aliases and the assistant poll, which lower layers call
// through core/document/editor/editor_hooks.h.
#include "core/commands/api/command_catalog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

const HookInstaller installed([](EditorHooks& h) {
    h.aiPoll.install([](Editor& e) { return e.aiPoll(); });
    h.setUserAliases.install([](const std::string& text) { setUserAliases(text); });
    h.deliverInput.install([](Editor& e, const Input& in) { e.deliverInput(in); });
    h.afterCommandStep.install([](Editor& e) { e.afterCommandStep(); });
    h.pumpQueuedInputs.install([](Editor& e) { e.pumpQueuedInputs(); });
    h.setCommandRows.install([](Editor& e, int32_t rows, bool save) { e.setCommandRows(rows, save); });
});

} // namespace kz
