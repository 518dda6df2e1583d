// The interpreter in its least form until the Lisp interpreter is built: it evaluates nothing and
// the built-in library is empty.
#include "core/scripting/lisp_engine.h"

namespace kz {

void Lisp::evalString(LispEngine& /*engine*/, const std::string& /*text*/) {}

std::string lispLibraryText() { return {}; }

} // namespace kz
