#pragma once
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
class Painter;

// In a block-edit tab: a marker at the base point the save writes (a 9-pixel cross with a
// 4-pixel square) and, along the top of the drawing area, "EDITOR DE BLOCOS:  " with the tab's
// name and the buttons that save, move the base point and close. Nothing in an ordinary tab.
void drawBlockEditBanner(Editor& editor, Painter& painter, const Box& area);

} // namespace kz
