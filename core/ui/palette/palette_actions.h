#pragma once
#include <string_view>

namespace kz {

class Editor;

// The command palette's actions ("pal:"): open it, run a row, keep a click in its box.
bool paletteAction(Editor& editor, std::string_view action);

} // namespace kz
