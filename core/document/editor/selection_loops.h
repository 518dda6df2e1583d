#pragma once
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;

// The loops (entityLoops) of every selected object, in ascending id order; `count` receives the
// number of selected objects that gave at least one loop. Ids with no object are skipped.
std::vector<std::vector<Vec2>> selectionLoops(const Editor& ed, int& count);

} // namespace kz
