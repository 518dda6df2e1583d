#include "core/survey/memorial/vertex_height.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_map>

#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

struct Cell {
    int64_t x, y;
    bool operator==(const Cell&) const = default;
};
struct CellHash {
    size_t operator()(const Cell& c) const noexcept {
        return std::hash<int64_t>{}(c.x) ^ (std::hash<int64_t>{}(c.y) * 0x9E3779B97F4A7C15ull);
    }
};

// The grid cell of a place; none for a place no cell index holds (beyond any plan, or not a
// number), where nothing can stand.
std::optional<Cell> cellOf(double x, double y) {
    const double cx = std::floor(x / kPointReach), cy = std::floor(y / kPointReach);
    if (!(std::fabs(cx) < 1e15 && std::fabs(cy) < 1e15)) return std::nullopt;
    return Cell{int64_t(cx), int64_t(cy)};
}

} // namespace

std::vector<const CogoPoint*> pointsAt(const Document& doc, const std::vector<Vec2>& places) {
    std::vector<const CogoPoint*> found(places.size(), nullptr);
    std::vector<double> nearest(places.size(), kPointReach);
    std::unordered_map<Cell, std::vector<size_t>, CellHash> cells;
    cells.reserve(places.size() * 2 + 1);
    for (size_t i = 0; i < places.size(); ++i)
        if (const auto c = cellOf(places[i].x, places[i].y)) cells[*c].push_back(i);
    if (cells.empty()) return found;
    for (const CogoPoint& p : doc.points)
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const auto c = cellOf(p.easting + dx * kPointReach, p.northing + dy * kPointReach);
                const auto at = c ? cells.find(*c) : cells.end();
                if (at == cells.end()) continue;
                for (size_t i : at->second) {
                    const double d = std::hypot(p.easting - places[i].x, p.northing - places[i].y);
                    if (d <= kPointReach && (!found[i] || d < nearest[i])) {
                        found[i] = &p;
                        nearest[i] = d;
                    }
                }
            }
    // Found by place, not through the accessors: what was found is what the caller reads.
    for (const CogoPoint* p : found)
        if (p) doc.reading.note(ReadKind::Point, p->id);
    return found;
}

double vertexHeight(const Document& doc, Vec2 at, double z, const CogoPoint* point) {
    if (point && isGivenHeight(point->elevation)) return point->elevation;
    if (isGivenHeight(z)) return z;
    double surface = 0; // the query notes what it read of the surface
    if (!doc.surfaces.empty() && doc.surfaces.front().elevationAt(at, surface)) return surface;
    return std::numeric_limits<double>::quiet_NaN();
}

} // namespace kz
