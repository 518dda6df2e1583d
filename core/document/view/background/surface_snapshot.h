#pragma once
#include <cstdint>
#include <memory>

#include "core/geometry/base/vec.h"
#include "core/geometry/tin/surface.h"

namespace kz {

// What a surface's elevation image is made of, held apart from the surface the interface thread
// owns so that a frame, its shading and its tiles can be made on another thread while the user goes
// on editing: the vertices, the triangles and the grid index. A copy of them, or the block of the
// drawing as it was opened that the undo baseline holds while the drawing is that one (`shared`),
// which no one changes. Never changed once made; shared by the jobs that use it.
struct SurfaceSnapshot {
    std::shared_ptr<const SurfHeavy> mesh;
    bool shared = false;
    int32_t surfaceId = 0;
    Box bounds;                // of the vertices
    double zmin = 0, zmax = 0; // of the vertices
    Vec2 centre;               // of the vertices' plan box, to whole metres, as ElevationMap takes it
    size_t bytes() const;
};

// The snapshot of the surface: `held` when given (a block holding the surface's own data, such as
// the undo baseline's), else a copy of the lists, side by side; the vertices' range found after.
std::shared_ptr<const SurfaceSnapshot> snapshotSurface(const Surface& surface,
                                                       std::shared_ptr<const SurfHeavy> held = nullptr);

// True when the snapshot still holds what the surface holds (its vertices, triangles and grid
// index, byte for byte, compared side by side).
bool snapshotHolds(const SurfaceSnapshot& snapshot, const Surface& surface);

// The plan box of what differs between the snapshot and the surface: the vertices that moved
// (where they were and where they are) and the triangles that changed (their corners, old and
// new). Whole (the surface's box and the snapshot's) when the vertex or triangle counts differ.
Box changedBox(const SurfaceSnapshot& snapshot, const Surface& surface);

} // namespace kz
