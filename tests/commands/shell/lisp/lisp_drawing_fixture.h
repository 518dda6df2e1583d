#pragma once
#include <string>

#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "tests/commands/command_session.h"

namespace kztest {

// A drawing session (the real commands, snaps off) whose typed Lisp runs on the editor's real
// engine, with the drawing builtins.
class LispDrawing : public CommandSession {
protected:
    // Evaluates a typed expression and gives the line it printed (the value, or the error).
    std::string eval(const std::string& text) {
        ed->lispEval(text);
        return lastLine();
    }
    size_t entities() const { return ed->doc.entities.size(); }
    size_t undoSteps() const { return ed->undoStack.size(); }
};

} // namespace kztest
