/*
 * Gathers the object-snap offers of one pass and hands them to the SnapCollector, which keeps or
 * drops them; the winner is not decided here. collectObjectSnaps lists the entities near the
 * cursor, with block inserts joined by copies of their content, lets EntityOffers test and serve
 * them, and leaves those that pass in nearList for the pairwise intersections. Line and polyline
 * ends met on the way are timed and acquired before extensionOffers runs, so an end acquired in
 * this pass already casts its ray. The lists are reused thread-local buffers, and the pointers in
 * them hold for the current pass only.
 */
#include <algorithm>
#include <cmath>

#include "core/commands/api/command.h"
#include "core/commands/snap/snap.h"
#include "core/commands/snap/snap_entity_lookup.h"
#include "core/document/model/block_insert.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_segments.h"
#include "core/document/model/extents.h"
#include "core/geometry/base/geom2d.h"
#include "core/geometry/edit/intersect.h"
#include "core/document/view/pick_index.h"

namespace kz {

namespace {

constexpr size_t kMaxAcquiredEnds = 4;
constexpr size_t kMaxIntersectionEntities = 39;
// One piece above this count drops intersections for the whole pass; at 59 there are at most 59 *
// 58 / 2 = 1711 pairs to test.
constexpr size_t kMaxIntersectionPieces = 59;
constexpr size_t kWholePolylineVertices = 16;
constexpr int64_t kMaxSurfaceCells = 400;

// One entity of the pass: a model entity, or a copy of a block insert's content (kept in
// Scratch::copies) standing in place of its insert.
struct Item {
    const Entity* model = nullptr;
    // Copies are named by index, as Scratch::copies may still grow and move while the items are
    // being listed.
    int32_t copy = -1;
    int32_t index = -1;       // model entity index
    bool insertPoint = false; // the insert's own insertion offer
};

// An end (or, for parallels, the whole entity) under the cursor that is not acquired yet.
struct HoveredEnd {
    int32_t id = 0;
    int32_t kind = 0;   // 0 first vertex, 1 last vertex, 2 whole entity
    int32_t index = -1; // entity index, the hint of its acquired end
    Vec2 point;         // the end vertex (kinds 0 and 1)
    // Three kinds fit in the factor 4: id 12 with kind 1 gives 49. Id 0 is turned away in
    // noteHoveredEnd, so no hovered end has the key 0 that stands for nothing hovered.
    int32_t key() const { return id * 4 + kind; }
};

// Buffers reused from one pass to the next.
struct Scratch {
    std::vector<int32_t> found;
    std::vector<Entity> copies;
    std::vector<Item> items;
    std::vector<const Entity*> nearList;
    std::vector<Entity> pieces;
    std::vector<int32_t> pieceOwner;
    std::vector<const Entity*> whole; // per piece: the entity used whole, or null
    std::vector<HoveredEnd> hovered;
};

Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

Box grow(const Box& b, double t) { return {b.xmin - t, b.ymin - t, b.xmax + t, b.ymax + t}; }

// Compares bounding boxes only, so it can say yes to a miss: the segment (0, 0) to (10, 10) passes
// for a small box at (9, 1). That is enough for a first filter, because offer tests the true
// distance afterwards.
bool segmentMeets(Vec2 a, Vec2 b, const Box& q) {
    return std::min(a.x, b.x) <= q.xmax && std::max(a.x, b.x) >= q.xmin && std::min(a.y, b.y) <= q.ymax &&
        std::max(a.y, b.y) >= q.ymin;
}

// In degrees: start 350, sweep 20 and angle 5 give rel 15, which is inside. The second test
// catches an angle a rounding error before the start, whose rel is almost a full turn.
bool withinSweep(double angle, double start, double sweep) {
    double rel = normAngle(angle - start);
    return rel <= sweep + 1e-9 || rel >= kTwoPi - 1e-9;
}

// Serves the entities of one pass one by one: goesOn tests the distance, then byType sends the
// entity to the offers of its shape. The offers can be generous, since the collector drops modes
// outside the set and points that lie beyond the aperture when scored by real distance; the wants
// checks just save computing a point in vain.
class EntityOffers {
public:
    EntityOffers(Editor& e, const SnapPass& pass, SnapCollector& c, const Box& query)
        : ed_(e), pass_(pass), c_(c), query_(query), A_(pass.aperture) {}

