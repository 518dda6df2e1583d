#pragma once
#include <string_view>

namespace kz {

class Editor;

// The "space:" actions of the space tabs and the sheet toolbar: "space:del" removes the shown
// sheet (one undo step) and returns to model space, "space:N" enters sheet N ("space:-1" model
// space); "space:new" and "space:newview" wait for the sheet dialog and the view commands. True
// for every "space:" action.
bool spaceAction(Editor& editor, std::string_view action);

} // namespace kz
