/*
 * Answers plan queries on the triangulated surface and reports what each answer rested on. Point
 * lookups scan the triangles listed in one grid cell, so they find nothing until the grid is
 * filled. Misses are noted as well as hits, since a later change could turn a miss into a hit.
 */
#include <cmath>

#include "core/geometry/tin/surface.h"

namespace kz {

int32_t Surface::triangleAt(Vec2 p) const {
    // The same cells elevationAt looks in.
    const auto cell = gridCellAt(p);
    if (!cell) {
        noteAnswer(-1, p);
        return -1;
    }
    for (const int32_t t : *cell) {
        size_t ia = 0, ib = 0, ic = 0;
        if (!cornersOf(t, ia, ib, ic)) continue;
        const Vec2 A = vertices[ia].xy(), B = vertices[ib].xy(), C = vertices[ic].xy();
        // Each product is twice a signed area, so the 1e-9 slack below is in squared plan units,
        // not a distance.
        const double c1 = cross(B - A, p - A), c2 = cross(C - B, p - B), c3 = cross(A - C, p - C);
        // Either winding: a point on an edge or a corner belongs to the triangle too.
        if ((c1 >= -1e-9 && c2 >= -1e-9 && c3 >= -1e-9) || (c1 <= 1e-9 && c2 <= 1e-9 && c3 <= 1e-9)) {
            noteAnswer(t, p);
            return t;
        }
    }
    noteAnswer(-1, p);
    return -1;
}

void Surface::noteVertexRead(size_t vertex) const {
    if (!partReadsOpen() || vertex >= vertices.size()) return;
    const Vec2 p = vertices[vertex].xy();
    if (const auto cell = gridCellAt(p))
        for (const int32_t t : *cell) {
            size_t ix[3] = {0, 0, 0};
            if (!cornersOf(t, ix[0], ix[1], ix[2])) continue;
            for (int k = 0; k < 3; ++k)
                if (ix[k] == vertex) {
                    // Only the matching corner's bit is set: second corner, k = 1, mask 2.
                    noteAnswer(t, p, uint8_t(1 << k));
                    return;
                }
        }
    noteAnswer(-1, p);
}

Vec2 Surface::planeGradient(int32_t triangle) const {
    size_t i0 = 0, i1 = 0, i2 = 0;
    if (!triangleCorners(triangle, i0, i1, i2)) return {}; // noted as read
    const Vec3 &p0 = vertices[i0], &p1 = vertices[i1], &p2 = vertices[i2];
    // Twice the signed plan area; it divides both slopes, so winding cancels out. Corners (0,0,0),
    // (2,0,1), (0,2,0) give det 4 and gradient (0.5, 0).
    const double det = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    if (std::fabs(det) < 1e-15) return {};
    return {((p1.z - p0.z) * (p2.y - p0.y) - (p2.z - p0.z) * (p1.y - p0.y)) / det,
            ((p2.z - p0.z) * (p1.x - p0.x) - (p1.z - p0.z) * (p2.x - p0.x)) / det};
}

} // namespace kz
