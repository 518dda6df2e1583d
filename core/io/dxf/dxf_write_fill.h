#pragma once
#include <array>
#include <vector>

#include "core/geometry/base/vec.h"

// How the DXF writers fill a solid area with as few records as its shape needs.
namespace kz {

using DxfFillTriangle = std::array<Vec2, 3>;

// One area of a filled region: a part of it one can cross from end to end without crossing its
// boundary (two areas meeting at a corner only are two).
struct DxfFillArea {
    // The area's boundary as rings of the loops' own vertices: its outline first (counter-clockwise),
    // then its holes (clockwise), rings touching at most at corners. Empty when the boundary is not
    // one outline around its holes; the triangles then stand for it.
    std::vector<std::vector<Vec2>> rings;
    // Triangles on the loops' own vertices that fill the area, counter-clockwise.
    std::vector<DxfFillTriangle> triangles;
};

// The areas the loops fill by the even-odd rule, found on a constrained triangulation of every
// loop vertex with every loop edge: a triangle is inside where an odd number of loop edges lies
// between it and the outside. So an area of n vertices gives about n triangles and one outline,
// however its loops sit in y, and loops that share edges (a strip of quadrilaterals side by side)
// give the one area they cover. A vertex lying on another loop's edge splits that edge. False (and
// `out` empty) when that cannot be made exactly: loops that cross themselves or one another, points
// too close to tell apart, no area at all; the caller then fills the loops otherwise.
bool dxfFillAreas(const std::vector<std::vector<Vec2>>& loops, std::vector<DxfFillArea>& out);

} // namespace kz
