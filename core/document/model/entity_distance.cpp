/*
 * Finds how far a point lies from an entity. distanceTo chooses by type: circles, arcs, texts and
 * points are worked out directly, inserts go to blockInsertDistance, and the other types take the
 * nearest of their segments. Dimensions combine their nearest segment with the boxes of their
 * texts.
 */
#include <algorithm>
#include <cmath>

#include "core/document/model/block_insert.h"
#include "core/document/model/dim_style.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/model/entity_segments.h"
#include "core/document/model/text_place.h"
#include "core/geometry/base/geom2d.h"
#include "core/document/model/dim_geom.h"
#include "core/document/text/text_metrics.h"
#include "core/host/process_state.h"

namespace kz {

namespace {

// Means there was nothing to measure; being so large, it loses to a real distance in std::min.
constexpr double kNone = 1e300;

double nearestSegment(Vec2 p, const std::vector<Segment>& segs) {
    double best = kNone;
    for (const Segment& s : segs) best = std::min(best, distanceToSegment(p, s));
    return best;
}

double dimensionDistance(const Entity& e, Vec2 p) {
    // Kept per thread so that repeated queries reuse the buffers, hence the clear below.
    thread_local DimGeom g;
    thread_local std::vector<Segment> segs;
    buildDimGeom(g, e,
                 processState().currentDocument ? processState().currentDocument->dimStyleOf(e) : defaultDimStyle());
    segs.clear();
    g.toSegments(segs);
    double best = nearestSegment(p, segs);
    for (const DimText& t : g.texts) {
        Vec2 d = p - t.position;
        double c = std::cos(t.rotation), s = std::sin(t.rotation);
        // The offset is turned into the text's own axes, with t.position as the box centre. For
        // width 10 and height 2, a point 8 along and 1 across is hypot(3, 0) = 3 away; inside the
        // box it is 0.
        double along = d.x * c + d.y * s, across = -d.x * s + d.y * c;
        double w = textWidth(t.text, t.height);
        best = std::min(
            best, std::hypot(std::max(0.0, std::fabs(along) - w / 2), std::max(0.0, std::fabs(across) - t.height / 2)));
    }
    return best;
}

} // namespace

double Entity::distanceTo(Vec2 p) const {
    switch (type) {
    case EntCircle:
        if (vertices.empty()) return kNone;
        return std::fabs(distance(p, vertices[0].xy()) - radius);
    case EntArc: {
        if (vertices.empty()) return kNone;
        Vec2 c = vertices[0].xy();
        double rel = normAngle(std::atan2(p.y - c.y, p.x - c.x) - angle1);
        // Beyond the sweep the nearest point is one of the arc's two ends; the slack keeps a point
        // at the end angle on the arc despite rounding.
        if (rel <= arcSweep(*this) + 1e-9) return std::fabs(distance(p, c) - radius);
        return std::min(distance(p, polarPoint(c, angle1, radius)), distance(p, polarPoint(c, angle2, radius)));
    }
    case EntText: {
        Box b = textExtents(*this);
        if (!b.valid()) return kNone;
        if (b.contains(p)) return 0;
        return distance(p, {(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2});
    }
    case EntPoint: return vertices.empty() ? kNone : distance(p, vertices[0].xy());
    case EntDimension: return dimensionDistance(*this, p);
    case EntInsert: return blockInsertDistance(*this, p, 0);
    default: return nearestSegment(p, entitySegments(*this));
    }
}

} // namespace kz
