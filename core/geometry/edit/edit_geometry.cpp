#include "core/geometry/edit/edit_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/document/model/block_insert.h"
#include "core/document/model/entity_segments.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

bool EditCurve::containsAngle(Vec2 p) const {
    if (isCircle) return true;
    const double c = normAngle(std::atan2(p.y - centre.y, p.x - centre.x) - startAngle);
    const double s = normAngle(endAngle - startAngle);
    if (s < 1e-12) return c <= kTwoPi + 1e-9;
    return c <= s + 1e-9;
}

namespace {

void appendCurves(const Entity& e, std::vector<EditCurve>& out) {
    switch (e.type) {
    case EntLine:
    case EntPolyline:
        for (const Segment& s : entitySegments(e)) {
            EditCurve c;
            c.segStart = s.a;
            c.segEnd = s.b;
            out.push_back(c);
        }
        break;
    case EntCircle:
    case EntArc:
        if (!e.vertices.empty()) {
            EditCurve c;
            c.isArc = true;
            c.centre = e.vertices[0].xy();
            c.radius = e.radius;
            c.isCircle = e.type == EntCircle;
            if (!c.isCircle) {
                c.startAngle = e.angle1;
                c.endAngle = e.angle2;
            }
            out.push_back(c);
        }
        break;
    case EntInsert:
        // The exploded content is already flat: nested inserts come back as their entities.
        for (const Entity& x : explodeInsert(e))
            if (x.type != EntInsert) appendCurves(x, out);
        break;
    default: break;
    }
}

} // namespace

std::vector<EditCurve> entityCurves(const Entity& e) {
    std::vector<EditCurve> out;
    appendCurves(e, out);
    return out;
}

// Squared distances pick the nearest segment; only its length needs a root. The first of
// equally near segments wins, as with plain distances.
double polylinePositionOf(const std::vector<Vec3>& v, Vec2 p) {
    double before = 0, result = 0, best = 1e300;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const Vec2 a = v[i].xy(), b = v[i + 1].xy();
        const Vec2 ab = b - a;
        const double len2 = dot(ab, ab);
        const double t = len2 > 1e-9 ? std::clamp(dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
        const Vec2 q = a + ab * t - p;
        const double d2 = dot(q, q);
        const double len = std::sqrt(len2);
        if (d2 < best) {
            best = d2;
            result = before + t * len;
        }
        before += len;
    }
    return result;
}

// A cut that falls on a vertex would repeat that vertex (the walk ends on it and then starts
// the next segment there); repeated points are left out so that no piece carries a
// zero-length segment, which would have no direction for a later offset.
std::vector<Vec3> polylineRange(const std::vector<Vec3>& v, double from, double to) {
    std::vector<Vec3> out;
    if (v.size() < 2) return out;
    const auto push = [&out](Vec3 p) {
        if (out.empty() || distance(out.back().xy(), p.xy()) > 1e-12) out.push_back(p);
    };
    const auto at = [](Vec3 a, Vec3 b, double t) { return a + (b - a) * t; };
    bool started = false;
    double d = 0;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const double c = distance(v[i].xy(), v[i + 1].xy());
        if (from - 1e-12 <= d + c && d <= to + 1e-12 && c > 0) {
            if (!started) out.push_back(at(v[i], v[i + 1], std::clamp((from - d) / c, 0.0, 1.0)));
            started = true;
            if (to < d + c) {
                push(at(v[i], v[i + 1], std::clamp((to - d) / c, 0.0, 1.0)));
                return out;
            }
            push(v[i + 1]);
        }
        d += c;
    }
    return out;
}

} // namespace kz
