#pragma once
#include <string>

namespace kz {

// One volume definition of the drawing; the volume code computes its results on demand.
struct VolumeRow {
    std::string name;
    std::string baseSurface;
    std::string comparisonSurface; // empty = the horizontal plane at planeElevation
    double planeElevation = 0;
    double cutFactor = 1;
    double fillFactor = 1;
    double gridSpacing = 1; // m, at least 0.05
};

} // namespace kz
