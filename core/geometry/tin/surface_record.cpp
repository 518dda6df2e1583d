/*
 * Carries one surface's settings over to another by plain member assignment.
 */
#include "core/geometry/tin/surface.h"

namespace kz {

// Overwrites the target's values unconditionally; its vertices, triangles, grid and id stay as
// they were. A setting missing from this list silently keeps the target's old value.
void Surface::copyOptions(Surface& target) const {
    target.maxEdge = maxEdge;
    target.trimFromBorderOnly = trimFromBorderOnly;
    target.minAngle = minAngle;
    target.dupTolerance = dupTolerance;
    target.dupElevationMode = dupElevationMode;
    target.constrainedBreaklines = constrainedBreaklines;
    target.outlierK = outlierK;
    target.outlierMinDiff = outlierMinDiff;
    target.ignoreZeroElevation = ignoreZeroElevation;
    target.minAcceptedZ = minAcceptedZ;
    target.maxAcceptedZ = maxAcceptedZ;
    target.excludeDescriptions = excludeDescriptions;
    target.smoothingPasses = smoothingPasses;
    target.labelSpacing = labelSpacing;
    target.labelMinorContours = labelMinorContours;
}

} // namespace kz
