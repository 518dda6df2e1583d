#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/document/view/elevation_raster.h"
#include "core/geometry/base/vec.h"

namespace kz {

struct SurfHeavy;
struct ElevationMapView;
struct RasterLattice;

// Work space of the painting of elevation images, kept for the next call: the vertices' raster
// positions (only those of the triangles painted last are current), the triangles a window
// meets (ascending), one bit per triangle to gather them and one bit per vertex to project their
// corners once (all clear between calls). The interface thread and a background painter each keep
// their own.
struct ElevationPaintWork {
    std::vector<Vec2> positions;
    ElevationRasterWork raster;
    std::vector<int32_t> candidates;
    std::vector<uint64_t> triangleBits;
    std::vector<uint64_t> vertexBits;
    size_t lookedAt = 0; // triangles the last call sorted out for its pixels; the tests read it
    size_t heldBytes() const;
};

// What a painted pixel takes from each vertex: its ramp parameter and its shade (vertexShading).
struct ElevationShades {
    const std::vector<float>* parameters = nullptr;
    const std::vector<float>* shades = nullptr;
};

// Paints the pixels x0..x1, y0..y1 of an elevation image of the view on the lattice afresh (the
// image is view.width x view.height; the whole of it when the window is the whole image, which
// then sizes it): the triangles the surface's grid index lists there when that helps, else all of
// them, with their corners projected first. The pixels are those of a rebuild from nothing, on
// any thread and however the image was painted before. With `cancel` set the call may end early,
// its pixels then left unfinished.
void paintElevationWindow(ElevationPaintWork& work, const SurfHeavy& surface, ElevationShades shades,
                          const ElevationMapView& view, const RasterLattice& lattice, int32_t x0, int32_t y0,
                          int32_t x1, int32_t y1, std::vector<uint32_t>& pixels,
                          const std::atomic<bool>* cancel = nullptr);

} // namespace kz
