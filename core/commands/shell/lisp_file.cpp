// Loading a Lisp file into the editor's interpreter, as the start-up file and CARREGAR need it.
#include <string>

#include "core/commands/shell/lisp_glue.h"
#include "core/commands/shell/lisp_turn_glue.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/scripting/lisp/lisp_engine.h"

namespace kz {

bool Editor::loadLispFile(const std::string& path) { return lispGlue().loadFile(*this, path); }

bool loadLispFileInto(Editor& editor, LispTurnEngine& engine, const std::string& path) {
    const size_t before = engine.commandNames().size();
    std::string error;
    // What the file's expressions draw as it loads is one routine, one undo step.
    RunCheckpoint step(editor, RunCheckpoint::InnerSteps::Routine);
    if (!engine.loadFile(path, error)) {
        editor.warn("; erro ao carregar " + path + ": " + error);
        return false;
    }
    const long long added = (long long)engine.commandNames().size() - (long long)before;
    editor.print("Carregado " + path + " (" + std::to_string(added) + " novo(s) comando(s)).");
    return true;
}

bool LispGlue::loadFile(Editor& editor, const std::string& path) {
    if (!editor.lisp.engine) {
        editor.warn("; erro ao carregar " + path + ": interpretador LISP ausente");
        return false;
    }
    return loadLispFileInto(editor, *editor.lisp.engine, path);
}

} // namespace kz
