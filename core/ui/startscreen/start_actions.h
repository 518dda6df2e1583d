#pragma once
#include <string_view>

namespace kz {

class Editor;

// The start screen's actions ("start:"): hide it, open a recent drawing; "start:none" is a click
// on the screen that does nothing.
bool startScreenAction(Editor& editor, std::string_view action);

} // namespace kz
