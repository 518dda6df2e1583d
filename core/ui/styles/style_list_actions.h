#pragma once
#include <string_view>

namespace kz {

class Editor;

// The style lists' chips ("pros:"): edit a style, or start a new one from the current or first
// style. False for an action that is not one of them.
bool styleListAction(Editor& editor, std::string_view action);

} // namespace kz
