#pragma once
#include <string>

namespace kz {

class Editor;

// The choice rows of the properties grid that act on every selected entity: "rp:layer" (a list
// of the layers; with nothing selected it picks the current layer), "rp:lw" (a list of
// lineweights) and "rp:closed" (the closed flag of the selected polylines). True when the action
// was one of them.
bool propertyChoiceAction(Editor& ed, const std::string& action);

} // namespace kz
