#include "core/design/hydrology/water_path.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/tin/surface.h"

namespace kz {

double hydrologyStep(const Surface& surface) { return std::max(0.3 * surface.gridCell, 0.001); }

Vec2 unitOrEast(Vec2 v) {
    const double n = length(v);
    return n > 1e-9 ? v / n : Vec2{1, 0};
}

namespace {

constexpr double kPi = 3.14159265358979323846;

// The next raw point of the path from p at elevation zc, false where none is lower.
bool downhillStep(const Surface& s, Vec2 p, double zc, double step, Vec3& out) {
    const double zLimit = zc - 1e-7;
    const int32_t t = s.triangleAt(p);
    if (t >= 0) {
        const Vec2 g = s.planeGradient(t);
        if (length(g) > 1e-12) {
            const Vec2 q = p - unitOrEast(g) * step;
            double zq = 0;
            if (s.elevationAt(q, zq) && zq < zLimit) {
                // The plane's direction is good; a clearly lower point in another direction (the
                // next triangle bends the way) is taken instead.
                Vec3 best{q.x, q.y, zq};
                for (int k = 0; k < 24; ++k) {
                    const double a = k * kPi / 12;
                    const Vec2 c = p + Vec2{std::cos(a), std::sin(a)} * step;
                    double zc2 = 0;
                    if (s.elevationAt(c, zc2) && zc2 < best.z) best = {c.x, c.y, zc2};
                }
                out = best.z <= zq - 0.02 * step ? best : Vec3{q.x, q.y, zq};
                return true;
            }
        }
    }
    bool found = false;
    for (int k = 0; k < 24; ++k) {
        const double a = k * kPi / 12;
        const Vec2 c = p + Vec2{std::cos(a), std::sin(a)} * step;
        double z = 0;
        if (s.elevationAt(c, z) && z < zLimit && (!found || z < out.z)) {
            out = {c.x, c.y, z};
            found = true;
        }
    }
    return found;
}

} // namespace

std::vector<Vec3> traceWaterPath(const Surface& surface, Vec2 start, int32_t maxSteps) {
    double z0 = 0;
    if (!surface.elevationAt(start, z0)) return {};
    const double step = hydrologyStep(surface);
    std::vector<Vec3> raw{{start.x, start.y, z0}};
    Vec3 at = raw.front();
    for (int32_t i = 0; i < maxSteps; ++i) {
        Vec3 next;
        if (!downhillStep(surface, at.xy(), at.z, step, next)) break;
        raw.push_back(next);
        at = next;
    }
    if (raw.size() <= 2) return raw;
    std::vector<Vec3> kept{raw.front()};
    for (size_t i = 1; i + 1 < raw.size(); ++i) {
        const Vec2 a = kept.back().xy(), q = raw[i].xy(), b = raw[i + 1].xy();
        const bool turns = std::fabs(cross(unitOrEast(q - a), unitOrEast(b - q))) > 0.02;
        // Beyond 12 steps: a point exactly 12 steps on (give or take the rounding of the
        // steps summed) is not, so that a straight run keeps one point in 13.
        if (turns || distance(a, q) > 12 * step * (1 + 1e-9)) kept.push_back(raw[i]);
    }
    kept.push_back(raw.back());
    return kept;
}

} // namespace kz
