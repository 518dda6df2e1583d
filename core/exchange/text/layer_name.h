#pragma once
#include <string>

namespace kz {

// A name taken from a file made into a layer name: each of " * / : ; < = > ? \ ` | and every
// control character becomes "_", blanks are trimmed and the name is cut to at most 60 bytes,
// never inside a UTF-8 character. The argument receives the cleaned name, which is returned;
// an empty result returns "KML" (the readers' fallback name).
std::string sanitizeLayerName(std::string& name);

} // namespace kz
