/*
 * Measures bounding boxes by adding points to a Box that starts out empty. entityExtents picks the
 * measure by type and comes back to itself for the content of an insert, one level deeper each
 * time; the drawing and object functions combine it with the boxes of points, surfaces and
 * alignments. Dimensions take their style from the process-wide current document, even when
 * another document is passed in, so the right one has to be current before the call.
 */
#include "core/document/model/extents.h"

#include <cmath>
#include <vector>

#include "core/document/model/block_insert.h"
#include "core/document/model/block_placement.h"
#include "core/document/model/dim_style.h"
#include "core/document/model/document.h"
#include "core/document/model/text_place.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/geometry/base/geom2d.h"
#include "core/document/model/dim_geom.h"
#include "core/document/text/text_metrics.h"
#include "core/host/process_state.h"

namespace kz {

namespace {

void addVertices(const Entity& e, Box& b) {
    for (const Vec3& v : e.vertices) b.add(v.xy());
}

// Start, end and every axis point (0, 90, 180, 270 degrees) the arc passes; a zero sweep is
// the full circle.
Box arcBox(const Entity& e) {
    Box b;
    if (e.vertices.empty()) return b;
    Vec2 c = e.vertices[0].xy();
    b.add(polarPoint(c, e.angle1, e.radius));
    b.add(polarPoint(c, e.angle2, e.radius));
    double sweep = normAngle(e.angle2 - e.angle1);
    // The slack keeps an axis point lying right at the end of the arc from being lost to rounding.
    double limit = sweep < 1e-12 ? kTwoPi + 1e-9 : sweep + 1e-9;
    // For an arc from 45 to 135 degrees the axis points lie 315, 45, 135 and 225 degrees past the
    // start; only the second is within the sweep of 90, and it gives the top that the two ends
    // miss.
    for (int i = 0; i < 4; ++i) {
        double m = i * (kTwoPi / 4);
        if (normAngle(m - e.angle1) <= limit) b.add(polarPoint(c, m, e.radius));
    }
    return b;
}

Box dimensionBox(const Entity& e) {
    const DimStyle& style =
        processState().currentDocument ? processState().currentDocument->dimStyleOf(e) : defaultDimStyle();
    // Reused: extents are asked for every dimension of a drawing.
    thread_local DimGeom g;
    // Each thread has its own buffers, so measuring on several threads does not mix them.
    thread_local std::vector<Segment> segs;
    buildDimGeom(g, e, style);
    // The buffer still holds the segments of the dimension measured before.
    segs.clear();
    g.toSegments(segs);
    Box b;
    for (const Segment& s : segs) {
        b.add(s.a);
        b.add(s.b);
    }
    for (const DimText& t : g.texts) {
        // A square around the position stands for the text, so its rotation need not be known: a
        // text 10 wide and 2 high gives half = 7, a square with sides of 14.
        double half = 0.5 * textWidth(t.text, t.height) + t.height;
        b.add(t.position - Vec2{half, half});
        b.add(t.position + Vec2{half, half});
    }
    // A dimension without geometry has no extents; a drawn one covers its defining points too.
    if (b.valid())
        for (const Vec3& v : e.vertices)
            if (inCoordinateRange(v)) b.add(v.xy());
    return b;
}

Box insertBox(const Entity& e, int depth) {
    Box b;
    if (e.vertices.empty()) return b;
    const BlockDef* block = findCurrentBlock(e.text);
    // With recorded boxes the insert costs four mapped corners; without them it is exploded and
    // each entity is measured.
    const BlockBoxes* rec = block ? blockEntityBoxes(*block, depth) : nullptr;
    if (rec) {
        if (rec->unionBox.valid()) {
            BlockPlacement pl(e, *block);
            // All four corners are mapped because a turned or mirrored placement can make a
            // different one the extreme. The result can be wider than the content: a circle of
            // radius 1 turned by 45 degrees measures 1.41 to each side.
            const Box& u = rec->unionBox;
            for (Vec2 corner : {Vec2{u.xmin, u.ymin}, Vec2{u.xmin, u.ymax}, Vec2{u.xmax, u.ymin}, Vec2{u.xmax, u.ymax}})
                b.add(pl.map(corner));
        }
    } else {
        for (const Entity& x : explodeInsert(e, depth)) b.add(entityExtents(x, depth + 1));
    }
    // An insert without measurable content still counts with its own insertion point.
    if (!b.valid()) addVertices(e, b);
    return b;
}

} // namespace

Box entityExtents(const Entity& e, int depth) {
    Box b;
    switch (e.type) {
    case EntCircle:
        if (!e.vertices.empty()) {
            Vec2 c = e.vertices[0].xy();
            b.add(c - Vec2{e.radius, e.radius});
            b.add(c + Vec2{e.radius, e.radius});
        }
        return b;
    case EntArc: return arcBox(e);
    case EntText: return textExtents(e);
    case EntDimension: return dimensionBox(e);
    case EntHatch:
        for (const auto& loop : e.loops)
            for (Vec2 q : loop) b.add(q);
        return b;
    case EntInsert: return insertBox(e, depth);
    default: addVertices(e, b); return b;
    }
}

Box drawingExtents(const Document& doc) {
    Box b;
    for (const Entity& e : doc.entities) {
        const Layer* layer = doc.layers.empty() ? nullptr : doc.findLayer(e.layer);
        // An entity whose layer is not found counts as visible. The points, surfaces and
        // alignments below are added without looking at a layer.
        if (layer && !layer->on) continue;
        b.add(entityExtents(e));
    }
    for (const CogoPoint& p : doc.points) b.add(Vec2{p.easting, p.northing});
    for (const Surface& s : doc.surfaces) b.add(pointsBounds(s));
    for (const Alignment& a : doc.alignments)
        for (Vec2 q : a.pis) b.add(q);
    return b;
}

// The kinds are tried in a fixed order and the first that has the id answers. Layers are not
// looked at, so an entity on a layer that is off still has its box.
Box objectExtents(const Document& doc, int32_t id) {
    Box b;
    if (const Entity* e = doc.findEntity(id)) return entityExtents(*e);
    if (const CogoPoint* p = doc.findPoint(id)) {
        b.add(Vec2{p->easting, p->northing});
        return b;
    }
    if (const Surface* s = doc.findSurface(id)) return pointsBounds(*s);
    if (const Alignment* a = doc.findAlignment(id))
        for (Vec2 q : a->pis) b.add(q);
    return b;
}

} // namespace kz
