#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

// Cut and fill slopes cast from a closed plan outline (the crest) down or up to the terrain: one
// ray per step along every edge, along the corner bisector and, on request, fanned around the
// convex corners. Every ray gives a crest point, a toe point and a cut flag, so that whatever is
// built from them covers the whole outline; callers build the slope surface, the toe line, the
// hachures and the volumes, and say how many rays never met the terrain (their slopes left out).
namespace kz {

struct Surface;

// How the rays of one projection ended: every ray is one of rays; those that did not meet the
// terrain are counted apart.
struct SlopeCensus {
    int32_t rays = 0;
    // Rays that left the terrain, or ran their whole reach, without meeting it: the crest point
    // stays (its toe is the crest point), the slope there is left out.
    int32_t unreached = 0;
    // Rays whose crest point lies off the terrain: no slope, the toe is the crest point.
    int32_t offTerrain = 0;
    int32_t onTerrain() const { return rays - offTerrain; }
};

// The census said in one line for the user, "" when every ray met the terrain.
std::string slopeCensusText(const SlopeCensus& census);

// One slope projection. The three lists run parallel, one entry per ray, in the order the rays
// were cast: counter-clockwise round the outline whatever its own orientation.
struct PlatformOutline {
    std::vector<Vec3> crest;       // the ray's start on the outline, z = the level there
    std::vector<Vec3> toe;         // where the slope ends (see projectSlopeOutline)
    std::vector<int32_t> cutFlags; // 1 cut (terrain at the start at or above the level), 0 fill
    SlopeCensus census;
    bool ok = false; // at least 3 rays start on the terrain
};

// Slopes are H:1V (1.5: 1.5 m out for 1 m of height) and must be positive. step spaces the edge
// rays and sets the marching increment max(step / 2, 0.2); 0 or less is automatic: perimeter / 300,
// at least 0.5. The reach of a ray is 4000 increments. A ray that meets the terrain has its toe at
// the daylight point with the terrain elevation there, bisected 40 times; when the terrain has no
// elevation at the final point (a gap in the surface), the nearest bracketing point past the
// crossing that has one is taken, so a toe never carries an invented elevation. A ray that leaves
// the terrain before daylight, or finds none within its reach, keeps its crest point as its toe
// (counted unreached): a toe at the end of its reach, beside neighbours that daylight near the
// crest, would join them with triangles across the terrain that are no slope face. A ray starting
// off the terrain keeps its crest point as its toe too (counted off the terrain, a fill flag). So
// every ray keeps its crest point. level is asked once per ray.
PlatformOutline projectSlopeOutline(const Surface& terrain, const std::vector<Vec2>& outline,
                                    const std::function<double(Vec2)>& level, double cutSlope, double fillSlope,
                                    double step, bool fanCorners);

// The points and lines of the design surface of a projection, put into s (its vertices and
// breaklines), to be built: every crest point, the points given (the design inside the outline, at
// their design elevations), then every toe more than 1e-6 in plan from its crest, the crest ring
// as a breakline and the toe ring as its outer boundary (even-odd), so that inside the outline the
// surface is the design, the slopes lie outside it, and nothing lies beyond their toes.
void setSlopeDesign(Surface& s, const PlatformOutline& projection, const std::vector<Vec3>& inside);
// That surface built with default settings, named "tmp".
Surface slopeDesignSurface(const PlatformOutline& projection, const std::vector<Vec3>& inside);

// The form the platform designs use: corners always fanned, the crest and toe lists written, a
// toe within 0.01 m of its crest snapped onto it, the census into `census` when given. On failure
// (fewer than 3 rays on the terrain) both lists are left empty, so that no partial ring is ever
// drawn.
bool projectSlopes(const Surface& terrain, const std::vector<Vec2>& outline, std::function<double(Vec2)> level,
                   double cutSlope, double fillSlope, double step, std::vector<Vec3>& crest, std::vector<Vec3>& toe,
                   SlopeCensus* census = nullptr);

} // namespace kz
