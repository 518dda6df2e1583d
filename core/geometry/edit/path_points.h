#pragma once
#include <cstddef>
#include <vector>

#include "core/document/model/entity.h"
#include "core/geometry/base/vec.h"

namespace kz {

// Distances along a path of the given length that split it into round(parts) equal parts
// (halves away from zero): i * length / N for i = 1 .. N - 1. False, with out empty, when more
// than limit distances would result.
bool divideDistances(double length, double parts, size_t limit, std::vector<double>& out);

// step, 2 step, 3 step ... while below length - 1e-9 (none on the far end). False, with out
// empty, when more than limit distances would result or step is not above 0.
bool measureDistances(double length, double step, size_t limit, std::vector<double>& out);

// The points at the ascending distances along a line, polyline (a closed one with its closing
// segment), circle (from angle 0) or arc (from its start angle), counter-clockwise; z is
// interpolated along lines and polylines and is the centre's on circles and arcs. A distance
// that falls beyond the path gives no point, so the result may be shorter than the list.
std::vector<Vec3> pointsAlong(const Entity& e, const std::vector<double>& distances);

} // namespace kz
