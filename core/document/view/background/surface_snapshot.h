#pragma once
#include <cstdint>
#include <memory>

#include "core/geometry/base/vec.h"
#include "core/geometry/tin/surface.h"

namespace kz {

// What a surface's elevation image is made of, copied from the surface the interface thread owns
// so that a frame, its shading and its tiles can be made on another thread while the user goes on
// editing: the vertices, the triangles and the grid index, and nothing else (mesh holds only
// those). Never changed once made; shared by the jobs that use it.
struct SurfaceSnapshot {
    Surface mesh;
    int32_t surfaceId = 0;
    Box bounds;                // of the vertices
    double zmin = 0, zmax = 0; // of the vertices
    Vec2 centre;               // of the vertices' plan box, to whole metres, as ElevationMap takes it
    size_t bytes() const;
};

// The copy, side by side in blocks, the vertices' range found while they are read.
std::shared_ptr<const SurfaceSnapshot> snapshotSurface(const Surface& surface);

// True when the snapshot still holds what the surface holds (its vertices, triangles and grid
// index, byte for byte, compared side by side).
bool snapshotHolds(const SurfaceSnapshot& snapshot, const Surface& surface);

// The plan box of what differs between the snapshot and the surface: the vertices that moved
// (where they were and where they are) and the triangles that changed (their corners, old and
// new). Whole (the surface's box and the snapshot's) when the vertex or triangle counts differ.
Box changedBox(const SurfaceSnapshot& snapshot, const Surface& surface);

} // namespace kz
