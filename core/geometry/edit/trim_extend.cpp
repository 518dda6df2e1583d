/*
 * Cuts away the part of an entity around a picked point, or prolongs its picked end to the nearest
 * boundary. Trimming gathers the crossings with the edges, turns them into positions along the
 * curve (plan length on lines and polylines, angle on circles and arcs), finds the nearest one on
 * either side of the pick and returns what lies outside that span. Extending lays a line through
 * the last segment at the picked end and moves that end vertex in place.
 */
#include "core/geometry/edit/trim_extend.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/edit/edit_geometry.h"
#include "core/document/model/entity_segments.h"
#include "core/geometry/base/geom2d.h"
#include "core/geometry/edit/intersect.h"
#include "core/document/model/entity.h"

namespace kz {

namespace {

// An edge that is the entity itself (same id) cuts nothing; id 0 marks entities that are
// not in a drawing, which are never taken for one another.
bool sameObject(const Entity& a, const Entity& b) { return a.id != 0 && a.id == b.id; }

double planLength(const std::vector<Vec3>& v) {
    double total = 0;
    for (size_t i = 0; i + 1 < v.size(); ++i) total += distance(v[i].xy(), v[i + 1].xy());
    return total;
}

// A piece is a full copy of e, id included, so two pieces of one entity carry the same id. A line
// is reduced to its two ends.
Entity withVertices(const Entity& e, std::vector<Vec3> v) {
    Entity piece = e;
    if (e.type == EntLine && v.size() > 2) v = {v.front(), v.back()};
    piece.vertices = std::move(v);
    return piece;
}

std::vector<Entity> trimPolyline(const Entity& e, const std::vector<Vec2>& cuts, Vec2 pick, bool& changed) {
    std::vector<Vec3> v = e.vertices;
    const bool closed = e.type == EntPolyline && e.closed;
    // The closing side becomes an ordinary last segment, so positions and total cover it.
    if (closed && !v.empty()) v.push_back(v.front());
    const double total = planLength(v);
    const double at = polylinePositionOf(v, pick);
    bool hasBefore = false, hasAfter = false;
    double before = 0, after = 0, lowest = 1e300, highest = -1e300;
    for (Vec2 c : cuts) {
        const double pos = polylinePositionOf(v, c);
        lowest = std::min(lowest, pos);
        highest = std::max(highest, pos);
        if (pos < at - 1e-9 && (!hasBefore || pos > before)) {
            before = pos;
            hasBefore = true;
        }
        if (pos > at + 1e-9 && (!hasAfter || pos < after)) {
            after = pos;
            hasAfter = true;
        }
    }
    // Every cut at the pick itself: there is no part between two cuts to take away.
    if (!hasBefore && !hasAfter) return {e};

    std::vector<Entity> out;
    if (closed) {
        // Positions wrap round the ring: with no cut before the pick, the last cut of the ring is
        // the one behind it, and with none after, the first cut is the one ahead.
        if (!hasBefore) before = highest;
        if (!hasAfter) after = lowest;
        // A single cut place opens no loop.
        if (std::fabs(after - before) <= 1e-9) return {e};
        std::vector<Vec3> w;
        // On a ring of length 40 with cuts at 5 and 25, a pick at 10 keeps 25 to 40 joined to 0 to
        // 5, less the doubled seam vertex; a pick at 30 takes the seam away and keeps 5 to 25.
        if (after > before) {
            w = polylineRange(v, after, total);
            const std::vector<Vec3> head = polylineRange(v, 0, before);
            if (!head.empty()) w.insert(w.end(), head.begin() + 1, head.end());
        } else {
            w = polylineRange(v, after, before);
        }
        changed = true;
        if (w.size() >= 2) {
            Entity piece = withVertices(e, std::move(w));
            piece.type = EntPolyline;
            piece.closed = false;
            out.push_back(std::move(piece));
        }
        return out;
    }
    changed = true;
    // With length 10 and cuts at 3 and 7, a pick at 5 leaves 0 to 3 and 7 to 10. A cut on the very
    // end leaves no stub, so the list can come back empty with changed set.
    if (hasBefore && before > 1e-9) {
        std::vector<Vec3> w = polylineRange(v, 0, before);
        if (w.size() >= 2) out.push_back(withVertices(e, std::move(w)));
    }
    if (hasAfter && after < total - 1e-9) {
        std::vector<Vec3> w = polylineRange(v, after, total);
        if (w.size() >= 2) out.push_back(withVertices(e, std::move(w)));
    }
    return out;
}

double polarAngle(Vec2 p, Vec2 c) { return std::atan2(p.y - c.y, p.x - c.x); }

std::vector<Entity> trimCircle(const Entity& e, const std::vector<Vec2>& cuts, Vec2 pick, bool& changed) {
    if (cuts.size() < 2 || e.vertices.empty()) return {e};
    const Vec2 c = e.vertices[0].xy();
    const double at = normAngle(polarAngle(pick, c));
    bool hasBefore = false, hasAfter = false;
    double before = 0, after = 0, lowest = 1e300, highest = -1e300;
    for (Vec2 p : cuts) {
        const double a = normAngle(polarAngle(p, c));
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
        if (a > at && (!hasAfter || a < after)) {
            after = a;
            hasAfter = true;
        }
        if (a < at && (!hasBefore || a > before)) {
            before = a;
            hasBefore = true;
        }
    }
    if (!hasAfter) after = lowest;
    if (!hasBefore) before = highest;
    // Cuts that all fall on one place (a polyline vertex on the circle) leave it whole.
    if (highest - lowest < 1e-12) return {e};
    Entity arc = e;
    arc.type = EntArc;
    // The arc kept runs counter-clockwise from the cut after the pick round to the cut before it:
    // cuts at 1 and 3 with a pick at 2 give an arc from 3 through 0 to 1.
    arc.angle1 = normAngle(after);
    arc.angle2 = normAngle(before);
    changed = true;
    return {arc};
}

std::vector<Entity> trimArc(const Entity& e, const std::vector<Vec2>& cuts, Vec2 pick, bool& changed) {
    if (e.vertices.empty()) return {e};
    const Vec2 c = e.vertices[0].xy();
    const double sweep = arcSweep(e);
    // Angles count from the arc's start, so an arc that passes through angle 0 needs no case of
    // its own and the sweep is the upper bound.
    const double at = normAngle(polarAngle(pick, c) - e.angle1);
    bool hasBefore = false, hasAfter = false;
    double before = 0, after = 0;
    for (Vec2 p : cuts) {
        const double a = normAngle(polarAngle(p, c) - e.angle1);
        if (a > sweep + 1e-9) continue;
        if (a > at + 1e-12 && (!hasAfter || a < after)) {
            after = a;
            hasAfter = true;
        }
        if (a < at - 1e-12 && (!hasBefore || a > before)) {
            before = a;
            hasBefore = true;
        }
    }
    // No cut away from the pick: nothing is cut off, the arc stays.
    if (!hasBefore && !hasAfter) return {e};
    std::vector<Entity> out;
    if (hasBefore && before > 1e-9) {
        Entity piece = e;
        piece.angle2 = normAngle(e.angle1 + before);
        out.push_back(std::move(piece));
    }
    if (hasAfter && after < sweep - 1e-9) {
        Entity piece = e;
        piece.angle1 = normAngle(e.angle1 + after);
        piece.angle2 = normAngle(e.angle2);
        out.push_back(std::move(piece));
    }
    changed = true;
    return out;
}

std::vector<const Entity*> pointersTo(const std::vector<Entity>& list) {
    std::vector<const Entity*> out;
    out.reserve(list.size());
    for (const Entity& x : list) out.push_back(&x);
    return out;
}

} // namespace

std::vector<Entity> trimEntity(const Entity& e, const std::vector<Entity>& edges, Vec2 pick, bool& changed) {
    return trimEntity(e, pointersTo(edges), pick, changed);
}

bool extendEntity(Entity& e, const std::vector<Entity>& boundaries, Vec2 pick) {
    return extendEntity(e, pointersTo(boundaries), pick);
}

std::vector<Entity> trimEntity(const Entity& e, const std::vector<const Entity*>& edges, Vec2 pick, bool& changed) {
    // Set first, since several returns below hand back e untouched.
    changed = false;
    std::vector<const Entity*> others;
    others.reserve(edges.size());
    for (const Entity* edge : edges)
        if (!sameObject(*edge, e)) others.push_back(edge);
    // Order and duplicates of the cuts do not matter, since the trim functions look for the
    // nearest on either side of the pick.
    const std::vector<Vec2> cuts = intersectWithEach(e, others);
    if (cuts.empty()) return {e};
    switch (e.type) {
    case EntLine:
    case EntPolyline: return trimPolyline(e, cuts, pick, changed);
    case EntCircle: return trimCircle(e, cuts, pick, changed);
    case EntArc: return trimArc(e, cuts, pick, changed);
    default: return {e};
    }
}

bool extensionRay(const Entity& e, Vec2 pick, Vec2& inner, Vec2& end) {
    const size_t n = e.vertices.size();
    if (!(e.type == EntLine || (e.type == EntPolyline && !e.closed)) || n < 2) return false;
    // A pick equally far from both ends takes the start. extendEntity repeats this test for its
    // endIndex, and the two must agree or the wrong vertex would move.
    const bool atStart = distance(pick, e.vertices[0].xy()) <= distance(pick, e.vertices[n - 1].xy());
    inner = e.vertices[atStart ? 1 : n - 2].xy();
    end = e.vertices[atStart ? 0 : n - 1].xy();
    return length(end - inner) >= 1e-12;
}

bool extendEntity(Entity& e, const std::vector<const Entity*>& boundaries, Vec2 pick) {
    Vec2 inner, end;
    if (!extensionRay(e, pick, inner, end) || boundaries.empty()) return false;
    const size_t n = e.vertices.size();
    const size_t endIndex = distance(pick, e.vertices[0].xy()) <= distance(pick, e.vertices[n - 1].xy()) ? 0 : n - 1;
    const Vec2 d = end - inner;
    const double len2 = dot(d, d);

    Entity ray = makeEntity(EntLine, e.layer);
    ray.vertices = {toVec3(inner), toVec3(end)};
    bool found = false;
    double bestT = 0;
    Vec2 best;
    for (const Entity* b : boundaries) {
        if (sameObject(*b, e)) continue;
        for (Vec2 p : intersectEntities(ray, *b, true)) {
            // t is 0 at inner and 1 at end. With inner (0,0) and end (4,0) a crossing at (6,0) has
            // t = 1.5 and counts, while one at (2,0) has 0.5 and is passed over; the test is
            // needed because the ray is prolonged both ways.
            const double t = dot(p - inner, d) / len2;
            if (t > 1 + 1e-9 && (!found || t < bestT)) {
                bestT = t;
                best = p;
                found = true;
            }
        }
    }
    if (!found) return false;
    // Crossings are found in plan, so the moved end keeps its z.
    e.vertices[endIndex].x = best.x;
    e.vertices[endIndex].y = best.y;
    return true;
}

} // namespace kz
