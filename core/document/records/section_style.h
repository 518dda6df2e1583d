#pragma once
#include <cstdint>

namespace kz {

// How cross sections are drawn.
struct SectionStyle {
    int32_t sectionsPerColumn = 5;
    double verticalExaggeration = 1.0;
    double offsetGridInterval = 0; // m; 0 = automatic
    double textHeight = 0;         // 0 = the drawing's label height
    double horizontalScale = 1.0;  // 1 = real
    bool adaptiveExaggeration = false;
    bool gridLines = true;
    bool frame = true;            // around each section
    bool designElevations = true; // at the design points
    bool cutFillAreas = true;
    bool cutFillFill = true;
    int32_t gridColor = 8;
    int32_t terrainColor = 30;
    int32_t designColor = 1;
    int32_t textColor = 7;
};

} // namespace kz
