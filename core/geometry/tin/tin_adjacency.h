#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kz {

// For corner k of triangle t (entry 3t + k), the triangle on the other side of the edge
// from corner k to corner k + 1, or -1 when no other triangle has that edge. Edges are
// undirected; an edge in more than two triangles pairs the first two (in triangle order)
// with each other and the later ones with the first, as a map from the edge key to its
// first two triangles answers. Triangles naming a missing vertex get -1 throughout and
// are nobody's neighbour. When manifold is given it tells whether no edge was in more
// than two triangles (nor twice in one).
std::vector<int32_t> triangleNeighbours(const std::vector<int32_t>& triangles, std::size_t vertexCount,
                                        bool* manifold = nullptr);

} // namespace kz
