#pragma once
#include "core/coords/crs_def.h"

namespace kz {

class Editor;

// Makes `next` the drawing's coordinate system; with `reproject`, first converts every plan
// coordinate from `old` to `next` through geographic coordinates so that the drawing keeps its
// place on the Earth. One undo step restores coordinates and system together. A refusal, or a
// coordinate that cannot be converted, leaves the drawing, its system and its undo stack as
// they were. Messages go to the command line.
void applyDrawingCrs(Editor& editor, const CrsDef& old, const CrsDef& next, bool reproject);

} // namespace kz
