/*
 * Routes the editor's Lisp calls to one glue object held in the process state, and gives the base
 * glue's fallback answers. Editor::lispEval and Editor::lispRunCommand both go through lispGlue(),
 * so replacing the glue redirects them for every editor at once. The base evaluates nothing, yet
 * its command names, busy state and cancelling still consult the editor's engine when there is
 * one.
 */
#include "core/commands/shell/lisp_glue.h"
#include "core/commands/shell/lisp_turn_glue.h"

#include <algorithm>

#include "core/document/editor/editor.h"
#include "core/host/process_state.h"
#include "core/scripting/lisp/lisp_engine.h"

namespace kz {

namespace {

const char* const kNoLisp = "; LISP indisponivel nesta versao";

// The default is made on first use, and again on the first call after setLispGlue(nullptr). The
// process state owns the object, so fetch the reference anew rather than keep it across a
// replacement.
LispGlue& installed() {
    std::shared_ptr<LispGlue>& glue = processState().lispGlue;
    if (!glue) glue = std::make_shared<TurnLispGlue>();
    return *glue;
}

} // namespace

std::vector<std::string> lispCommandNames(const Editor& editor) { return lispGlue().commandNames(editor); }

void LispGlue::evaluate(Editor& editor, const std::string& /*expression*/) { editor.warn(kNoLisp); }

bool LispGlue::evaluateAnswer(Editor& editor, const std::string& /*expression*/, LispAnswer& /*answer*/) {
    editor.warn(kNoLisp);
    return false;
}

bool LispGlue::runCommand(Editor& /*editor*/, const std::string& /*name*/) { return false; }

std::vector<std::string> LispGlue::commandNames(const Editor& editor) {
    if (!editor.lisp.engine) return {};
    std::vector<std::string> names = editor.lisp.engine->commandNames();
    std::sort(names.begin(), names.end());
    return names;
}

void LispGlue::answerPendingRequest(Editor& editor) { editor.lisp.requestPending = false; }

void LispGlue::cancelPendingRequest(Editor& editor) {
    editor.lisp.requestPending = false;
    if (editor.lisp.engine) editor.lisp.engine->cancel();
}

bool LispGlue::busy(const Editor& editor) const { return editor.lisp.engine && !editor.lisp.engine->idle(); }

std::vector<std::pair<std::string, std::string>> LispGlue::routineDescriptions(const Editor& /*editor*/) { return {}; }

void Editor::lispEval(const std::string& text) { lispGlue().evaluate(*this, text); }

bool Editor::lispRunCommand(const std::string& name) { return lispGlue().runCommand(*this, name); }

LispGlue& lispGlue() { return installed(); }

void setLispGlue(std::unique_ptr<LispGlue> glue) { processState().lispGlue = std::move(glue); }

} // namespace kz
