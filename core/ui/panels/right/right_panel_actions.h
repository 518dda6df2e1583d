#pragma once
#include <string_view>

namespace kz {

class Editor;

// The right panel's actions ("rp:"): its choice lists, tabs, buttons, command summary and the
// options of the running command's prompt.
bool rightPanelAction(Editor& editor, std::string_view action);

} // namespace kz
