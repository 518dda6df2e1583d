#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"

namespace kz {

class Editor;
struct Dialog;

// The view kinds and the placements the view form offers, in their order.
std::vector<std::string> viewKindNames();
std::vector<std::string> viewPlacementNames();

// Fills the view form of sheet `sheet` from the entry its field 0 holds: an existing view's
// values, or those proposed for a new one. Nothing when the sheet is gone.
void fillViewDialog(const Editor& editor, Dialog& dialog, int32_t sheet);
// The view form's OK: writes (or deletes) the view of sheet `sheet` behind one undo step.
void applyViewDialog(Editor& editor, const Dialog& dialog, int32_t sheet);
// The layout form's OK: the chosen preset on sheet `sheet` behind one undo step.
void applyLayoutDialog(Editor& editor, const Dialog& dialog, int32_t sheet);

// FOLHAVISTA and FOLHALAYOUT: the view form and the layout form of the shown sheet, in model
// space of the sheet shown last.
std::unique_ptr<Command> cViewForm();
std::unique_ptr<Command> cLayoutForm();

} // namespace kz
