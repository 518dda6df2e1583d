#include "core/geometry/edit/intersect.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/edit/edit_geometry.h"

namespace kz {

namespace {

bool inUnit(double t) { return t >= -1e-9 && t <= 1 + 1e-9; }

void segmentSegment(const EditCurve& a, const EditCurve& b, bool extendA, std::vector<Vec2>& out)
{
    const Vec2 d1 = a.segEnd - a.segStart, d2 = b.segEnd - b.segStart;
    const double den = cross(d1, d2);
    if (std::fabs(den) < 1e-12) return;
    const Vec2 w = b.segStart - a.segStart;
    const double t = cross(w, d2) / den;
    const double u = cross(w, d1) / den;
    if (inUnit(u) && (extendA || inUnit(t))) out.push_back(a.segStart + d1 * t);
}

// |start + t d - centre|² = r²; roots minus first. The segment is bounded unless
// segFree, the arc's sweep is tested unless arcFree.
void segmentArc(const EditCurve& seg, bool segFree, const EditCurve& arc, bool arcFree, std::vector<Vec2>& out)
{
    const Vec2 d = seg.segEnd - seg.segStart;
    const double a = dot(d, d);
    if (a < 1e-9) return;
    const Vec2 f = seg.segStart - arc.centre;
    const double b = 2 * dot(d, f);
    const double c = dot(f, f) - arc.radius * arc.radius;
    const double disc = b * b - 4 * a * c;
    if (disc < 0) return;
    const double sq = std::sqrt(disc);
    const auto take = [&](double t) {
        if (!segFree && !inUnit(t)) return;
        const Vec2 p = seg.segStart + d * t;
        if (arcFree || arc.containsAngle(p)) out.push_back(p);
    };
    if (sq < 1e-12) {
        take(-b / (2 * a));
    } else {
        take((-b - sq) / (2 * a));
        take((-b + sq) / (2 * a));
    }
}

void arcArc(const EditCurve& a, const EditCurve& b, bool extendA, std::vector<Vec2>& out)
{
    const Vec2 dc = b.centre - a.centre;
    const double h = length(dc);
    const double r1 = a.radius, r2 = b.radius;
    if (h < 1e-9 || h > r1 + r2 + 1e-12 || h < std::fabs(r1 - r2) - 1e-12) return;
    const double along = (r1 * r1 - r2 * r2 + h * h) / (2 * h);
    const double l = std::sqrt(std::max(r1 * r1 - along * along, 0.0));
    const Vec2 base = a.centre + dc * (along / h);
    const Vec2 across = Vec2{-dc.y, dc.x} * (l / h);
    const auto take = [&](Vec2 p) {
        if (b.containsAngle(p) && (extendA || a.containsAngle(p))) out.push_back(p);
    };
    take(base + across);
    if (l >= 1e-12) take(base - across);
}

} // namespace

std::vector<Vec2> intersectEntities(const Entity& a, const Entity& b, bool extendFirst)
{
    std::vector<Vec2> out;
    const std::vector<EditCurve> ca = entityCurves(a);
    if (ca.empty()) return out;
    const std::vector<EditCurve> cb = entityCurves(b);
    for (const EditCurve& x : ca) {
        for (const EditCurve& y : cb) {
            if (!x.isArc && !y.isArc)
                segmentSegment(x, y, extendFirst, out);
            else if (!x.isArc)
                segmentArc(x, extendFirst, y, false, out);
            else if (!y.isArc)
                segmentArc(y, false, x, extendFirst, out);
            else
                arcArc(x, y, extendFirst, out);
        }
    }
    return out;
}

} // namespace kz