    bool wants(uint32_t mode) const { return (pass_.modes & mode) != 0; }

    // A straight piece: midpoint, perpendicular foot from the base point, closest point.
    void piece(Vec2 a, Vec2 b) {
        if (!segmentMeets(a, b, query_)) return;
        c_.offer(kSnapMid, (a + b) * 0.5, 0.05);
        if (pass_.hasBase && wants(kSnapPerpendicular)) perpendicular(a, b);
        if (wants(kSnapNearest)) c_.offer(kSnapNearest, closestOnSegment(pass_.raw, a, b), 0.9);
    }

    // With base (3, 5) and the piece (0, 0) to (10, 0), t is 0.3 and the foot is (3, 0). A foot on
    // an end or beyond it is dropped, as is that of a piece of zero length, for which t is 0.
    void perpendicular(Vec2 a, Vec2 b) {
        double t = 0;
        Vec2 foot = closestOnLine(pass_.base, a, b, t);
        if (t > 1e-9 && t < 0.999999999) c_.offer(kSnapPerpendicular, foot, 0.15);
    }

    void vertex(Vec2 p) {
        if (query_.contains(p)) c_.offer(kSnapEnd, p, 0);
    }

    void polyline(const Entity& e) {
        const std::vector<Vec3>& v = e.vertices;
        for (const Vec3& p : v) vertex(p.xy());
        for (size_t i = 1; i < v.size(); ++i) piece(v[i - 1].xy(), v[i].xy());
        bool closedPoly = e.type == EntPolyline && e.closed && v.size() > 2;
        if (closedPoly) {
            piece(v.back().xy(), v.front().xy());
            if (wants(kSnapCentroid)) c_.offer(kSnapCentroid, centroid(v), 0.4, false);
        }
    }

    // Shoelace centroid; the mean of the vertices when the area vanishes.
    static Vec2 centroid(const std::vector<Vec3>& v) {
        // a2 is twice the signed area, so the usual division by 6 times the area becomes 3 * a2.
        // For the square (0, 0), (2, 0), (2, 2), (0, 2) a2 is 8 and cx is 24, giving x = 24 / 24 =
        // 1. The sign cancels, so either winding works.
        double a2 = 0, cx = 0, cy = 0, mx = 0, my = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            const Vec3& p = v[i];
            const Vec3& q = v[(i + 1) % v.size()];
            double k = p.x * q.y - q.x * p.y;
            a2 += k;
            cx += (p.x + q.x) * k;
            cy += (p.y + q.y) * k;
            mx += p.x;
            my += p.y;
        }
        if (std::fabs(a2) < 1e-12) return {mx / double(v.size()), my / double(v.size())};
        return {cx / (3 * a2), cy / (3 * a2)};
    }

    // The tangent rules of circles and arcs, from the base point.
    void tangents(Vec2 c, double r, const Entity* arc) {
        if (!pass_.hasBase) return;
        Vec2 b = pass_.base;
        double h = distance(b, c);
        // The point of the circle facing the base; with the base on the centre there is no
        // direction, so nothing is offered.
        if (h > 1e-9) c_.offer(kSnapPerpendicular, c + unitVector(b.x - c.x, b.y - c.y) * r, 0.15);
        // From inside or on the circle there is no pair of tangents, and r / h must stay below 1
        // for acos.
        if (!(h > r + 1e-9) || !wants(kSnapTangent)) return;
        // With r 1 and h 2, half is acos(0.5) = 60 degrees: the tangent points lie 60 degrees to
        // either side of the direction to the base.
        double toward = std::atan2(b.y - c.y, b.x - c.x), half = std::acos(r / h);
        Vec2 t1 = polarPoint(c, toward + half, r), t2 = polarPoint(c, toward - half, r);
        bool first = distance(t1, pass_.raw) < distance(t2, pass_.raw);
        double angle = first ? toward + half : toward - half;
        if (arc && !withinSweep(angle, arc->angle1, arcSweep(*arc))) return;
        // Scored at distance 0, so the tangent point is offered from anywhere along the curve, not
        // just when the cursor is near it.
        c_.offer(kSnapTangent, first ? t1 : t2, 0.25, false);
    }

