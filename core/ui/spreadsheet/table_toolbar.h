#pragma once
#include <string>

namespace kz {

class Editor;
struct Dialog;
struct GridTab;

// One toolbar action ("tb:...") of the window d on top, whose tab's grid is `grid`. An action
// that does not belong to the tab, or whose conditions fail, changes nothing; an undo step is
// recorded only when the document is about to change.
void tableToolbarAction(Editor& editor, Dialog& d, const GridTab& grid, const std::string& action);

// The table window `window` when it is still on the dialog stack, else null: a list picked
// after its window went writes nowhere.
Dialog* tableWindowOf(Editor& editor, const Dialog* window);

} // namespace kz
