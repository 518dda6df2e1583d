#include "core/scripting/lisp_engine.h"

namespace kz {

void Lisp::evalString(LispEngine& /*engine*/, const std::string& /*text*/) {}

std::string lispLibraryText() { return {}; }

} // namespace kz