    void circle(const Entity& e) {
        // goesOn has already turned away a circle or arc without a vertex, so the centre can be
        // read unchecked.
        Vec2 c = e.vertices[0].xy();
        double r = e.radius;
        for (int k = 0; k < 4; ++k) c_.offer(kSnapQuadrant, polarPoint(c, k * kTwoPi / 4, r), 0.05);
        tangents(c, r, nullptr);
        if (wants(kSnapNearest)) c_.offer(kSnapNearest, nearestOnCircle(c, r), 0.9);
    }

    void arc(const Entity& e) {
        Vec2 c = e.vertices[0].xy();
        double r = e.radius, sweep = arcSweep(e);
        c_.offer(kSnapEnd, polarPoint(c, e.angle1, r), 0);
        c_.offer(kSnapEnd, polarPoint(c, e.angle2, r), 0);
        // Half the sweep is added to the start because averaging the angles fails across 0: from
        // 350 to 10 degrees the average is 180, on the far side, while 350 + 20 / 2 is 360.
        c_.offer(kSnapMid, polarPoint(c, e.angle1 + sweep / 2, r), 0.05);
        for (int k = 0; k < 4; ++k) {
            double a = k * kTwoPi / 4;
            if (withinSweep(a, e.angle1, sweep)) c_.offer(kSnapQuadrant, polarPoint(c, a, r), 0.05);
        }
        tangents(c, r, &e);
        if (wants(kSnapNearest)) c_.offer(kSnapNearest, nearestOnCircle(c, r), 0.9);
    }

    void hatch(const Entity& e) {
        for (const std::vector<Vec2>& loop : e.loops)
            for (size_t i = 0; i < loop.size(); ++i) {
                // The modulo closes the loop. Each edge offers just its start, and its end comes
                // from the next edge, which passes the same box test when the shared vertex is
                // near.
                Vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
                if (!segmentMeets(a, b, query_)) continue;
                c_.offer(kSnapEnd, a, 0);
                c_.offer(kSnapMid, (a + b) * 0.5, 0.05);
                if (wants(kSnapNearest)) c_.offer(kSnapNearest, closestOnSegment(pass_.raw, a, b), 0.9);
                if (pass_.hasBase && wants(kSnapPerpendicular)) perpendicular(a, b);
            }
    }

    void byType(const Entity& e) {
        switch (e.type) {
        case EntLine:
        case EntPolyline: polyline(e); break;
        case EntCircle: circle(e); break;
        case EntArc: arc(e); break;
        case EntText:
            if (!e.vertices.empty()) c_.offer(kSnapInsertion, e.vertices[0].xy(), 0);
            break;
        case EntPoint:
            if (!e.vertices.empty()) c_.offer(kSnapNode, e.vertices[0].xy(), 0);
            break;
        case EntDimension:
            for (const Vec3& p : e.vertices) c_.offer(kSnapNode, p.xy(), 0);
            break;
        case EntHatch: hatch(e); break;
        default: break;
        }
    }

    // The distance test that decides whether an entity goes on; centre offers of circles and
    // arcs come from here. False when the entity is done.
    bool goesOn(const Entity& e) {
        if (e.type == EntCircle || e.type == EntArc) {
            if (e.vertices.empty()) return false;
            Vec2 c = e.vertices[0].xy();
            // Near the curve the centre is offered at distance 0, so with an aperture of 2 it
            // scores 0.7 whatever the radius. Near the centre alone it is scored by its distance,
            // and the entity stops there: no quadrants, tangents or intersections.
            if (e.distanceTo(pass_.raw) <= A_) {
                c_.offer(kSnapCenter, c, 0.35, false);
                return true;
            }
            if (distance(c, pass_.raw) <= A_) c_.offer(kSnapCenter, c, 0.1);
            return false;
        }
        if (e.type == EntText) return true;
        if (e.type == EntLine || e.type == EntPolyline) return polylineDistance(e) <= A_;
        return e.distanceTo(pass_.raw) <= A_;
    }

