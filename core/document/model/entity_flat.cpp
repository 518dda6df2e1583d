/*
 * Decides by type first, then by elevation: an insert by its first vertex alone, the remaining
 * types by every vertex.
 */
#include "core/document/model/entity_flat.h"

#include <cmath>

#include "core/document/model/entity.h"

namespace kz {

bool isFlat(const Entity& e) {
    if (e.type == EntText || e.type == EntDimension || e.type == EntHatch) return true;
    if (e.type == EntInsert) return e.vertices.empty() || std::fabs(e.vertices[0].z) < 1e-12;
    for (const Vec3& v : e.vertices)
        if (std::fabs(v.z) > 1e-12) return false;
    return true;
}

} // namespace kz
