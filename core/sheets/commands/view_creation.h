#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"

namespace kz {

class Editor;

// The layout presets by index, as the layout form offers them.
std::vector<std::string> layoutPresetNames();

// A default view in the middle of the shown sheet's paper, selected, behind one undo step; the
// message is its name and `message`. Nothing in model space. False when nothing was made.
bool newViewInTheMiddle(Editor& editor, const std::string& message);

// VPNOVA.
std::unique_ptr<Command> cNewView();

} // namespace kz
