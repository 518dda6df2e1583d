#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
struct Surface;

// Arrows placed at most beyond which SETASDECLIV stops: the count passes the cap by one.
inline constexpr size_t kMaxSlopeArrows = 20000;

// One downhill arrow of the slope field and its grade label.
struct SlopeArrow {
    Vec2 tail, tip, barbLeft, barbRight; // drawn tail, tip, left barb, tip, right barb
    Vec2 labelAt;                        // insertion point of the label
    double gradePercent = 0;             // 100 |gradient| of the triangle under the arrow
    double labelRotation = 0;            // along the arrow, folded to read upright (-pi/2 .. pi/2)
};

// The spacing SETASDECLIV offers for a surface: the remembered one, or a fortieth of the larger
// side of the surface's points when the remembered one is not positive or would give more than
// 400 or fewer than 4 arrows along that side.
double fittedArrowSpacing(const Surface& surface, double remembered);

// The grid side the field uses: the spacing, never finer than 1/500 of the larger side of the
// surface's points.
double arrowGridSide(const Surface& surface, double spacing);

// The arrows of a regular grid of side d (arrowGridSide) over the surface's points, row by row
// from the lower left, one at each grid point over a triangle that is not flat (grade at least
// 0.0001 %), until the count passes kMaxSlopeArrows.
std::vector<SlopeArrow> slopeArrows(const Surface& surface, double d);

// SETASDECLIV's worker: the arrows and labels of the terrain surface at the remembered spacing
// on layer "D-SETAS", one undo step (none when no arrow fits), and the count printed. Returns
// the step result that finishes the command.
int32_t drawSlopeArrows(Editor& editor);

} // namespace kz
