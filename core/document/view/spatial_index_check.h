#pragma once
#include <cstdint>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
struct CogoPoint;

// Brings the entity and COGO point grids up to date and makes the editor's document current.
// After a change it looks again only at the entities of the chunks the entity list saw reached
// for writing since the check before the last one (and at every COGO point), and gives the grid
// the boxes that differ; the grid is built again when the list, its length, the dimension
// styles or the block table changed, or when too many boxes left their cells. While nothing
// reports a change every box is looked at now and then (throttled by what that costs).
void ensureSpatialIndex(Editor& editor);

// The box a COGO point has in the point grid: its place, coordinates past 1e300 held there.
Box pointBox(const CogoPoint& p);

// True when the COGO point grid must be made whole: none yet, or another count of points.
bool pointGridMissing(const Editor& editor);
// Makes the COGO point grid whole from the points. It reads only the points and writes only the
// grid, so a frame may run it on a helper thread while it draws what uses neither; the check after
// it then takes the grid as current.
void buildPointGrid(Editor& editor);

} // namespace kz
