#include "core/geometry/base/orbit_projection.h"
#include "core/geometry/base/geom2d.h"

#include <cmath>
#include <cstring>

namespace kz {

namespace {

// r = s dx + c dy runs along the viewing direction; x = c dx - s dy, y = -(sp r + cp dz),
// depth = sp dz - cp r.
ScreenDepth rotate(double yaw, double pitch, double dx, double dy, double dz, double scale, Vec2 centre) {
    const double s = std::sin(yaw), c = std::cos(yaw), sp = std::sin(pitch), cp = std::cos(pitch);
    const double r = s * dx + c * dy;
    return {{centre.x + scale * (c * dx - s * dy), centre.y - scale * (sp * r + cp * dz)}, sp * dz - cp * r};
}

struct PresetRow {
    const char* name;
    double yawDegrees;
    double pitch;
};

constexpr double kHalfPi = kPi / 2;

constexpr PresetRow kPresets[] = {
    {"SO", 45, kIsoPitch},   {"SW", 45, kIsoPitch},  {"3D", 45, kIsoPitch},  {"SE", -45, kIsoPitch},
    {"NE", -135, kIsoPitch}, {"NO", 135, kIsoPitch}, {"NW", 135, kIsoPitch}, {"S", 0, kLowPitch},
    {"N", 180, kLowPitch},   {"L", -90, kLowPitch},  {"E", -90, kLowPitch},  {"O", 90, kLowPitch},
    {"W", 90, kLowPitch},    {"TOPO", 0, kHalfPi},
};

} // namespace

ScreenDepth orbitProject(double yaw, double pitch, Vec3 direction, double scale, Vec2 centre) {
    return rotate(yaw, pitch, direction.x, direction.y, direction.z, scale, centre);
}

ScreenDepth orbitProjectPoint(const OrbitCamera& k, Vec3 p) {
    return rotate(k.yaw, k.pitch, p.x - k.target.x, p.y - k.target.y, (p.z - k.target.z) * k.exaggeration, k.scale,
                  k.centre);
}

OrbitProjector::OrbitProjector(const OrbitCamera& k)
    : k_(k), s_(std::sin(k.yaw)), c_(std::cos(k.yaw)), sp_(std::sin(k.pitch)), cp_(std::cos(k.pitch)) {}

ScreenDepth OrbitProjector::operator()(Vec3 p) const {
    const double dx = p.x - k_.target.x, dy = p.y - k_.target.y, dz = (p.z - k_.target.z) * k_.exaggeration;
    const double r = s_ * dx + c_ * dy;
    return {{k_.centre.x + k_.scale * (c_ * dx - s_ * dy), k_.centre.y - k_.scale * (sp_ * r + cp_ * dz)},
            sp_ * dz - cp_ * r};
}

// Plain comparisons rather than fmin and fmax, which are library calls: a NaN coordinate
// fails the test and leaves the box as it was, as fmin would (lo and hi are never NaN).
void Box3::add(Vec3 p) {
    if (p.x < lo.x) lo.x = p.x;
    if (p.y < lo.y) lo.y = p.y;
    if (p.z < lo.z) lo.z = p.z;
    if (p.x > hi.x) hi.x = p.x;
    if (p.y > hi.y) hi.y = p.y;
    if (p.z > hi.z) hi.z = p.z;
}

bool viewPreset(const char* upperName, double& yaw, double& pitch) {
    for (const PresetRow& row : kPresets) {
        if (std::strcmp(row.name, upperName) != 0) continue;
        yaw = row.yawDegrees * kPi / 180;
        pitch = row.pitch;
        return true;
    }
    return false;
}

} // namespace kz
