#include "core/scripting/lisp_engine.h"

#include "core/document/editor/editor.h"

namespace kz {

void Lisp::evalString(LispEngine& /*engine*/, const std::string& /*text*/) {}

std::string lispLibraryText() { return {}; }

std::vector<std::string> lispCommandNames(const Editor& editor) {
    if (!editor.lispEngine) return {};
    return editor.lispEngine->commandNames();
}

} // namespace kz
