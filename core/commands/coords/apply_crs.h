#pragma once
#include "core/coords/crs_def.h"

namespace kz {

class Editor;

// Makes `next` the drawing's coordinate system; with `reproject`, first converts every plan
// coordinate from `old` to `next` through geographic coordinates so that the drawing keeps its
// place on the Earth; radii, texts, inserts and hatch patterns follow the local scale and grid
// convergence. One undo step restores coordinates and system together. A refusal, or any
// coordinate that cannot be converted (counted and reported), leaves the drawing, its system and
// its undo stack as they were. Sheet views showing an orthophoto are reported, since the images
// keep the georeference of their own files. Messages go to the command line.
void applyDrawingCrs(Editor& editor, const CrsDef& old, const CrsDef& next, bool reproject);

} // namespace kz