    // Distance to a line or polyline over the pieces that meet the query box only: a nearer
    // point than A lies inside the box.
    double polylineDistance(const Entity& e) const {
        const std::vector<Vec3>& v = e.vertices;
        if (v.size() == 1) return distance(v[0].xy(), pass_.raw);
        // Stays huge when no piece meets the box or there are no vertices, so goesOn says no.
        double best = 1e300;
        auto seg = [&](Vec2 a, Vec2 b) {
            if (segmentMeets(a, b, query_)) best = std::min(best, distanceToSegment(pass_.raw, {a, b}));
        };
        for (size_t i = 1; i < v.size(); ++i) seg(v[i - 1].xy(), v[i].xy());
        if (e.type == EntPolyline && e.closed && v.size() > 2) seg(v.back().xy(), v.front().xy());
        return best;
    }

private:
    Vec2 nearestOnCircle(Vec2 c, double r) const { return c + unitVector(pass_.raw.x - c.x, pass_.raw.y - c.y) * r; }
    static Vec2 closestOnLine(Vec2 p, Vec2 a, Vec2 b, double& t) {
        Vec2 d = b - a;
        double len2 = dot(d, d);
        t = len2 > 1e-300 ? dot(p - a, d) / len2 : 0.0;
        return a + d * t;
    }

