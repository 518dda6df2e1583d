#pragma once
#include "core/geometry/base/vec.h"

namespace kz {

// The orbit camera shared by the 3D view, the 3D viewer and the view cube. Yaw 0 looks from the
// south towards the north; pitch pi/2 looks straight down.
struct OrbitCamera {
    double yaw = 0;
    double pitch = 1.5707963267948966;
    double exaggeration = 1; // applied to height differences from the target
    double scale = 1;        // pixels per metre
    Vec3 target;             // world point shown at the centre
    Vec2 centre;             // its screen position
};

struct ScreenDepth {
    Vec2 at;
    double depth = 0; // larger is nearer the eye
};

// A direction (no target, no exaggeration) placed at centre + scale x the rotated vector.
ScreenDepth orbitProject(double yaw, double pitch, Vec3 direction, double scale, Vec2 centre);
// A world point through the camera.
ScreenDepth orbitProjectPoint(const OrbitCamera& camera, Vec3 point);

// The same projection with the camera's sines and cosines worked out once, for many points;
// results are identical to orbitProjectPoint's.
class OrbitProjector {
public:
    explicit OrbitProjector(const OrbitCamera& camera);
    ScreenDepth operator()(Vec3 point) const;

private:
    OrbitCamera k_;
    double s_, c_, sp_, cp_;
};

// An axis-aligned 3D box; empty while lo > hi.
struct Box3 {
    Vec3 lo{1e300, 1e300, 1e300};
    Vec3 hi{-1e300, -1e300, -1e300};
    bool empty() const { return lo.x > hi.x; }
    void add(Vec3 p);
};

// Yaw and pitch of a view name ("SO", "NE", "TOPO", ...), upper case; false when unknown.
bool viewPreset(const char* upperName, double& yaw, double& pitch);

// The isometric elevation asin(1/sqrt(3)) and the low side-view elevation of 14 degrees.
inline constexpr double kIsoPitch = 0.6154797086703873;
inline constexpr double kLowPitch = 0.24434609527920614;

} // namespace kz
