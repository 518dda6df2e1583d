#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kz {

// A geoid model grid: node (i, j) at latitude originLat + i stepLat, longitude originLon + j stepLon,
// stored at i cols + j.
struct GeoidGrid {
    double originLat = 0, originLon = 0, stepLat = 0, stepLon = 0;
    int32_t rows = 0, cols = 0;
    std::vector<float> values;
    float noData = -9999.0f;
    std::string name; // the model's file name without its folder

    // Bilinear undulation (metres); false outside the grid or beside a missing node.
    bool valueAt(double lat, double lon, double& value) const;
};

} // namespace kz
