#include <cmath>

#include "core/geometry/tin/surface.h"

namespace kz {

int32_t Surface::triangleAt(Vec2 p) const {
    if (gridColumns <= 0 || gridRows <= 0) return -1;
    // Truncation toward zero, as elevationAt counts cells: up to one cell left of or below the
    // origin still maps to the first column or row.
    const double fc = (p.x - gridOriginX) / gridCell;
    const double fr = (p.y - gridOriginY) / gridCell;
    if (!(fc > -1 && fc < gridColumns && fr > -1 && fr < gridRows)) return -1;
    const size_t cell = static_cast<size_t>(static_cast<int32_t>(fr)) * static_cast<size_t>(gridColumns) +
        static_cast<size_t>(static_cast<int32_t>(fc));
    if (cell >= gridCells.size()) return -1;
    const size_t nv = vertices.size();
    for (const int32_t t : gridCells[cell]) {
        const size_t at = 3 * static_cast<size_t>(t);
        if (t < 0 || at + 2 >= triangles.size()) continue;
        const size_t ia = static_cast<size_t>(triangles[at]);
        const size_t ib = static_cast<size_t>(triangles[at + 1]);
        const size_t ic = static_cast<size_t>(triangles[at + 2]);
        if (ia >= nv || ib >= nv || ic >= nv) continue;
        const Vec2 A = vertices[ia].xy(), B = vertices[ib].xy(), C = vertices[ic].xy();
        const double c1 = cross(B - A, p - A), c2 = cross(C - B, p - B), c3 = cross(A - C, p - C);
        // Either winding: a point on an edge or a corner belongs to the triangle too.
        if ((c1 >= -1e-9 && c2 >= -1e-9 && c3 >= -1e-9) || (c1 <= 1e-9 && c2 <= 1e-9 && c3 <= 1e-9)) return t;
    }
    return -1;
}

Vec2 Surface::planeGradient(int32_t triangle) const {
    const size_t at = 3 * static_cast<size_t>(triangle);
    if (triangle < 0 || at + 2 >= triangles.size()) return {};
    const size_t nv = vertices.size();
    const size_t i0 = static_cast<size_t>(triangles[at]), i1 = static_cast<size_t>(triangles[at + 1]),
                 i2 = static_cast<size_t>(triangles[at + 2]);
    if (i0 >= nv || i1 >= nv || i2 >= nv) return {};
    const Vec3 &p0 = vertices[i0], &p1 = vertices[i1], &p2 = vertices[i2];
    const double det = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    if (std::fabs(det) < 1e-15) return {};
    return {((p1.z - p0.z) * (p2.y - p0.y) - (p2.z - p0.z) * (p1.y - p0.y)) / det,
            ((p2.z - p0.z) * (p1.x - p0.x) - (p1.z - p0.z) * (p2.x - p0.x)) / det};
}

} // namespace kz
