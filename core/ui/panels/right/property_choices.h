#pragma once
#include <string>

namespace kz {

class Editor;

// The choice and link rows of the properties grid the right panel answers itself: "rp:closed"
// (the closed flag of every selected polyline, one undo step) and "rp:dimstyleedit" (the
// dimension-style dialog on the first selected dimension's style). The layer, lineweight, colour
// and dimension-style lists are the side panels' shared pick lists. True when the action was one
// of these.
bool propertyChoiceAction(Editor& ed, const std::string& action);

} // namespace kz