    Editor& ed_;
    const SnapPass& pass_;
    SnapCollector& c_;
    Box query_;
    double A_;
};

bool acquired(const Editor& e, int32_t id, int32_t kind) {
    size_t n = std::min(e.snapEngine.trackedIds.size(), e.snapEngine.trackedIndices.size());
    for (size_t i = 0; i < n; ++i)
        if (e.snapEngine.trackedIds[i] == id && e.snapEngine.trackedIndices[i] == kind) return true;
    return false;
}

// What a line or polyline offers for end acquisition, appended to `hovered`.
void noteHoveredEnd(const Editor& ed, const SnapPass& pass, const Entity& e, int32_t index,
                    std::vector<HoveredEnd>& hovered) {
    if (e.id == 0 || e.vertices.size() < 2) return;
    int32_t kind = -1;
    bool closedPoly = e.type == EntPolyline && e.closed;
    // Extension and apparent intersection both need the ray of an end, which a closed polyline
    // lacks. When both ends are in reach the first vertex wins.
    if ((pass.modes & (kSnapExtension | kSnapApparent)) && !closedPoly) {
        if (distance(e.vertices.front().xy(), pass.raw) <= pass.aperture) kind = 0;
        else if (distance(e.vertices.back().xy(), pass.raw) <= pass.aperture) kind = 1;
    }
    // Reached without a kind only when no end was in reach, so an end goes before the whole
    // entity.
    if (kind < 0 && (pass.modes & kSnapParallel)) kind = 2;
    if (kind < 0 || acquired(ed, e.id, kind)) return;
    Vec2 at = kind == 1 ? e.vertices.back().xy() : e.vertices.front().xy();
    hovered.push_back({e.id, kind, index, at});
}

void acquireEnd(Editor& ed, const HoveredEnd& h) {
    std::vector<EndHint>& hints = endHints(ed, snapState(ed));
    // The hints and the two tracked lists describe the same ends place by place. Both lists are
    // fitted to the hints first, so the three entries added next share one index, and the erase
    // below takes the oldest from all three.
    ed.snapEngine.trackedIds.resize(hints.size());
    ed.snapEngine.trackedIndices.resize(hints.size());
    ed.snapEngine.trackedIds.push_back(h.id);
    ed.snapEngine.trackedIndices.push_back(h.kind);
    hints.push_back({h.index, ~uint64_t(0)});
    if (ed.snapEngine.trackedIds.size() > kMaxAcquiredEnds) {
        ed.snapEngine.trackedIds.erase(ed.snapEngine.trackedIds.begin());
        ed.snapEngine.trackedIndices.erase(ed.snapEngine.trackedIndices.begin());
        hints.erase(hints.begin());
    }
}

// End acquisition: what rests under the cursor for the tracking delay is the point, whichever of
// the entities meeting there the pass sees first. The end-hover key stays on an end that is
// still hovered, so that the entities sharing it cannot restart the time; once the delay has
// passed, every end at that point (within half a pixel) is acquired with it, and a whole entity
// for parallels alone. With nothing hovered the key is 0.
void acquireHoveredEnds(Editor& ed, const SnapPass& pass, const std::vector<HoveredEnd>& hovered) {
    auto held =
        std::find_if(hovered.begin(), hovered.end(), [&](const HoveredEnd& h) { return h.key() == ed.snapEngine.hoverPointCode; });
    if (held == hovered.end()) {
        if (hovered.empty()) {
            ed.snapEngine.hoverPointCode = 0;
            return;
        }
        held = hovered.begin();
        ed.snapEngine.hoverPointCode = held->key();
        ed.snapEngine.hoverPointSinceMs = pass.now;
    }
    if (pass.now - ed.snapEngine.hoverPointSinceMs < ed.trackDelay) return;
    const HoveredEnd key = *held;
    for (const HoveredEnd& h : hovered) {
        // At 4 pixels per unit, ends 0.1 units apart are 0.4 pixels apart and are acquired
        // together.
        bool samePoint =
            key.kind == 2 ? h.key() == key.key() : h.kind != 2 && distance(h.point, key.point) * pass.scale <= 0.5;
        if (samePoint) acquireEnd(ed, h);
    }
    // Acquired ends are skipped by noteHoveredEnd from now on; with the key at 0, whatever else is
    // hovered has to wait the full delay again.
    ed.snapEngine.hoverPointCode = 0;
}

struct Ray {
    Vec2 origin, direction;
};

void extensionOffers(Editor& ed, const SnapPass& pass, SnapCollector& c) {
    Ray rays[kMaxAcquiredEnds];
    size_t count = 0;
    size_t n = std::min(ed.snapEngine.trackedIds.size(), ed.snapEngine.trackedIndices.size());
    for (size_t i = 0; i < n && count < kMaxAcquiredEnds; ++i) {
        int32_t kind = ed.snapEngine.trackedIndices[i];
        // Kind 2 entries serve parallels and have no ray.
        if (kind != 0 && kind != 1) continue;
        const Entity* e = acquiredEntity(ed, i);
        if (!e || !ed.doc.isVisible(*e) || e->vertices.size() < 2) continue;
        const std::vector<Vec3>& v = e->vertices;
        Vec2 end = kind == 0 ? v.front().xy() : v.back().xy();
        Vec2 next = kind == 0 ? v[1].xy() : v[v.size() - 2].xy();
        // Points outward, from the neighbouring vertex through the end.
        rays[count++] = {end, unitVector(end.x - next.x, end.y - next.y)};
    }
    for (size_t i = 0; i < count; ++i) {
        // For a line from (0, 0) ending at (10, 0) and the cursor at (14, 0.5), t is 4 and the
        // offer is (14, 0). A t of 0 or less would lie on the line's own side of the end and is
        // refused.
        double t = dot(pass.raw - rays[i].origin, rays[i].direction);
        Vec2 p = rays[i].origin + rays[i].direction * t;
        if (t > 1e-9 && distance(p, pass.raw) <= pass.aperture) c.offer(kSnapExtension, p, 0.5, true, rays[i].origin);
    }
    if (!(pass.modes & kSnapApparent)) return;
    for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j) {
            double den = cross(rays[i].direction, rays[j].direction);
            if (std::fabs(den) < 1e-12) continue;
            double t = cross(rays[j].origin - rays[i].origin, rays[j].direction) / den;
            c.offer(kSnapApparent, rays[i].origin + rays[i].direction * t, 0.1);
        }
}

