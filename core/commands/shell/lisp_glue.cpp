#include "core/commands/shell/lisp_glue.h"

#include <algorithm>

#include "core/document/editor/editor.h"
#include "core/scripting/lisp_engine.h"

namespace kz {

namespace {

const char* const kNoLisp = "; LISP indisponivel nesta versao";

std::unique_ptr<LispGlue>& installed() {
    static std::unique_ptr<LispGlue> glue = std::make_unique<LispGlue>();
    return glue;
}

} // namespace

void LispGlue::evaluate(Editor& editor, const std::string& /*expression*/) { editor.print(kNoLisp); }

bool LispGlue::evaluateAnswer(Editor& editor, const std::string& /*expression*/, LispAnswer& /*answer*/) {
    editor.print(kNoLisp);
    return false;
}

bool LispGlue::runCommand(Editor& /*editor*/, const std::string& /*name*/) { return false; }

std::vector<std::string> LispGlue::commandNames(const Editor& editor) {
    std::vector<std::string> names = lispCommandNames(editor);
    std::sort(names.begin(), names.end());
    return names;
}

void LispGlue::answerPendingRequest(Editor& editor) { editor.lispRequestPending = false; }

void LispGlue::cancelPendingRequest(Editor& editor) {
    editor.lispRequestPending = false;
    if (editor.lispEngine) editor.lispEngine->cancel();
}

LispGlue& lispGlue() { return *installed(); }

void setLispGlue(std::unique_ptr<LispGlue> glue) {
    installed() = glue ? std::move(glue) : std::make_unique<LispGlue>();
}

} // namespace kz
