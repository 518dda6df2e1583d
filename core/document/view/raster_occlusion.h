#pragma once
#include <utility>
#include <vector>

#include "core/document/view/scene_raster.h"

namespace kz {

// Whether a point (raster position and depth) is hidden by the terrain in the raster: every
// pixel around it holds terrain nearer than the point by more than `tolerance` (depth units).
// A point beside or off the terrain is never hidden, so lines lying on the terrain stay whole.
bool rasterHides(const DepthRaster& raster, const RasterVertex& point, double tolerance);

// The stretches of the segment a..b that the terrain does not hide, as parameter ranges within
// 0..1 in order, sampled about once a pixel (a very long segment more coarsely).
void visibleRuns(const DepthRaster& raster, const RasterVertex& a, const RasterVertex& b, double tolerance,
                 std::vector<std::pair<double, double>>& runs);

} // namespace kz
