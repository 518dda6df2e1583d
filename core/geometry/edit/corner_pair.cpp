/*
 * Builds a fillet or chamfer from two picks, either across two entities or inside one polyline.
 * The inputs stay untouched: changed copies go into result, which is cleared first and stays empty
 * on failure, with the reason in error. For two entities the picked segments are intersected as
 * endless lines, cornerSide decides what remains of each, and the new arc or segment is fitted
 * between them. For one polyline the picks only select the shared vertex, and cornerAtVertex does
 * the geometry.
 */
#include <cmath>
#include <string>

#include "core/geometry/edit/corner.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {
bool isCornerObject(const Entity& e) { return (e.type == EntLine || e.type == EntPolyline) && e.vertices.size() >= 2; }

// Takes z from the side's original segment, so a trimmed or extended end stays on its slope.
void moveEnd(Entity& e, const CornerSide& side, Vec2 p) {
    Vec3& v = e.vertices[size_t(side.endIndex)];
    v = {p.x, p.y, elevationAlong(side.a, side.b, p)};
}

} // namespace

bool cornerWithinPolyline(const Entity& pl, Vec2 firstPick, Vec2 secondPick, const CornerOptions& o,
                          CornerResult& result, std::string& error) {
    result = {};
    if (pl.type != EntPolyline || pl.vertices.size() < 2) {
        error = "selecione dois objetos diferentes";
        return false;
    }
    const int32_t n = int32_t(pl.vertices.size());
    const int32_t t = nearestSegment(pl, firstPick), u = nearestSegment(pl, secondPick);
    int32_t v = 0;
    bool firstBefore = false;
    if (t == u) {
        error = "clique dois segmentos diferentes";
        return false;
    }
    // The last segment of a closed polyline adjoins segment 0: with n = 4, picks on segments 3 and
    // 0 give vertex 0 with firstBefore true.
    if (pl.closed) {
        if (u == (t + 1) % n) {
            v = u;
            firstBefore = true;
        } else if (t == (u + 1) % n) {
            v = t;
        } else {
            error = "os segmentos nao sao vizinhos";
            return false;
        }
    } else if (u == t + 1 && t + 1 < n - 1) {
        v = u;
        firstBefore = true;
    } else if (t == u + 1 && u + 1 < n - 1) {
        v = t;
    } else {
        error = "os segmentos nao sao vizinhos";
        return false;
    }
    // The trim option plays no part here, since the vertex is always replaced. A zero radius still
    // succeeds and returns an unchanged copy.
    Entity copy = pl;
    if (!cornerAtVertex(copy, v, o, firstBefore, error)) return false;
    result.changed.push_back({pl.id, std::move(copy)});
    return true;
}

bool cornerBetween(const Entity& first, Vec2 firstPick, const Entity& second, Vec2 secondPick, const CornerOptions& o,
                   CornerResult& result, std::string& error) {
    result = {};
    if (!isCornerObject(first) || !isCornerObject(second)) {
        error = "selecione linhas ou polilinhas";
        return false;
    }
    const int32_t t = nearestSegment(first, firstPick), u = nearestSegment(second, secondPick);
    Vec2 p1, p2, p3, p4;
    segmentOf(first, t, p1, p2);
    segmentOf(second, u, p3, p4);
    const Vec2 d1 = p2 - p1, d2 = p4 - p3;
    const double c = cross(d1, d2);
    if (std::fabs(c) < 1e-12) {
        error = "linhas paralelas";
        return false;
    }
    // Solves p1 + d1 * s for the crossing of the endless lines. A value of s outside 0 to 1 is
    // fine, because an object may have to be extended to reach the corner.
    const double s = cross(p3 - p1, d2) / c;
    const Vec2 z = p1 + d1 * s;
    CornerSide s1, s2;
    if (!cornerSide(first, t, firstPick, z, s1, error)) return false;
    if (!cornerSide(second, u, secondPick, z, s2, error)) return false;
    const double k = dot(s1.dir, s2.dir);
    const double theta = (k < -1 || k > 1) ? 0 : std::acos(k);
    if (k < -1 || k > 1 || theta < 1e-6 || theta > 3.141591653589793) {
        error = "linhas alinhadas";
        return false;
    }

    Vec2 pa = z, pb = z;
    bool sharp = false;
    Entity made;
    bool hasMade = false;
    if (o.chamfer) {
        double a = o.dist1, b = o.dist2;
        if (o.byAngle) {
            a = o.length;
            if (!chamferSecondDistance(o, theta, b, error)) return false;
        }
        if (a > s1.reach + 1e-9 || b > s2.reach + 1e-9) {
            error = "distancia do chanfro maior que o objeto";
            return false;
        }
        pa = z + s1.dir * a;
        pb = z + s2.dir * b;
        if (distance(pa, pb) > 1e-9) {
            made = first;
            made.type = EntLine;
            made.closed = false;
            made.group = 0;
            made.vertices = {{pa.x, pa.y, elevationAlong(s1.a, s1.b, pa)},
                             {pb.x, pb.y, elevationAlong(s2.a, s2.b, pb)}};
            hasMade = true;
        } else {
            sharp = true;
        }
    } else if (o.radius <= 1e-12) {
        sharp = true;
    } else {
        // Radius 2 at a right angle puts the tangent points 2 / tan 45° = 2 from z and the centre
        // 2 / sin 45° = 2.83 from z along the bisector.
        const double tangent = o.radius / std::tan(theta / 2);
        if (tangent > s1.reach + 1e-9 || tangent > s2.reach + 1e-9) {
            error = "raio grande demais para os objetos";
            return false;
        }
        pa = z + s1.dir * tangent;
        pb = z + s2.dir * tangent;
        const double za = elevationAlong(s1.a, s1.b, pa), zb = elevationAlong(s2.a, s2.b, pb);
        const Vec2 w = (s1.dir + s2.dir) / length(s1.dir + s2.dir);
        const Vec2 centre = z + w * (o.radius / std::sin(theta / 2));
        made = makeEntity(EntArc, first.layer);
        made.color = first.color;
        made.lineweight = first.lineweight;
        made.linetype = first.linetype;
        // An arc has a single elevation, so it takes the mean of those at its two tangent points.
        made.vertices = {{centre.x, centre.y, (za + zb) / 2}};
        made.radius = o.radius;
        const double a1 = std::atan2(pa.y - centre.y, pa.x - centre.x);
        const double a2 = std::atan2(pb.y - centre.y, pb.x - centre.x);
        // Arcs run counter-clockwise, so the ends are swapped when going from pa to pb that way
        // would exceed a half turn. With sides along +x and +y and radius 2, a1 is -90° and a2 is
        // 180°, a turn of 270°, so the arc is stored from 180° to 270°.
        const bool forward = normAngle(a2 - a1) <= kPi;
        made.angle1 = normAngle(forward ? a1 : a2);
        made.angle2 = normAngle(forward ? a2 : a1);
        hasMade = true;
    }
    // A sharp corner adds no object, so both ends move to z even with trim off.
    if (o.trim || sharp) {
        Entity e1 = first, e2 = second;
        moveEnd(e1, s1, pa);
        moveEnd(e2, s2, pb);
        result.changed.push_back({first.id, std::move(e1)});
        result.changed.push_back({second.id, std::move(e2)});
    }
    if (hasMade) result.added.push_back(std::move(made));
    return true;
}

} // namespace kz
