/*
 * Splits a polyline into independent lines that share its look, pairing each plan segment with the
 * elevations of its two vertices.
 */
#include "core/geometry/edit/explode_entity.h"

#include "core/document/model/entity_segments.h"
#include "core/document/model/entity.h"

namespace kz {

void keepLook(const Entity& from, Entity& to) {
    to.layer = from.layer;
    to.color = from.color;
    to.linetype = from.linetype;
    to.linetypeScale = from.linetypeScale;
    to.lineweight = from.lineweight;
    to.group = from.group;
}

std::vector<Entity> explodeEntity(const Entity& e) {
    std::vector<Entity> out;
    if (e.type != EntPolyline) return out;
    const std::vector<Segment> segs = entitySegments(e);
    const size_t n = e.vertices.size();
    out.reserve(segs.size());
    for (size_t i = 0; i < segs.size(); ++i) {
        Entity line = makeEntity(EntLine, e.layer);
        keepLook(e, line);
        // Relies on segment i starting at vertex i. The modulo serves the closing segment: with 4
        // vertices, segment 3 ends at the z of vertex 0.
        line.vertices = {toVec3(segs[i].a, e.vertices[i].z), toVec3(segs[i].b, e.vertices[(i + 1) % n].z)};
        out.push_back(std::move(line));
    }
    return out;
}

} // namespace kz
