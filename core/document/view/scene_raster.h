#pragma once
#include <cstdint>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

struct SurfaceStyle;

// Colour (0xAARRGGBB, 0 = nothing drawn) and depth (larger is nearer; kFarDepth = empty) of the
// 3D scene's shaded terrain, row by row from the top.
struct DepthRaster {
    static constexpr float kFarDepth = -3.0e38f;
    int32_t width = 0, height = 0;
    std::vector<uint32_t> colors;
    std::vector<float> depths;
    std::vector<std::vector<int32_t>> bins; // triangle lists of the row bands, reused

    // Sizes the raster to width x height and empties it. Memory kept from a much larger raster
    // is given back, so a view that shrank does not hold its peak for the rest of the run.
    void reset(int32_t width, int32_t height);
};

// One surface vertex on the raster: position in raster pixels and depth.
struct RasterVertex {
    double x = 0, y = 0, depth = 0;
};

// What one surface paints into the raster.
struct RasterMesh {
    const std::vector<Vec3>* world = nullptr;        // drawing coordinates, for triangle colours
    const std::vector<RasterVertex>* at = nullptr;   // the same vertices on the raster
    const std::vector<int32_t>* triangles = nullptr; // three vertex indices each
    const std::vector<float>* parameters = nullptr;  // ramp parameter per vertex (smooth shading)
    const std::vector<float>* shades = nullptr;      // light factor per vertex (smooth shading)
    const SurfaceStyle* style = nullptr;             // needed with the elevation map
    bool triangleLines = false;                      // the triangles switch: edges drawn
    bool elevationMap = false;                       // colours from the style's ramp
    double zmin = 0, zrange = 1e-9, zfactor = 1;
};

// Face and edge colours of a surface without the elevation map.
inline constexpr uint32_t kPlainFace = 0xff2c323cu, kPlainEdge = 0xff6e7c8eu;

// Paints the mesh's triangles with a depth test: a pixel belongs to a triangle when its centre
// lies inside (positions taken to 1/16 pixel); a centre on an edge goes to one side only (the
// edge that a shift of the centre by a tiny step right, then down, would enter), so a shared edge
// is painted once. A nearer or equally near triangle replaces what is there. Triangles with a bad
// index, a coordinate that is not finite, or no area are skipped; clockwise ones are turned.
// Large meshes are painted in row bands side by side; the result does not depend on the split.
// True when the mesh had at least one triangle.
bool rasterizeMesh(DepthRaster& raster, const RasterMesh& mesh);

} // namespace kz
