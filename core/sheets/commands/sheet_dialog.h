#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"

namespace kz {

class Editor;
struct Dialog;
struct Sheet;

// The eight frame types by index, as the sheet dialog offers them.
std::vector<std::string> frameTypeNames();

// The record a new sheet starts from: "Folha n", numbered n/n, the drawing's file name as its
// project, centred on the drawing, with the paper, frame, plot style, author and scale of the
// settings (the annotation scale from 1:2 on).
Sheet newSheetRecord(const Editor& editor);

// The scale that shows a dx x dy metre box on the sheet: the first standard scale for which it
// takes at most 90 % of the frame's width and 80 % of its height, else the last of the list, else
// 1000 for an empty list.
int32_t sheetFitScale(const Editor& editor, const Sheet& sheet, double dx, double dy);

// The sheet dialog's OK for sheet `sheet` (a new one when asked or the index is no sheet).
void applySheetDialog(Editor& editor, const Dialog& dialog, int32_t sheet, bool newSheet);

// FOLHA's dialog: that of the shown sheet; in model space that of sheet 0, or of a new sheet when
// there are none.
void openSheetsDialog(Editor& editor);

} // namespace kz
