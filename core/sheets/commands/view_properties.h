#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"

namespace kz {

class Editor;

// Switches of one view of the shown sheet: VPTITULO (title band), VPMOLDURA (frame line),
// VPANOT (annotative view or main plan), VPDESTRAVAR (both locks, or every lock of the sheet).
std::unique_ptr<Command> cViewTitle();
std::unique_ptr<Command> cViewFrame();
std::unique_ptr<Command> cViewAnnotative();
std::unique_ptr<Command> cViewUnlock();
// VPTEXTO (a popup of the text factors of an annotative view) and VPTRAVAR (a popup of the locks).
std::unique_ptr<Command> cViewTextSize();
std::unique_ptr<Command> cViewLock();
// The text factors VPTEXTO offers and the items of VPTRAVAR's popup, in their order.
const std::vector<double>& vpTextFactors();
std::vector<std::string> viewLockItems();
// What a pick of item `item` does to view `view` (-1 the main plan for the locks) of sheet
// `sheet`: nothing once another sheet is shown or the view is gone.
void pickViewTextFactor(Editor& editor, int32_t sheet, int32_t view, int32_t item);
void pickViewLock(Editor& editor, int32_t sheet, int32_t view, int32_t item);
// ESCALAANOT: the drawing's annotation scale, typed ("1:500" or "500").
std::unique_ptr<Command> cAnnotationScale();

} // namespace kz
