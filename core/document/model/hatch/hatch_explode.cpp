/*
 * Breaks a hatch into plain entities with its layer, colour and lineweight and hands them one by
 * one to a sink, outlines first and pattern segments after. Both entry points share this path and
 * differ in the outlines: exploding adds them for solid hatches too, exporting for multi-polygon
 * ones alone.
 */
#include "core/document/model/hatch/hatch_explode.h"

#include "core/document/model/entity_fields.h"
#include "core/document/model/hatch/hatch_lines.h"
#include "core/document/model/hatch/hatch_segments.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

void explodeInto(const Entity& h, const Document* doc, bool outline, const std::function<void(const Entity&)>& sink) {
    // One entity is reused for all pieces, so a sink must copy what it wants to keep.
    Entity piece = makeEntity(EntLine, h.layer);
    piece.color = h.color;
    piece.lineweight = h.lineweight;
    if (outline)
        for (const std::vector<Vec2>& loop : h.loops) {
            if (loop.empty()) continue;
            piece.type = EntPolyline;
            piece.closed = true;
            piece.vertices.clear();
            for (Vec2 p : loop) piece.vertices.push_back(toVec3(p));
            sink(piece);
        }
    // The last outline left the piece closed, which must not carry over to the lines and points.
    piece.closed = false;
    std::vector<HatchSeg> segments;
    hatchSegments(h, segments, kMaxHatchSegments, doc);
    for (const HatchSeg& s : segments) {
        piece.vertices.clear();
        piece.vertices.push_back(toVec3(s.a));
        // A segment of no length, such as a pattern dot, becomes a point with a single vertex.
        if (distance(s.a, s.b) < 1e-12) {
            piece.type = EntPoint;
        } else {
            piece.type = EntLine;
            piece.vertices.push_back(toVec3(s.b));
        }
        sink(piece);
    }
}

} // namespace

std::vector<Entity> explodeHatch(const Entity& hatch, const Document* doc) {
    std::vector<Entity> out;
    explodeInto(hatch, doc, hatchIsMultiPolygon(hatch) || isSolidHatch(hatch),
                [&out](const Entity& e) { out.push_back(e); });
    return out;
}

void forEachHatchExportPiece(const Entity& hatch, const Document* doc, const std::function<void(const Entity&)>& sink) {
    explodeInto(hatch, doc, hatchIsMultiPolygon(hatch), sink);
}

} // namespace kz
