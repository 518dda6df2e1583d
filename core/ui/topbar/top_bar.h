#pragma once

namespace kz {

class Editor;
class Painter;

// The strip above the ribbon: the program's mark and name, the quick-access buttons, the drawing's
// name, the command search box and the plan/3D switch, each clickable through a region.
void drawTopBarStrip(Editor& ed, Painter& p);

} // namespace kz
