#pragma once
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
struct Alignment;
struct Entity;

// The terrain elevation at a plan point: the drawing's terrain surface (the first whose name
// does not mark a design, a volume or a slope, else none); false without one or off it.
bool terrainAt(Editor& editor, Vec2 at, double& z);
// The same under the alignment's axis at a station; false off the alignment.
bool terrainAtStation(Editor& editor, const Alignment& alignment, double station, double& z);
// The end station of the last horizontal element; the start station without elements.
double alignmentEnd(const Alignment& alignment);
// A line edited by elevation becomes a polyline of the feature-line subtype.
void makeFeatureLine(Entity& line);

} // namespace kz
