#pragma once
#include "core/commands/api/command.h"

namespace kz {

// True for an answer that is a text typed, not Enter alone.
inline bool typedText(const Input& answer) { return answer.kind == kInputText && !answer.text.empty(); }

} // namespace kz
