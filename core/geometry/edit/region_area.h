#pragma once
#include <vector>

#include "core/geometry/base/vec.h"

// A region is a list of closed loops (each point joined to the next, the last to the first)
// whose even-odd union it is: a point is inside when it lies inside an odd number of loops, with
// no loop marked as outer boundary or island.
namespace kz {

// Area of the even-odd union, never negative: the summed trapezoids of decomposeRegion, so that
// holes are subtracted, nested islands added again and the overlap of two crossing loops left
// out. Loops of fewer than three points count for nothing.
double regionArea(const std::vector<std::vector<Vec2>>& loops);

// Even-odd crossing test over all loops together: a point on a left edge is inside, one on a
// right edge outside; false with no loops.
bool pointInLoops(const std::vector<std::vector<Vec2>>& loops, Vec2 p);

// Shoelace area of one loop: positive counter-clockwise, 0 for an empty loop.
double loopSignedArea(const std::vector<Vec2>& loop);

} // namespace kz
