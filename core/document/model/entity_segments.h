#pragma once
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

struct Entity;

// Straight-segment approximation of an entity: lines and polylines as drawn, circles
// in 72 chords, arcs in max(8, sweep/2pi x 72) chords, a text as the diagonal of its
// box, hatch loops as closed rings, inserts through their exploded content.
// Points and dimensions give none.
std::vector<Segment> entitySegments(const Entity& e);

// Sweep of an arc from angle1 to angle2 counter-clockwise; a sweep below 1e-12
// counts as the full circle.
double arcSweep(const Entity& arc);

} // namespace kz
