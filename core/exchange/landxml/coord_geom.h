#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

// One LandXML CoordGeom read twice: as a polyline with arcs broken into chords (what plan
// features and parcels draw) and as the tangent polygon of an alignment (start, PIs, end, with
// the radius of each circular curve and the length of the spiral entering it). pis, radii,
// spirals and exitSpirals always have one entry per PI.
struct ShapeParts {
    std::vector<Vec2> points;
    std::vector<Vec2> pis;
    std::vector<double> radii;       // 0 for plain vertices
    std::vector<double> spirals;     // the spiral entering the curve at the PI; 0 none
    std::vector<double> exitSpirals; // the spiral leaving it; an alignment holds one length per PI
    int32_t skipped = 0;             // Line, Curve and Spiral elements without their Start or End (or
                                     // a curve's Center), left out
};

// Reads the content of one CoordGeom element: Line, Curve, Spiral and IrregularLine children in
// document order, every coordinate, radius and length times factor. Points are written northing
// first; numbers are read as C's conversions read them (a missing attribute reads 0).
ShapeParts readCoordGeom(std::string_view content, double factor);

} // namespace kz