void intersectionOffers(const SnapPass& pass, SnapCollector& c, const Box& query, Scratch& s) {
    if (!(pass.modes & kSnapIntersection) || s.nearList.size() > kMaxIntersectionEntities) return;
    size_t used = 0;
    auto piece = [&](Vec2 a, Vec2 b, int32_t owner) {
        if (used == s.pieces.size()) s.pieces.push_back(makeEntity(EntLine, "0"));
        Entity& p = s.pieces[used];
        p.type = EntLine;
        p.vertices.assign({toVec3(a), toVec3(b)});
        s.pieceOwner.resize(used + 1);
        s.pieceOwner[used++] = owner;
    };
    std::vector<const Entity*>& whole = s.whole;
    // One slot more than the cap: the loops stop when used reaches 60, and that count then means
    // too many rather than a full list.
    whole.assign(kMaxIntersectionPieces + 1, nullptr);
    for (size_t k = 0; k < s.nearList.size() && used <= kMaxIntersectionPieces; ++k) {
        const Entity& e = *s.nearList[k];
        if (e.type == EntPolyline && e.vertices.size() > kWholePolylineVertices) {
            const std::vector<Vec3>& v = e.vertices;
            for (size_t i = 1; i < v.size() && used <= kMaxIntersectionPieces; ++i)
                if (segmentMeets(v[i - 1].xy(), v[i].xy(), query)) piece(v[i - 1].xy(), v[i].xy(), int32_t(k));
            if (e.closed && segmentMeets(v.back().xy(), v.front().xy(), query) && used <= kMaxIntersectionPieces)
                piece(v.back().xy(), v.front().xy(), int32_t(k));
        } else {
            // Whole entities are used in place; a slot marks them.
            if (used == s.pieces.size()) s.pieces.push_back(Entity{});
            s.pieceOwner.resize(used + 1);
            s.pieceOwner[used] = int32_t(k);
            whole[used++] = &e;
        }
    }
    if (used == 0 || used > kMaxIntersectionPieces) return;
    for (size_t i = 0; i < used; ++i)
        for (size_t j = i + 1; j < used; ++j) {
            // Neighbouring pieces of one polyline meet in their shared vertex, which is an end and
            // no intersection.
            if (s.pieceOwner[i] == s.pieceOwner[j]) continue;
            const Entity& a = whole[i] ? *whole[i] : s.pieces[i];
            const Entity& b = whole[j] ? *whole[j] : s.pieces[j];
            for (Vec2 p : intersectEntities(a, b, false)) c.offer(kSnapIntersection, p, 0);
        }
}

void placedOffers(const SnapPass& pass, SnapCollector& c) {
    if (!pass.command) return;
    const std::vector<Vec2>& placed = pass.command->placed;
    // A lone placed point is offered just while there is no base; with more points, the one the
    // base sits on is left out.
    if (placed.size() == 1) {
        if (!pass.hasBase) c.offer(kSnapEnd, placed[0], 0);
        return;
    }
    for (Vec2 p : placed)
        if (!(pass.hasBase && distance(p, pass.base) <= 1e-12)) c.offer(kSnapEnd, p, 0);
    for (size_t i = 0; i + 1 < placed.size(); ++i) {
        Vec2 a = placed[i], b = placed[i + 1];
        c.offer(kSnapMid, (a + b) * 0.5, 0.05);
        Vec2 q = closestOnSegment(pass.raw, a, b);
        if (distance(q, pass.raw) <= pass.aperture) c.offer(kSnapNearest, q, 0.9);
        // The perpendicular leaves out the last placed segment: with 4 points, segments 0 and 1
        // qualify and 2 does not.
        if (pass.hasBase && i + 2 < placed.size()) {
            double t = 0;
            Vec2 foot = closestOnSegment(pass.base, a, b, &t);
            if (t > 1e-9 && t < 0.999999999) c.offer(kSnapPerpendicular, foot, 0.15);
        }
    }
}

void cogoOffers(Editor& ed, const SnapPass& pass, SnapCollector& c, const Box& query, Scratch& s) {
    ed.queryPointRect(query, s.found);
    // Without the node mode the points answer as ends, so either mode finds them; with neither,
    // offer drops them.
    uint32_t mode = (pass.modes & kSnapNode) ? kSnapNode : kSnapEnd;
    for (int32_t i : s.found) {
        if (i < 0 || size_t(i) >= ed.doc.points.size()) continue;
        const CogoPoint& p = ed.doc.points[size_t(i)];
        const PointGroup* g = ed.doc.groupOfPoint(p);
        if (g && !g->visible) continue;
        c.offer(mode, {p.easting, p.northing}, 0);
    }
}

