/*
 * Converts a point through latitude and longitude, stopping at the first leg that fails.
 */
#include "core/commands/coords/reprojection_mapping.h"

namespace kz {

bool ReprojectionMapping::convert(Vec2 p, Vec2& out) const {
    double lat = 0, lon = 0, e = 0, n = 0;
    if (!source.gridToGeo(p.x, p.y, lat, lon) || !target.geoToGrid(lat, lon, e, n)) return false;
    out = {e, n};
    return true;
}

Vec2 ReprojectionMapping::operator()(Vec2 p) {
    Vec2 q;
    if (convert(p, q)) return q;
    // Relaxed order is enough, since the counter guards no other data.
    failures.fetch_add(1, std::memory_order_relaxed);
    return p;
}

} // namespace kz
