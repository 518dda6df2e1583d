#pragma once
#include <cmath>

#include "core/document/model/block_def.h"
#include "core/document/model/entity.h"
#include "core/geometry/base/vec.h"

namespace kz {

// How one insert maps its block into drawing space: with sx, sy (0 meaning sx), rotation r,
// insertion point P and base point B, q goes to rot(r) ((q - B) (sx, sy)) + P.
struct BlockPlacement {
    double sx, sy, r, cr, sr;
    Vec2 P, B;
    bool uniform; // equal positive scales: entities are moved, scaled and turned as wholes

    // The insert must have a vertex.
    BlockPlacement(const Entity& insert, const BlockDef& block);

    Vec2 map(Vec2 q) const {
        double u = (q.x - B.x) * sx, v = (q.y - B.y) * sy;
        return {u * cr - v * sr + P.x, u * sr + v * cr + P.y};
    }
    // Drawing space into block space.
    Vec2 unmap(Vec2 q) const {
        double dx = q.x - P.x, dy = q.y - P.y;
        return {(dx * cr + dy * sr) / sx + B.x, (-dx * sr + dy * cr) / sy + B.y};
    }

    // One block entity in drawing space, with the insert's layer for layer "0" and its colour
    // for colour 0 (by block). A nested insert stays an insert.
    Entity place(const Entity& insert, const Entity& blockEntity) const;
};

} // namespace kz