void alignmentOffers(Editor& ed, const SnapPass& pass, SnapCollector& c, const Box& query) {
    for (const Alignment& a : ed.doc.alignments) {
        Box b;
        for (Vec2 p : a.pis) b.add(p);
        if (!b.valid() || !grow(b, pass.aperture).intersects(query)) continue;
        for (Vec2 p : a.pis) c.offer(kSnapEnd, p, 0);
        for (const AlignElement& el : a.elements) {
            c.offer(kSnapEnd, el.start, 0);
            c.offer(kSnapEnd, el.end, 0);
        }
        double station = 0, offset = 0;
        Vec2 p;
        // The cursor is turned into a station and back at offset 0, which gives the point on the
        // alignment beside it.
        if ((pass.modes & kSnapNearest) && a.stationOffsetOf(pass.raw, station, offset) &&
            std::fabs(offset) <= pass.aperture && a.pointAtStation(station, 0, p))
            c.offer(kSnapNearest, p, 0.9);
        if (pass.hasBase && (pass.modes & kSnapPerpendicular) && a.stationOffsetOf(pass.base, station, offset) &&
            a.pointAtStation(station, 0, p) && distance(p, pass.raw) <= pass.aperture)
            c.offer(kSnapPerpendicular, p, 0.15);
    }
}

void surfaceOffers(Editor& ed, const SnapPass& pass, SnapCollector& c, const Box& query) {
    uint32_t vertexMode = (pass.modes & kSnapNode) ? kSnapNode : kSnapEnd;
    for (const Surface& s : ed.doc.surfaces) {
        if (s.gridColumns <= 0 || s.gridRows <= 0 || !(s.gridCell > 0)) continue;
        const Layer* layer = ed.doc.findLayer(s.layer);
        if (layer && !layer->on) continue;
        // The grid spans the surface's points, so its box stands for their bounding box.
        Box grid{s.gridOriginX, s.gridOriginY, s.gridOriginX + s.gridCell * s.gridColumns,
                 s.gridOriginY + s.gridCell * s.gridRows};
        if (!grid.intersects(query)) continue;
        size_t nv = s.vertices.size();
        if (s.showTriangles) {
            // With origin 100, cell 10 and 5 columns, 127 falls in column 2 and 90 is clamped to
            // 0. Clamping comes before the cast, so a far value cannot overflow int32_t.
            auto cellOf = [&](double v, double origin, int32_t n) {
                double f = std::floor((v - origin) / s.gridCell);
                return int32_t(std::clamp(f, 0.0, double(n - 1)));
            };
            int32_t c0 = cellOf(query.xmin, s.gridOriginX, s.gridColumns),
                    c1 = cellOf(query.xmax, s.gridOriginX, s.gridColumns);
            int32_t r0 = cellOf(query.ymin, s.gridOriginY, s.gridRows),
                    r1 = cellOf(query.ymax, s.gridOriginY, s.gridRows);
            // Zoomed far out, the aperture covers too many cells, and the surface is left out of
            // the pass.
            if (int64_t(c1 - c0 + 1) * int64_t(r1 - r0 + 1) > kMaxSurfaceCells) continue;
            for (int32_t r = r0; r <= r1; ++r)
                for (int32_t col = c0; col <= c1; ++col) {
                    size_t cell = size_t(r) * size_t(s.gridColumns) + size_t(col);
                    if (cell >= s.gridCells.size()) continue;
                    // A triangle listed in several cells is offered once per cell; the repeats tie
                    // and change nothing, and choose removes them when cycling.
                    for (int32_t t : s.gridCells[cell]) {
                        size_t at = 3 * size_t(t);
                        if (t < 0 || at + 2 >= s.triangles.size()) continue;
                        int32_t ids[3] = {s.triangles[at], s.triangles[at + 1], s.triangles[at + 2]};
                        if (ids[0] < 0 || ids[1] < 0 || ids[2] < 0 || size_t(ids[0]) >= nv || size_t(ids[1]) >= nv ||
                            size_t(ids[2]) >= nv)
                            continue;
                        for (int k = 0; k < 3; ++k) c.offer(vertexMode, s.vertices[size_t(ids[k])].xy(), 0);
                        if (!(pass.modes & kSnapNearest)) continue;
                        for (int k = 0; k < 3; ++k) {
                            Vec2 a = s.vertices[size_t(ids[k])].xy(), b = s.vertices[size_t(ids[(k + 1) % 3])].xy();
                            // Bias 0.95 puts a triangle edge behind an entity's nearest point, at
                            // 0.9, when both are equally far.
                            if (segmentMeets(a, b, query))
                                c.offer(kSnapNearest, closestOnSegment(pass.raw, a, b), 0.95);
                        }
                    }
                }
        } else if (s.showBorder) {
            for (const auto& edge : s.borderEdges) {
                if (edge.first < 0 || size_t(edge.first) >= nv) continue;
                Vec2 p = s.vertices[size_t(edge.first)].xy();
                if (query.contains(p)) c.offer(kSnapEnd, p, 0);
            }
        }
    }
}

} // namespace

