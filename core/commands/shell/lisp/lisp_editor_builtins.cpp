/*
 * Registers the drawing builtins with an editor's Lisp engine and looks up the editor an
 * interpreter works on.
 */
#include "core/commands/shell/lisp/lisp_editor_builtins.h"

#include <string>

#include "core/document/editor/editor.h"
#include "core/scripting/lisp/lisp_engine.h"

namespace kz {

Editor& lispEditorOf(Lisp& lisp, const char* name) {
    if (!lisp.editor) throw LispError(std::string(name) + ": sem editor");
    return *lisp.editor;
}

void addEditorLispBuiltins(Editor& editor) {
    // Without an engine the flag stays false, so a later call can still register them.
    if (editor.lisp.editorBuiltins || !editor.lisp.engine) return;
    Lisp& lisp = *editor.lisp.engine;
    defineEntityBuiltins(lisp);
    defineSelectionBuiltins(lisp);
    defineVariableBuiltins(lisp);
    defineSurveyLispBuiltins(lisp);
    defineCommandBuiltin(lisp);
    editor.lisp.editorBuiltins = true;
}

} // namespace kz
