#pragma once
#include <cstdint>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

// One elevation-map raster: vertex positions in raster pixels with their ramp parameters and
// shades, and the triangles to paint (three vertex indices each).
struct ElevationRaster {
    int32_t width = 0, height = 0;
    int32_t scheme = 0, bands = 0;
    uint32_t alpha = 255;
    const std::vector<Vec2>* positions = nullptr;
    const std::vector<float>* parameters = nullptr;
    const std::vector<float>* shades = nullptr;
    std::vector<int32_t> triangles;
};

// Paints the triangles into pixels (0xAARRGGBB, width x height, cleared first). A pixel belongs
// to a triangle when its centre lies inside; a centre on an edge goes to the triangle for which
// that edge runs up the raster or along +x, so a shared edge is painted once. Later triangles
// overwrite earlier ones.
void rasterizeElevation(const ElevationRaster& raster, std::vector<uint32_t>& pixels);

} // namespace kz
