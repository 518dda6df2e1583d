#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"

namespace kz {

class Editor;

// The scale popup's item texts and codes for view `view` of the shown sheet: fit (0), centre on
// the drawing (-2), on the selection (-3, only with a selection), custom (-1), then each standard
// scale by its denominator, the view's own marked "   (atual)". Empty without a view geometry.
struct ScalePopupItems {
    std::vector<std::string> texts;
    std::vector<int32_t> codes;
};
ScalePopupItems scalePopupItems(const Editor& editor, int32_t view);

// What a pick of `code` does to view `view` of sheet `sheet`: nothing when that sheet is no
// longer shown or the view is gone (the popup's pick function and the tests call it).
void applyScalePopupCode(Editor& editor, int32_t sheet, int32_t view, int32_t code);

// VPESCALA: the scale popup of the active view, else the selected one, else the main plan.
std::unique_ptr<Command> cViewScale();

} // namespace kz
