#include <algorithm>
#include <cmath>

#include "core/geometry/base/part_reads.h"
#include "core/geometry/tin/surface.h"

namespace kz {

std::optional<std::span<const int32_t>> Surface::gridCellAt(Vec2 p) const {
    if (gridColumns <= 0 || gridRows <= 0) return std::nullopt;
    const double fc = (p.x - gridOriginX) / gridCell;
    const double fr = (p.y - gridOriginY) / gridCell;
    if (!(fc > -1 && fc < gridColumns && fr > -1 && fr < gridRows)) return std::nullopt;
    const size_t cell = static_cast<size_t>(static_cast<int32_t>(fr)) * static_cast<size_t>(gridColumns) +
        static_cast<size_t>(static_cast<int32_t>(fc));
    if (cell >= gridCells.size()) return std::nullopt;
    return gridCells[cell];
}

bool Surface::cornersOf(int32_t t, size_t& a, size_t& b, size_t& c) const {
    const size_t at = 3 * static_cast<size_t>(t);
    if (t < 0 || at + 2 >= triangles.size()) return false;
    a = static_cast<size_t>(triangles[at]);
    b = static_cast<size_t>(triangles[at + 1]);
    c = static_cast<size_t>(triangles[at + 2]);
    const size_t nv = vertices.size();
    return a < nv && b < nv && c < nv;
}

bool Surface::triangleCorners(int32_t t, size_t& a, size_t& b, size_t& c) const {
    if (!cornersOf(t, a, b, c)) return false;
    noteAnswer(t, {}, 7);
    return true;
}

void Surface::noteAnswerOpen(int32_t t, Vec2 p, uint8_t corners) const {
    if (PartReads* reads = openPartReads()) reads->noteAnswer(id, t, p, corners);
}

void Surface::noteWholeRead() const {
    if (PartReads* reads = openPartReads()) [[unlikely]]
        reads->noteWhole(id);
}

void Surface::noteAreaRead(const Box& box) const {
    if (PartReads* reads = openPartReads()) [[unlikely]]
        reads->noteBox(id, box);
}

bool Surface::heightRange(double& lo, double& hi) const {
    if (PartReads* reads = openPartReads()) [[unlikely]]
        reads->noteHeightRange(id);
    lo = 1e300;
    hi = -1e300;
    for (const Vec3& v : vertices)
        if (std::isfinite(v.z)) lo = std::min(lo, v.z), hi = std::max(hi, v.z);
    return lo <= hi;
}

double Surface::indexCellSize() const {
    if (PartReads* reads = openPartReads()) [[unlikely]]
        reads->noteIndexCell(id);
    return gridCell;
}

namespace {

// The barycentric weights of p in triangle t and the height they give; false for a triangle
// without corners or plan area.
struct Weights {
    double l1 = 0, l2 = 0, l3 = 0, h = 0;
};

bool weightsIn(const Surface& s, int32_t t, Vec2 p, Weights& w) {
    size_t ia = 0, ib = 0, ic = 0;
    if (!s.cornersOf(t, ia, ib, ic)) return false;
    const Vec3 &A = s.vertices[ia], &B = s.vertices[ib], &C = s.vertices[ic];
    const double det = (B.y - C.y) * (A.x - C.x) + (C.x - B.x) * (A.y - C.y);
    if (std::fabs(det) < 1e-14) return false;
    w.l1 = ((B.y - C.y) * (p.x - C.x) + (C.x - B.x) * (p.y - C.y)) / det;
    w.l2 = ((C.y - A.y) * (p.x - C.x) + (A.x - C.x) * (p.y - C.y)) / det;
    w.l3 = 1 - w.l1 - w.l2;
    w.h = w.l1 * A.z + w.l2 * B.z + w.l3 * C.z;
    return true;
}

// The corners whose heights weigh in an answer of these weights (bits 0, 1, 2): on an edge the
// third weighs nothing, at a corner only that corner weighs.
uint8_t weighing(const Weights& w) {
    constexpr double kNone = 1e-9; // what the edge test lets through: a millionth of a millimetre a metre
    return uint8_t((w.l1 > kNone ? 1 : 0) | (w.l2 > kNone ? 2 : 0) | (w.l3 > kNone ? 4 : 0));
}

// The first triangle of the cell that holds p (edges and corners included) with a finite height
// there, -1 when none does; `corners` those of it that weigh in the height.
int32_t answeringTriangle(const Surface& s, std::span<const int32_t> cell, Vec2 p, double& z, uint8_t& corners) {
    for (const int32_t t : cell) {
        Weights w;
        if (!weightsIn(s, t, p, w)) continue;
        if (w.l1 >= -1e-9 && w.l2 >= -1e-9 && w.l3 >= -1e-9) {
            if (!std::isfinite(w.h)) continue; // a neighbour across a shared edge may answer
            z = w.h;
            corners = weighing(w);
            return t;
        }
    }
    return -1;
}

} // namespace

bool Surface::elevationAt(Vec2 p, double& z) const {
    const auto cell = gridCellAt(p);
    uint8_t corners = 7;
    const int32_t t = cell ? answeringTriangle(*this, *cell, p, z, corners) : -1;
    noteAnswer(t, p, corners);
    return t >= 0;
}

bool Surface::elevationAt(Vec2 p, double& z, int32_t& hint) const {
    const auto cell = gridCellAt(p);
    if (!cell) {
        noteAnswer(-1, p);
        return false;
    }
    Weights w;
    if (hint >= 0 && weightsIn(*this, hint, p, w) && w.l1 >= kHintMargin && w.l2 >= kHintMargin &&
        w.l3 >= kHintMargin && std::isfinite(w.h)) {
        z = w.h;
        noteAnswer(hint, p);
        return true;
    }
    uint8_t corners = 7;
    const int32_t t = answeringTriangle(*this, *cell, p, z, corners);
    noteAnswer(t, p, corners);
    if (t < 0) return false;
    hint = t;
    return true;
}

Box vertexBounds(const std::vector<Vec3>& vertices) {
    Box b;
    for (const Vec3& v : vertices)
        if (std::isfinite(v.x) && std::isfinite(v.y)) b.add(v.xy());
    return b;
}

Box pointsBounds(const Surface& s) {
    s.noteWholeRead(); // every vertex may stand at the edge
    if (s.gridColumns > 0 && s.keptBoundsVertices == s.vertices.size() && s.keptBounds.valid()) return s.keptBounds;
    return vertexBounds(s.vertices);
}

} // namespace kz
