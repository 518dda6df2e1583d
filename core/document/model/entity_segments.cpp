/*
 * Turns an entity into straight segments according to its type, appending to one list so that an
 * insert can recurse through its exploded entities into the same result. Circles and arcs share
 * one helper that cuts a sweep into equal steps.
 */
#include "core/document/model/entity_segments.h"

#include <algorithm>
#include <cmath>

#include "core/document/model/block_insert.h"
#include "core/document/model/text_place.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

// From 350 to 10 degrees the difference of -340 is normalised to a sweep of 20.
double arcSweep(const Entity& e) {
    double sweep = normAngle(e.angle2 - e.angle1);
    return sweep < 1e-12 ? kTwoPi : sweep;
}

namespace {

// Each angle is worked out from start and i rather than by adding to the last one, so rounding
// does not build up, and neighbouring chords share exactly the same point.
void appendChords(Vec2 c, double r, double start, double sweep, int count, std::vector<Segment>& out) {
    Vec2 prev = polarPoint(c, start, r);
    for (int i = 1; i <= count; ++i) {
        Vec2 next = polarPoint(c, start + double(i) * sweep / double(count), r);
        out.push_back({prev, next});
        prev = next;
    }
}

void appendSegments(const Entity& e, std::vector<Segment>& out) {
    switch (e.type) {
    case EntLine:
    case EntPolyline: {
        const auto& v = e.vertices;
        for (size_t i = 0; i + 1 < v.size(); ++i) out.push_back({v[i].xy(), v[i + 1].xy()});
        // With only two vertices the closing segment would lie on the one already drawn.
        if (e.type == EntPolyline && e.closed && v.size() >= 3) out.push_back({v.back().xy(), v.front().xy()});
        break;
    }
    case EntCircle:
        if (!e.vertices.empty()) appendChords(e.vertices[0].xy(), e.radius, e.angle1, kTwoPi, 72, out);
        break;
    case EntArc: {
        if (e.vertices.empty()) break;
        double raw = normAngle(e.angle2 - e.angle1);
        double sweep = raw < 1e-12 ? kTwoPi : raw;
        // An arc of 92 degrees gets int(18.4) = 18 chords; one of 27 degrees would get 5 and is
        // raised to 8.
        int count = raw < 1e-12 ? 72 : std::max(8, int(sweep / kTwoPi * 72));
        appendChords(e.vertices[0].xy(), e.radius, e.angle1, sweep, count, out);
        break;
    }
    case EntText: {
        Box b = textExtents(e);
        if (b.valid()) out.push_back({{b.xmin, b.ymin}, {b.xmax, b.ymax}});
        break;
    }
    case EntHatch:
        for (const auto& loop : e.loops) {
            size_t n = loop.size();
            // The modulo joins the last point to the first; a loop of one point gives a segment of
            // no length.
            for (size_t j = 0; j < n; ++j) out.push_back({loop[j], loop[(j + 1) % n]});
        }
        break;
    case EntInsert:
        for (const Entity& x : explodeInsert(e, 0)) appendSegments(x, out);
        break;
    default: break;
    }
}

} // namespace

std::vector<Segment> entitySegments(const Entity& e) {
    std::vector<Segment> out;
    appendSegments(e, out);
    return out;
}

} // namespace kz
