#pragma once
#include <cstdint>
#include <string>

#include "core/commands/api/key.h"

namespace kz {

class Editor;

// The in-place edit of a properties row (inline edit mode 2): opened on a row's action text
// ("key=value"), fed keys and characters, committed through Editor::setPropertyValue.
void beginPropertyEdit(Editor& ed, const std::string& keyAndValue);
// True when a property edit is open and took the key (Enter commits, Esc cancels).
bool propertyEditKey(Editor& ed, Key key);
// True when a property edit is open and took the character.
bool propertyEditChar(Editor& ed, uint32_t codePoint);
// Ends an open property edit, applying its text; nothing when none is open.
void commitPropertyEdit(Editor& ed);

} // namespace kz
