#pragma once
#include "core/document/records/sheet.h"

namespace kz {

class Editor;
class Painter;

// The sheet drawn as it is plotted, its paper's top-left corner at the painter's origin, k
// device units per paper millimetre: the memorial's plan page.
void drawMemorialPlanPage(Editor& editor, Painter& painter, const Sheet& sheet, double k);

} // namespace kz
