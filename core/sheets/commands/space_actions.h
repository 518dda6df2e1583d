#pragma once
#include <string_view>

namespace kz {

class Editor;

// The "space:" actions of the space tabs and the sheet toolbar: "space:del" removes the shown
// sheet (one undo step) and returns to model space, "space:newview" adds a view in the middle of
// the paper as VPNOVA does, "space:N" enters sheet N ("space:-1" model space); "space:new" opens
// the sheet dialog for a new sheet. True for every "space:" action.
bool spaceAction(Editor& editor, std::string_view action);

} // namespace kz
