#pragma once
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

struct Entity;

// Intersection points of every curve of a with every curve of b (a's curves outermost),
// in that order and never merged: a point where two polyline segments meet can appear
// twice. b's curves are bounded; a's too unless extendFirst, which prolongs a's segments
// into lines and a's arcs into full circles.
std::vector<Vec2> intersectEntities(const Entity& a, const Entity& b, bool extendFirst);

// The bounded intersections of e with each of the others, in no set order: the points
// intersectEntities(e, other, false) gives for every other, found through one index of e's
// curves (a long contour among many edges is indexed once).
std::vector<Vec2> intersectWithEach(const Entity& e, const std::vector<const Entity*>& others);

} // namespace kz
