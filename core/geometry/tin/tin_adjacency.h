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

// Brings `neighbour`, the neighbours of a manifold mesh, up to date after flips gave the triangles
// listed in `changed` (ascending) new corners: only they and the triangles beside them are looked
// at. False when those do not make a manifold mesh; `neighbour` must then be made afresh.
bool updateNeighbours(const std::vector<int32_t>& triangles, const std::vector<int32_t>& changed,
                      std::vector<int32_t>& neighbour);

} // namespace kz
