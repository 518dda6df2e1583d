#pragma once
#include <cstdint>
#include <string>

namespace kz {

// A surface display style. Colour 0 means automatic.
struct SurfaceStyle {
    std::string name = "Padrao";
    bool showContours = true;
    bool showTriangles = false;
    bool showElevationColours = true;
    bool showBorder = true;
    bool labelMajorContours = true;
    double minorInterval = 1.0; // m
    double majorInterval = 5.0; // m
    int32_t minorColor = 0;
    int32_t majorColor = 0;
    int32_t colorScheme = 0;     // 0 hypsometric, 1 blue-red, 2 earth, 3 grey, 4 natural relief,
                                 // 5 satellite, 6 arid, 7 atlas, 8 slope
    double reliefShading = 1.0;  // 0 flat, 1 normal, 2 strong
    int32_t elevationBands = 0;  // 0 = continuous
    double labelHeight = 0;      // 0 = the drawing's label height
    int32_t smoothingPasses = 0; // 0 none .. 3 strong
    double minorLineweightMm = 0.18;
    double majorLineweightMm = 0.35;
    int32_t contourLabelDecimals = -1; // -1 = from the labelled interval
    double labelSpacing = 150.0;       // m along the contour
    bool labelMinorContours = false;
    int32_t triangleColor = 0;
    int32_t borderColor = 0;
    bool showVertexElevations = false;
    int32_t vertexElevationDecimals = 2;
    double elevationMapOpacity = 0.8; // 0..1

    // Decimals of contour labels: the explicit count, else the fewest (0..3) that
    // write the labelled interval exactly, else 2.
    int32_t labelDecimals() const;
};

// The fallback style "Padrao" with the base values, built once.
const SurfaceStyle& defaultSurfaceStyle();

} // namespace kz
