#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "core/geometry/tin/surface.h"
#include "core/geometry/base/vec.h"

// The stages of Surface::build, each on plain vectors.
namespace kz {

using VertexPair = std::pair<int32_t, int32_t>;

// Pairwise crossing splits run only for 2 to this many constraint edges.
inline constexpr size_t kMaxCrossingSplitEdges = 5999;

// Appends the breakline vertices (and, when densifyStep > 0, the intermediate points) to
// vertices and returns the constraint edges joining consecutive ones.
std::vector<VertexPair> appendBreaklines(std::vector<Vec3>& vertices, const std::vector<std::vector<Vec3>>& breaklines,
                                         double densifyStep);

// Puts a vertex at every proper crossing of two constraint edges (z the mean of both
// lines' interpolated elevations) and turns each crossed edge into a chain through them.
void splitCrossingEdges(std::vector<Vec3>& vertices, std::vector<VertexPair>& edges);

// Removes the vertices with a coordinate or an elevation that is not finite (they would
// make every height and volume that touches them NaN) and the constraint edges ending at
// them; maps the other edges and moves firstBreakline to the first breakline vertex left.
// Returns how many vertices went; edgesLost gets how many edges.
int32_t dropNonFinite(std::vector<Vec3>& vertices, std::vector<VertexPair>& edges, size_t& firstBreakline,
                      int32_t& edgesLost);

// Merges vertices closer than tol in both x and y (the first kept vertex found wins) and
// maps the edges; vertices from index firstBreakline on are breakline vertices. Returns
// the number of points merged away.
int32_t mergeDuplicates(std::vector<Vec3>& vertices, std::vector<VertexPair>& edges, size_t firstBreakline, double tol,
                        int32_t elevationMode);

// Flags triangles that fail the maxEdge / minAngle rules; returns how many it flagged.
// neighbour is triangleNeighbours of the triangles.
int32_t trimTriangles(const std::vector<Vec3>& vertices, const std::vector<int32_t>& triangles,
                      const std::vector<int32_t>& neighbour, const std::vector<VertexPair>& constraintEdges,
                      double maxEdge, bool fromBorderOnly, double minAngle, std::vector<uint8_t>& removed);

// Flags the triangles the boundaries leave out (centroid even-odd tests).
void filterByBoundaries(const std::vector<Vec3>& vertices, const std::vector<int32_t>& triangles,
                        const std::vector<std::vector<Vec2>>& boundaries, const std::vector<int32_t>& kinds,
                        std::vector<uint8_t>& removed);

// Keeps the triangles not removed, in order, with their neighbours renumbered (a removed
// neighbour becoming -1); neighbour is triangleNeighbours of the triangles.
void keepSurvivors(std::vector<int32_t>& triangles, std::vector<int32_t>& neighbour,
                   const std::vector<uint8_t>& removed);

// The two halves of Surface::buildBorder: the border edges from the triangles'
// neighbours (triangleNeighbours), and the grid index.
void borderFromNeighbours(Surface& s, const std::vector<int32_t>& neighbour);
// The border edges of the mesh into `edges` as borderFromNeighbours finds them, reading only the
// mesh's triangles (a block no one changes may be read on another thread).
void borderEdgesOf(const SurfHeavy& mesh, const std::vector<int32_t>& neighbour,
                   std::vector<std::pair<int32_t, int32_t>>& edges);
// The contours and labels of the mesh's vertices and triangles for the settings' intervals,
// smoothing and labels, as Surface::buildContours makes them (which calls it); reads nothing
// else of either, so that a block no one changes may be contoured on another thread.
bool contoursOf(const Surface& settings, const SurfHeavy& mesh, std::vector<Contour>& contours,
                std::vector<ContourLabel>& contourLabels, int32_t& contourLevelsOverLimit);
void buildGridIndex(Surface& s);
// The grid index and the contours of the finished mesh, side by side; false as buildContours.
bool indexAndContours(Surface& s);

// trunc(f) clamped into 0..n-1 (NaN gives 0): the grid column (or row) of a coordinate f given in
// cells from the grid's origin. A triangle is listed in the cells from those of its box's lower
// corner to those of its upper corner.
int32_t cellIndex(double f, int32_t n);

} // namespace kz
