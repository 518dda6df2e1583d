#pragma once

namespace kz {

// The built-in patterns (SOLID, ANSI31 ... AGUA) as .pat text.
const char* builtinPatternText();

} // namespace kz
