#include <algorithm>
#include <cmath>

#include "core/geometry/surface.h"
#include "core/geometry/surface_build_steps.h"
#include "core/geometry/tin_adjacency.h"

namespace kz {

namespace {

bool validTriangle(const std::vector<int32_t>& tris, size_t t, size_t vertexCount) {
    for (int k = 0; k < 3; ++k) {
        const int32_t v = tris[3 * t + k];
        if (v < 0 || static_cast<size_t>(v) >= vertexCount) return false;
    }
    return true;
}

// Triangles are read in their own order, which scatters over the vertices; asking for
// the corners some triangles ahead hides most of the memory latency.
void prefetchCorners(const std::vector<Vec3>& vertices, const int32_t* c) {
    for (int k = 0; k < 3; ++k)
        if (c[k] >= 0 && static_cast<size_t>(c[k]) < vertices.size()) __builtin_prefetch(&vertices[c[k]]);
}

// trunc(f) clamped into 0..n-1 (NaN gives 0).
int32_t cellIndex(double f, int32_t n) {
    const double t = std::trunc(f);
    if (!(t > 0)) return 0;
    return t >= n - 1 ? n - 1 : static_cast<int32_t>(t);
}

} // namespace

void Surface::buildBorder() {
    borderEdges.clear();
    borderFromNeighbours(*this, triangleNeighbours(triangles, vertices.size()));
    buildGridIndex(*this);
}

void borderFromNeighbours(Surface& s, const std::vector<int32_t>& neighbour) {
    // Edges used by exactly one triangle, in each triangle's own direction: the outer
    // border then runs counter-clockwise.
    s.borderEdges.clear();
    const size_t count = s.triangles.size() / 3;
    for (size_t t = 0; t < count; ++t) {
        if (!validTriangle(s.triangles, t, s.vertices.size())) continue;
        for (int k = 0; k < 3; ++k)
            if (neighbour[3 * t + k] < 0) s.borderEdges.push_back({s.triangles[3 * t + k], s.triangles[3 * t + (k + 1) % 3]});
    }
}

void buildGridIndex(Surface& s) {
    const std::vector<int32_t>& triangles = s.triangles;
    const std::vector<Vec3>& vertices = s.vertices;
    int32_t& gridColumns = s.gridColumns;
    int32_t& gridRows = s.gridRows;
    double& gridCell = s.gridCell;
    double& gridOriginX = s.gridOriginX;
    double& gridOriginY = s.gridOriginY;
    std::vector<std::vector<int32_t>>& gridCells = s.gridCells;
    gridCells.clear();
    const size_t count = triangles.size() / 3;
    const size_t nv = vertices.size();
    const Box box = pointsBounds(s);
    const double dx = box.xmax - box.xmin, dy = box.ymax - box.ymin;
    if (nv == 0 || count == 0 || !box.valid() || !std::isfinite(dx) || !std::isfinite(dy)) {
        gridColumns = gridRows = 0;
        return;
    }
    // Square cells of about four triangles' area, at most 2000 per axis.
    const double T = static_cast<double>(count);
    const double area = dx * dy;
    double h;
    if (area > 1e-6) h = std::max(2 * std::sqrt(area / T), 0.001);
    else h = count == 1 ? 0.002 : std::max(2 * std::sqrt(1e-6 / T), 0.001);
    const double ny = std::min(std::trunc(dy / h) + 1, 2000.0);
    const double nx = std::min(std::trunc(dx / h) + 1, 2000.0);
    gridCell = std::max(dy / ny, dx / nx) + 1e-9;
    gridOriginX = box.xmin;
    gridOriginY = box.ymin;
    gridColumns = static_cast<int32_t>(std::trunc(dx / gridCell)) + 1;
    gridRows = static_cast<int32_t>(std::trunc(dy / gridCell)) + 1;
    const size_t cells = static_cast<size_t>(gridColumns) * static_cast<size_t>(gridRows);

    // Each triangle's block of cells, kept from the counting pass for the filling pass
    // (at most 2001 cells per axis fit 16 bits); invalid triangles get an empty block.
    struct Block {
        uint16_t c0, c1, r0, r1;
    };
    std::vector<Block> blocks(count, Block{1, 0, 1, 0});
    std::vector<int32_t> sizes(cells, 0);
    for (size_t t = 0; t < count; ++t) {
        if (t + 16 < count) prefetchCorners(vertices, &triangles[3 * (t + 16)]);
        if (!validTriangle(triangles, t, nv)) continue;
        Box b;
        for (int k = 0; k < 3; ++k) b.add(vertices[triangles[3 * t + k]].xy());
        Block& k = blocks[t];
        k.c0 = static_cast<uint16_t>(cellIndex((b.xmin - gridOriginX) / gridCell, gridColumns));
        k.c1 = static_cast<uint16_t>(cellIndex((b.xmax - gridOriginX) / gridCell, gridColumns));
        k.r0 = static_cast<uint16_t>(cellIndex((b.ymin - gridOriginY) / gridCell, gridRows));
        k.r1 = static_cast<uint16_t>(cellIndex((b.ymax - gridOriginY) / gridCell, gridRows));
        for (int32_t r = k.r0; r <= k.r1; ++r)
            for (int32_t c = k.c0; c <= k.c1; ++c) ++sizes[static_cast<size_t>(r) * gridColumns + c];
    }
    // Every cell list is allocated once, at its final size.
    gridCells.resize(cells);
    for (size_t c = 0; c < cells; ++c) gridCells[c].reserve(static_cast<size_t>(sizes[c]));
    for (size_t t = 0; t < count; ++t) {
        const Block k = blocks[t];
        for (int32_t r = k.r0; r <= k.r1; ++r)
            for (int32_t c = k.c0; c <= k.c1; ++c)
                gridCells[static_cast<size_t>(r) * gridColumns + c].push_back(static_cast<int32_t>(t));
    }
}

} // namespace kz
