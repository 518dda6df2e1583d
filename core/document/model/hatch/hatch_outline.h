#pragma once
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

// One stretch of a hatch's outline, in drawing coordinates.
struct OutlineRun {
    std::vector<Vec2> points; // two or more
    bool closed = false;      // it comes back to its first point
};

// The outline of what a hatch's loops fill by the even-odd rule: the sides of every loop but
// those that come twice between the very same two points (two loops share them, or one loop runs
// along a side and back), which have the fill on both hands or on neither. The cut and fill of a profile or a section, one
// loop per step, share every side between two steps; a step thinner than what the fill shows
// is a loop there and back again. A run follows its loop and goes on into another loop where a
// kept side ends at the start of the next; one that comes round to where it began is closed.
// Sides of no length and sides with an end that is not finite are left out.
std::vector<OutlineRun> hatchOutline(const std::vector<std::vector<Vec2>>& loops);

} // namespace kz
