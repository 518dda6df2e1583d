#pragma once
#include <cstdint>
#include <string>

namespace kz {

// How longitudinal profiles are drawn.
struct ProfileStyle {
    double verticalExaggeration = 10.0;
    double gridInterval = 0;      // horizontal, m; 0 = by the stations
    double elevationInterval = 0; // m; 0 = automatic
    double textHeight = 0;        // 0 = the drawing's label height
    double valueInterval = 0;     // data bands, m; 0 = as the grid
    double horizontalScale = 1.0; // 1 = real
    bool adaptiveExaggeration = false;
    bool gridLines = true;
    bool bandStation = true;
    bool bandTerrain = true;
    bool bandDesign = true;
    bool bandCutFill = true;
    bool pviLabels = false;
    bool gradeLabels = true;
    bool cutFillFill = true;
    int32_t gridColor = 8;
    int32_t terrainColor = 30;
    int32_t designColor = 1;
    int32_t textColor = 7;
    std::string title; // empty = automatic
};

} // namespace kz
