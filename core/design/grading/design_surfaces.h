#pragma once
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

// What the plateau and the levelled areas share when they put their surfaces into the drawing.
namespace kz {

struct Document;
struct Surface;

// Appends the surface; when the drawing holds one of the same name, the first such is removed and
// the new one takes over its id. Ids are then given to whatever has none.
void replaceSurfaceByName(Document& doc, Surface surface);

// The terrain's vertices that lie outside the ring (even-odd), in their order: a box test first,
// then the ring's edges banded by y, so that a large terrain never meets every edge.
std::vector<Vec3> pointsOutside(const Surface& terrain, const std::vector<Vec2>& ring);

} // namespace kz
