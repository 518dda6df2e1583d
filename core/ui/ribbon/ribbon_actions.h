#pragma once
#include <string_view>

namespace kz {

class Editor;

// The ribbon's actions ("rib:"): a tab chosen, the ribbon collapsed or expanded, its buttons
// scrolled. False for any other.
bool ribbonAction(Editor& editor, std::string_view action);

} // namespace kz
