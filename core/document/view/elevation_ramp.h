#pragma once
#include <cstdint>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

struct Surface;
struct SurfHeavy;
struct SurfaceStyle;

// Colour schemes of the elevation map; the last colours by slope, the others by height.
inline constexpr int32_t kRampCount = 9;
inline constexpr int32_t kSlopeRamp = 8;
const char* rampName(int32_t scheme);

// The ramp colour at t (clamped to 0..1), opaque, red in the low byte. With bands > 0 the colour
// of the class centre; an unknown scheme counts as 0.
uint32_t rampColor(int32_t scheme, int32_t bands, double t);

// Normal of the triangle a, b, c turned to point up.
Vec3 upNormal(Vec3 a, Vec3 b, Vec3 c);
// Hillshade factor for a light from the north-west 45 degrees high, 0.25..1.35 (1 for no shading).
double hillShade(Vec3 normal, double shading, double zfactor);
// Slope parameter: a gradient of 60 % and steeper reaches 1.
double slopeParameter(Vec3 normal);

// The flat colour of one triangle (red in the low byte) with the given alpha.
uint32_t shadeTriangleColor(const SurfaceStyle& style, Vec3 a, Vec3 b, Vec3 c, double zmin, double zrange,
                            double zfactor, uint32_t alpha);

// One ramp parameter and one shade per surface vertex, from the area-weighted sum of the normals
// of the triangles around it.
void vertexShading(const SurfHeavy& surface, const SurfaceStyle& style, double zmin, double zrange, double zfactor,
                   std::vector<float>& parameters, std::vector<float>& shades);

} // namespace kz
