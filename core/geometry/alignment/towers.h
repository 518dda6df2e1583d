#pragma once
#include <string>
#include <vector>

#include "core/geometry/alignment/alignment.h"
#include "core/geometry/tin/surface.h"
#include "core/geometry/base/vec.h"

namespace kz {

// One requested tower of a transmission line: its label as typed and its station.
struct TowerStation {
    std::string number;
    double station = 0;
};

// One row of the tower table.
struct TowerRow {
    std::string number;
    double station = 0;
    Vec2 point;            // on the axis
    double elevation = 0;  // terrain; meaningful only when hasElevation
    double azimuth = 0;    // radians clockwise from north, [0, 2pi)
    double deflection = 0; // radians in [-pi, pi], positive clockwise; 0 off the PIs
    bool hasElevation = false;
};

// One row per tower whose station lies on the alignment, in the order requested; the
// terrain elevation comes from surface when one is given.
std::vector<TowerRow> towerRows(const Alignment& alignment, const Surface* surface,
                                const std::vector<TowerStation>& towers);

} // namespace kz
