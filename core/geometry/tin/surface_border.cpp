#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "core/geometry/base/split_ranges.h"
#include "core/host/clock.h"
#include "core/geometry/tin/surface.h"
#include "core/geometry/tin/surface_build_steps.h"
#include "core/geometry/tin/tin_adjacency.h"

namespace kz {

namespace {

// The grid passes run side by side in ranges of at least this many triangles, or of this
// many cell entries (a triangle is entered in about four cells).
constexpr size_t kTrianglesPerThread = size_t(1) << 16;
constexpr size_t kEntriesPerThread = size_t(1) << 17;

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

} // namespace

int32_t cellIndex(double f, int32_t n) {
    const double t = std::trunc(f);
    if (!(t > 0)) return 0;
    return t >= n - 1 ? n - 1 : static_cast<int32_t>(t);
}

void Surface::buildBorder() {
    borderEdges.clear();
    borderFromNeighbours(*this, triangleNeighbours(triangles, vertices.size()));
    buildGridIndex(*this);
}

bool Surface::buildBorderAndContours(RebuildTimes* times) {
    // The three only read the mesh and each writes members of its own: side by side, the border
    // (its neighbour matching the longest) no longer waits for the index and the contours.
    borderEdges.clear();
    bool contoured = true;
    double took[3] = {0, 0, 0};
    splitRanges(3, 1, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            const double t0 = steadyMs();
            if (k == 0) borderFromNeighbours(*this, triangleNeighbours(triangles, vertices.size()));
            else if (k == 1) buildGridIndex(*this);
            else contoured = buildContours();
            took[k] = steadyMs() - t0;
        }
    });
    if (times) *times = RebuildTimes{took[0], took[1], took[2]};
    return contoured;
}

bool indexAndContours(Surface& s) {
    bool contoured = true;
    splitRanges(2, 1, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            if (k == 0) buildGridIndex(s);
            else contoured = s.buildContours();
        }
    });
    return contoured;
}

void borderFromNeighbours(Surface& s, const std::vector<int32_t>& neighbour) {
    borderEdgesOf(s, neighbour, s.borderEdges);
}

void borderEdgesOf(const SurfHeavy& s, const std::vector<int32_t>& neighbour,
                   std::vector<std::pair<int32_t, int32_t>>& borderEdges) {
    // Edges used by exactly one triangle, in each triangle's own direction: the outer
    // border then runs counter-clockwise.
    // Fixed pieces side by side, joined in piece order: the edges of one pass in order.
    borderEdges.clear();
    const size_t count = s.triangles.size() / 3;
    const size_t pieces = std::max<size_t>(1, rangeCount(count, kTrianglesPerThread));
    std::vector<std::vector<std::pair<int32_t, int32_t>>> found(pieces);
    splitRanges(pieces, 1, [&](size_t from, size_t to) {
        for (size_t c = from; c < to; ++c)
            for (size_t t = count * c / pieces, end = count * (c + 1) / pieces; t < end; ++t) {
                if (!validTriangle(s.triangles, t, s.vertices.size())) continue;
                for (int k = 0; k < 3; ++k)
                    if (neighbour[3 * t + k] < 0)
                        found[c].push_back({s.triangles[3 * t + k], s.triangles[3 * t + (k + 1) % 3]});
            }
    });
    if (pieces == 1) {
        borderEdges = std::move(found[0]);
        return;
    }
    size_t total = 0;
    for (const auto& f : found) total += f.size();
    borderEdges.reserve(total);
    for (const auto& f : found) borderEdges.insert(borderEdges.end(), f.begin(), f.end());
}

