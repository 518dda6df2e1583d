#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "core/commands/api/command.h"
#include "core/commands/shell/command_shell.h"
#include "core/commands/shell/lisp_glue.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/scripting/lisp/lisp_engine.h"

namespace kz {

namespace {

// The running command after an exception in a handler: it is cancelled through its own cancel
// operation, so that a Lisp routine waiting for it is released, then freed. No step may throw:
// the Editor is already in a state nobody planned for.
void cancelAfterError(Editor& ed, bool outermost) {
    if (outermost) {
        // Nothing of the Editor is on the stack any more; counts the exception skipped are void.
        ed.commandDepth = 0;
        ed.inputDepth = 0;
    }
    if (ed.activeCommand) {
        std::unique_ptr<Command> command = std::move(ed.activeCommand);
        try {
            command->cancel(ed);
        } catch (...) {}
        if (ed.commandDepth > 0) ed.retiredCommands.push_back(std::move(command));
    }
    if (ed.commandDepth > 0) return;
    ed.retiredCommands.clear();
    ed.answerQueue.clear();
    if (ed.deferredCall) {
        std::function<void()> call = std::move(ed.deferredCall);
        ed.deferredCall = nullptr;
        try {
            call();
        } catch (...) {}
    }
    if (ed.lisp.requestPending && lispGlue().busy(ed)) {
        try {
            lispGlue().cancelPendingRequest(ed);
        } catch (...) {}
    }
}

} // namespace

void recoverFromHandlerError(Editor& editor, const std::exception* error, bool outermost) {
    try {
        if (error) {
            editor.warn(std::string("; erro interno: ") + error->what() + " (operacao cancelada)");
        } else {
            editorHooks().writeAllRecoveryCopies(editor);
            editor.warn("; erro interno (operacao cancelada; copia de recuperacao gravada)");
        }
    } catch (...) {}
    cancelAfterError(editor, outermost);
}

} // namespace kz
