#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/geometry/base/vec.h"

// Cut and fill slopes cast from a closed plan outline (the crest) down or up to the terrain: one
// ray per step along every edge, along the corner bisector and, on request, fanned around the
// convex corners. Each ray that meets the terrain gives a crest point, a toe (daylight) point and
// a cut flag; callers build the slope surface, the toe line, the hachures and the volumes.
namespace kz {

struct Surface;

// One slope projection. The three lists run parallel, one entry per ray that found its toe, in
// the order the rays were cast: counter-clockwise round the outline whatever its own orientation.
struct PlatformOutline {
    std::vector<Vec3> crest;       // the ray's start on the outline, z = the level there
    std::vector<Vec3> toe;         // the daylight point with the terrain elevation there
    std::vector<int32_t> cutFlags; // 1 cut (terrain at the start at or above the level), 0 fill
    bool ok = false;               // toe holds at least 3 points
};

// Slopes are H:1V (1.5: 1.5 m out for 1 m of height) and must be positive. step spaces the edge
// rays and sets the marching increment max(step / 2, 0.2); 0 or less is automatic: perimeter / 300,
// at least 0.5. A ray starting off the terrain, leaving it before daylight, or finding none in
// 4000 increments is dropped. The toe is bisected 40 times; when the terrain has no elevation at
// the final point (a gap in the surface), the nearest bracketing point past the crossing that has
// one is taken, so a toe never carries an invented elevation. level is asked once per ray.
PlatformOutline projectSlopeOutline(const Surface& terrain, const std::vector<Vec2>& outline,
                                    const std::function<double(Vec2)>& level, double cutSlope, double fillSlope,
                                    double step, bool fanCorners);

// The form the platform designs use: corners always fanned, the crest and toe lists written, a
// toe within 0.01 m of its crest snapped onto it. On failure (fewer than 3 toes) both lists are
// left empty, so that no partial ring is ever drawn.
bool projectSlopes(const Surface& terrain, const std::vector<Vec2>& outline, std::function<double(Vec2)> level,
                   double cutSlope, double fillSlope, double step, std::vector<Vec3>& crest, std::vector<Vec3>& toe);

} // namespace kz