void buildGridIndex(Surface& s) {
    ++s.changeCount;
    const std::vector<int32_t>& triangles = s.triangles;
    const std::vector<Vec3>& vertices = s.vertices;
    int32_t& gridColumns = s.gridColumns;
    int32_t& gridRows = s.gridRows;
    double& gridCell = s.gridCell;
    double& gridOriginX = s.gridOriginX;
    double& gridOriginY = s.gridOriginY;
    TriangleCells& gridCells = s.gridCells;
    gridCells.clear();
    const size_t count = triangles.size() / 3;
    const size_t nv = vertices.size();
    const Box box = vertexBounds(vertices);
    s.keptBounds = box;
    s.keptBoundsVertices = nv;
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

    // Each triangle's block of cells, kept from the first pass for the cell passes (at most
    // 2001 cells per axis fit 16 bits); invalid triangles get an empty block. The first pass
    // also counts the entries of every row, so that the rows can be shared out by work. The
    // blocks are left unset until that pass writes every one of them side by side: filling
    // them first would touch their memory on one thread.
    struct Block {
        uint16_t c0, c1, r0, r1;
    };
    const size_t rows = static_cast<size_t>(gridRows);
    const std::unique_ptr<Block[]> blocks(new Block[count]);
    std::vector<size_t> rowStart(rows + 1, 0);
    std::mutex rowMutex;
    splitRanges(count, kTrianglesPerThread, [&](size_t first, size_t last) {
        std::vector<size_t> rowEntries(rows, 0);
        for (size_t t = first; t < last; ++t) {
            if (t + 16 < last) prefetchCorners(vertices, &triangles[3 * (t + 16)]);
            if (!validTriangle(triangles, t, nv)) {
                blocks[t] = Block{1, 0, 1, 0};
                continue;
            }
            Box b;
            for (int k = 0; k < 3; ++k) b.add(vertices[triangles[3 * t + k]].xy());
            Block& k = blocks[t];
            k.c0 = static_cast<uint16_t>(cellIndex((b.xmin - gridOriginX) / gridCell, gridColumns));
            k.c1 = static_cast<uint16_t>(cellIndex((b.xmax - gridOriginX) / gridCell, gridColumns));
            k.r0 = static_cast<uint16_t>(cellIndex((b.ymin - gridOriginY) / gridCell, gridRows));
            k.r1 = static_cast<uint16_t>(cellIndex((b.ymax - gridOriginY) / gridCell, gridRows));
            for (size_t r = k.r0; r <= k.r1; ++r) rowEntries[r] += static_cast<size_t>(k.c1 - k.c0 + 1);
        }
        const std::lock_guard<std::mutex> lock(rowMutex);
        for (size_t r = 0; r < rows; ++r) rowStart[r + 1] += rowEntries[r];
    });
    for (size_t r = 0; r < rows; ++r) rowStart[r + 1] += rowStart[r];

    // Bands of whole rows, shared out by their entries, each filled by one thread going
    // through its triangles in index order: each cell lists its triangles ascending however
    // the rows were shared out. All cells share one list; the entries of row r start at
    // rowStart[r], so each band numbers its own cells' places. The list and the cell starts
    // are left unset until the bands write them (a band covers every cell of its rows); with no
    // entry at all no band runs, and every cell starts at 0.
    if (rowStart[rows] == 0) {
        gridCells.start.assign(cells + 1, 0);
        return;
    }
    gridCells.start.resize(cells + 1);
    gridCells.start[cells] = rowStart[rows];
    gridCells.items.resize(rowStart[rows]);
    const size_t columns = static_cast<size_t>(gridColumns);
    splitWeighted(rowStart, kEntriesPerThread, [&](size_t r0, size_t r1) {
        const size_t base = r0 * columns;
        // The band's triangles in index order (all of them for a band of every row). They
        // lie scattered over the list, so they are picked without a branch per triangle, a
        // chunk at a time.
        const bool everyRow = r0 == 0 && r1 == rows;
        std::vector<int32_t> mine;
        constexpr size_t kChunk = 4096;
        int32_t picked[kChunk];
        for (size_t t0 = 0; t0 < count && !everyRow; t0 += kChunk) {
            size_t n = 0;
            for (size_t t = t0, end = std::min(count, t0 + kChunk); t < end; ++t) {
                const Block k = blocks[t];
                picked[n] = static_cast<int32_t>(t);
                n += static_cast<size_t>((k.r0 < r1) & (k.r1 >= r0) & (k.r0 <= k.r1));
            }
            mine.insert(mine.end(), picked, picked + n);
        }
        auto forEachCell = [&](const auto& visit) {
            const size_t n = everyRow ? count : mine.size();
            for (size_t i = 0; i < n; ++i) {
                const size_t t = everyRow ? i : static_cast<size_t>(mine[i]);
                const Block k = blocks[t];
                const size_t from = std::max<size_t>(k.r0, r0), to = std::min<size_t>(k.r1 + size_t{1}, r1);
                for (size_t r = from; r < to; ++r)
                    for (size_t c = k.c0; c <= k.c1; ++c) visit(r * columns + c - base, t);
            }
        };
        // Each cell's size, then its place: the next free entry of each cell.
        std::vector<size_t> next((r1 - r0) * columns, 0);
        forEachCell([&](size_t cell, size_t) { ++next[cell]; });
        size_t at = rowStart[r0];
        for (size_t c = 0; c < next.size(); ++c) {
            gridCells.start[base + c] = at;
            at += next[c];
            next[c] = gridCells.start[base + c];
        }
        int32_t* const items = gridCells.items.data();
        forEachCell([&](size_t cell, size_t t) { items[next[cell]++] = static_cast<int32_t>(t); });
    });
}

} // namespace kz
