#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

// True when segments p1p2 and p3p4 cross properly: each segment's ends lie strictly on
// opposite sides of the other's line. Touching ends, collinear overlap and zero-length
// segments give false. The signs are exact for the doubles given.
bool segmentsCross(Vec2 p1, Vec2 p2, Vec2 p3, Vec2 p4);

// Delaunay triangulation by the sweep-hull method with edge legalisation: three vertex
// indices per triangle, every triangle counter-clockwise. Orientation and in-circle signs
// are exact, so nearly collinear or co-circular points never fold or leave a hole. Fewer than 3 points, all points
// equal or all on one line give an empty result. A point within 1e-9 in x and y of the one
// before it in sweep order, and any point with a non-finite coordinate, joins no triangle.
// Inputs of 2 * kTriangulationBlockPoints points or more are triangulated in blocks (see
// triangulateInBlocks), side by side.
std::vector<int32_t> triangulate(const std::vector<Vec2>& points);

// Told the share of the blocks done (0..1) now and then, on the calling thread; true stops the
// work, which then gives no triangles.
using TriangulationPoll = std::function<bool(double)>;
std::vector<int32_t> triangulate(const std::vector<Vec2>& points, const TriangulationPoll& poll);
// The same, with `neighbours` set to what triangleNeighbours gives for the triangles, read off
// the links the sweeps keep anyway instead of matching every edge afresh.
std::vector<int32_t> triangulate(const std::vector<Vec2>& points, const TriangulationPoll& poll,
                                 std::vector<int32_t>& neighbours);

// The same triangulation worked out in blocks of about blockPoints points, each on its own
// thread, joined along their seams. Co-circular points are decided by point number (as if each
// point were lifted off the paraboloid by an amount falling with its number), so the triangles
// are one Delaunay triangulation whatever the thread count and block size, in an order that
// depends on the block size only. Near-duplicates are left out as by triangulate, in the order of
// the sweep of their block.
// With neighbours, as the neighbours of triangulate.
std::vector<int32_t> triangulateInBlocks(const std::vector<Vec2>& points, size_t blockPoints,
                                         const TriangulationPoll& poll = {}, std::vector<int32_t>* neighbours = nullptr);
inline constexpr size_t kTriangulationBlockPoints = size_t{1} << 18;

// Makes the vertex pairs of edges triangle edges by flipping; returns how many it could
// not make (an edge crossing one already enforced, an edge naming a missing vertex, and
// edges beyond the work budget count too). Flips are not followed by legalisation. Edges
// far apart may be made side by side; the result is always that of making them in order.
// changed, when given, gets the indices of the triangles whose corners the flips changed, ascending.
int32_t enforceEdges(const std::vector<Vec2>& points, std::vector<int32_t>& triangles,
                     std::vector<std::pair<int32_t, int32_t>> edges, std::vector<int32_t>* changed = nullptr);

// The same result, worked on the mesh in place: `neighbour` is triangleNeighbours of the
// triangles, which must make a manifold mesh of counter-clockwise triangles naming only given
// vertices (as triangulate makes them), and is kept up to date through the flips. Each edge is
// found by walking the mesh from its first end, with no copy of it. A mesh the walk cannot take
// (an edge ending at a vertex no triangle uses, say) has its edges made as above and its
// neighbours matched again; `neighbour` comes back empty when they no longer make a manifold mesh.
int32_t enforceEdges(const std::vector<Vec2>& points, std::vector<int32_t>& triangles, std::vector<int32_t>& neighbour,
                     std::vector<std::pair<int32_t, int32_t>> edges);

// Edges enforceEdges takes from its list at most; the rest count as not made.
inline constexpr int32_t kEnforceEdgeBudget = 200000;

} // namespace kz
