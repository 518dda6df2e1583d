#include <cmath>

#include "core/geometry/tin/surface.h"

namespace kz {

const std::vector<int32_t>* Surface::gridCellAt(Vec2 p) const {
    if (gridColumns <= 0 || gridRows <= 0) return nullptr;
    const double fc = (p.x - gridOriginX) / gridCell;
    const double fr = (p.y - gridOriginY) / gridCell;
    if (!(fc > -1 && fc < gridColumns && fr > -1 && fr < gridRows)) return nullptr;
    const size_t cell = static_cast<size_t>(static_cast<int32_t>(fr)) * static_cast<size_t>(gridColumns) +
        static_cast<size_t>(static_cast<int32_t>(fc));
    return cell < gridCells.size() ? &gridCells[cell] : nullptr;
}

bool Surface::triangleCorners(int32_t t, size_t& a, size_t& b, size_t& c) const {
    const size_t at = 3 * static_cast<size_t>(t);
    if (t < 0 || at + 2 >= triangles.size()) return false;
    a = static_cast<size_t>(triangles[at]);
    b = static_cast<size_t>(triangles[at + 1]);
    c = static_cast<size_t>(triangles[at + 2]);
    const size_t nv = vertices.size();
    return a < nv && b < nv && c < nv;
}

bool Surface::elevationAt(Vec2 p, double& z) const {
    const std::vector<int32_t>* cell = gridCellAt(p);
    if (!cell) return false;
    for (const int32_t t : *cell) {
        size_t ia = 0, ib = 0, ic = 0;
        if (!triangleCorners(t, ia, ib, ic)) continue;
        const Vec3 &A = vertices[ia], &B = vertices[ib], &C = vertices[ic];
        const double det = (B.y - C.y) * (A.x - C.x) + (C.x - B.x) * (A.y - C.y);
        if (std::fabs(det) < 1e-14) continue;
        const double l1 = ((B.y - C.y) * (p.x - C.x) + (C.x - B.x) * (p.y - C.y)) / det;
        const double l2 = ((C.y - A.y) * (p.x - C.x) + (A.x - C.x) * (p.y - C.y)) / det;
        const double l3 = 1 - l1 - l2;
        if (l1 >= -1e-9 && l2 >= -1e-9 && l3 >= -1e-9) {
            const double h = l1 * A.z + l2 * B.z + l3 * C.z;
            if (!std::isfinite(h)) continue; // a neighbour across a shared edge may answer
            z = h;
            return true;
        }
    }
    return false;
}

Box pointsBounds(const Surface& s) {
    Box b;
    for (const Vec3& v : s.vertices)
        if (std::isfinite(v.x) && std::isfinite(v.y)) b.add(v.xy());
    return b;
}

} // namespace kz