void gatherSnapEntities(Editor& editor, const Box& query, std::vector<int32_t>& out) { editor.queryRect(query, out); }

void collectObjectSnaps(Editor& ed, const SnapPass& pass, SnapCollector& c) {
    Scratch& s = scratch();
    const double A = pass.aperture;
    const Box query{pass.raw.x - A, pass.raw.y - A, pass.raw.x + A, pass.raw.y + A};
    const Document& doc = ed.doc;

    gatherSnapEntities(ed, query, s.found);
    s.copies.clear();
    s.items.clear();
    for (int32_t i : s.found) {
        if (i < 0 || size_t(i) >= doc.entities.size()) continue;
        const Entity& e = doc.entities[size_t(i)];
        if (!doc.isVisible(e)) continue;
        if (e.type != EntInsert) {
            s.items.push_back({&e, -1, i, false});
            continue;
        }
        // The insert itself stays in the list for its insertion point; its content follows as
        // separate copies.
        s.items.push_back({&e, -1, i, true});
        for (Entity& x : insertEntitiesInBox(e, query)) {
            if (x.type == EntInsert || !entityExtents(x, 1).intersects(query)) continue;
            s.copies.push_back(std::move(x));
            s.items.push_back({nullptr, int32_t(s.copies.size() - 1), -1, false});
        }
    }

    EntityOffers offers(ed, pass, c, query);
    s.nearList.clear();
    s.hovered.clear();
    for (const Item& item : s.items) {
        if (item.insertPoint) {
            if (!item.model->vertices.empty()) c.offer(kSnapInsertion, item.model->vertices[0].xy(), 0);
            continue;
        }
        const Entity& e = item.model ? *item.model : s.copies[size_t(item.copy)];
        // A copy has no index, so its box is worked out afresh; a model entity uses the cached box
        // of the pick index, or its own extents when the cache does not reach that far.
        Box box;
        if (!item.model) box = entityExtents(e, 1);
        else if (size_t(item.index) < ed.pickIndex->entityGrid.boxes.size()) box = ed.pickIndex->entityGrid.boxes[size_t(item.index)];
        else box = entityExtents(e);
        if (!box.valid() || !grow(box, A).contains(pass.raw)) continue;
        if (!offers.goesOn(e)) continue;
        // The copies are complete by now, so these addresses stay valid through
        // intersectionOffers.
        s.nearList.push_back(&e);
        // Content of a block is not acquired: a copy has no index in the model to find it by.
        if (item.model && (e.type == EntLine || e.type == EntPolyline))
            noteHoveredEnd(ed, pass, e, item.index, s.hovered);
        offers.byType(e);
    }
    // Waits for the full loop, since the ends meeting at the cursor must be known before they can
    // be acquired together.
    acquireHoveredEnds(ed, pass, s.hovered);

    intersectionOffers(pass, c, query, s);
    extensionOffers(ed, pass, c);
    placedOffers(pass, c);
    cogoOffers(ed, pass, c, query, s);
    alignmentOffers(ed, pass, c, query);
    surfaceOffers(ed, pass, c, query);
}

} // namespace kz
