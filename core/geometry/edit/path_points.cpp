/*
 * Turns a division count or a step into distances along a path, and distances into points on an
 * entity. The two distance functions clear out first and fill it in ascending order, which
 * pointsAlong relies on for its single walk over the segments. On lines and polylines that walk
 * measures in plan, without z.
 */
#include "core/geometry/edit/path_points.h"

#include <algorithm>
#include <cmath>

namespace kz {

bool divideDistances(double length, double parts, size_t limit, std::vector<double>& out) {
    out.clear();
    if (!std::isfinite(parts) || std::fabs(parts) > double(limit) + 1) return false;
    const long long n = std::llround(parts);
    // One part or fewer, negative counts included, needs no division point and still succeeds.
    if (n <= 1) return true;
    out.reserve(size_t(n - 1));
    for (long long i = 1; i < n; ++i) out.push_back(double(i) * length / double(n));
    return true;
}

bool measureDistances(double length, double step, size_t limit, std::vector<double>& out) {
    out.clear();
    if (!(step > 0) || !std::isfinite(step)) return false;
    // The count is known before any distance is made, so a tiny step cannot run away.
    const double count = std::ceil((length - 1e-9) / step) - 1;
    if (count > double(limit) + 1) return false;
    for (size_t k = 1;; ++k) {
        // Multiplying instead of adding up keeps rounding errors from growing; length 10 with step
        // 2.5 gives 2.5, 5 and 7.5.
        const double d = step * double(k);
        if (!(d < length - 1e-9)) break;
        if (out.size() >= limit) {
            out.clear();
            return false;
        }
        out.push_back(d);
    }
    return true;
}

std::vector<Vec3> pointsAlong(const Entity& e, const std::vector<double>& distances) {
    std::vector<Vec3> out;
    out.reserve(distances.size());
    if (e.vertices.empty()) return out;
    if (e.type == EntCircle || e.type == EntArc) {
        const double len = e.length();
        const double start = e.type == EntArc ? e.angle1 : 0.0;
        const Vec3 c = e.vertices[0];
        for (double s : distances) {
            if (s > len + 1e-9 || !(e.radius > 0)) continue;
            const double a = s / e.radius + start;
            out.push_back({c.x + e.radius * std::cos(a), c.y + e.radius * std::sin(a), c.z});
        }
        return out;
    }
    if (e.type != EntLine && e.type != EntPolyline) return out;
    std::vector<Vec3> v = e.vertices;
    if (e.type == EntPolyline && e.closed) v.push_back(v.front());
    // The distances ascend, so one walk over the segments serves them all.
    size_t seg = 0;
    double walked = 0;
    for (double s : distances) {
        while (seg + 1 < v.size()) {
            const double o = distance(v[seg].xy(), v[seg + 1].xy());
            // Segments of zero length are passed over, which keeps the division by o below from
            // being by zero. With segments of 3 and 4, distance 5 leaves walked at 3 and gives f =
            // 2 / 4.
            if (o > 0 && walked + o + 1e-9 >= s) break;
            walked += o;
            ++seg;
        }
        if (seg + 1 >= v.size()) break;
        const double o = distance(v[seg].xy(), v[seg + 1].xy());
        const double f = std::clamp((s - walked) / o, 0.0, 1.0);
        out.push_back(v[seg] + (v[seg + 1] - v[seg]) * f);
    }
    return out;
}

} // namespace kz
