#pragma once
#include <cstdint>

#include "core/geometry/base/vec.h"

namespace kz {

struct Entity;

struct Document;

// Bounding box of an entity; depth is its nesting level inside inserts (0 in model space), so
// that a block which inserts itself stops after the deepest level that explodes. Dimensions are
// measured with the dimension style of the current document (ProcessState::currentDocument) (the built-in default without one).
Box entityExtents(const Entity& e, int depth = 0);

// Entities on layers that are on, every COGO point, the vertices of every surface and the PI
// polyline of every alignment; the empty box for an empty drawing.
Box drawingExtents(const Document& doc);

// Box of the entity, COGO point, surface or alignment with that id; the empty box when none.
Box objectExtents(const Document& doc, int32_t id);

} // namespace kz
