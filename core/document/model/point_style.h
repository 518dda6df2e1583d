#pragma once
#include <cstdint>
#include <string>

namespace kz {

// A COGO point display style. Colour 0 means the drawing code's default colour.
struct PointStyle {
    std::string name = "Padrao";
    int32_t marker = 1; // 0 dot, 1 X, 2 +, 3 circle, 4 circle + X, 5 square,
                        // 6 triangle, 7 circle + cross
    double size = 7.0;
    int32_t sizeUnit = 0; // 0 screen pixels, 1 annotative mm on paper, 2 drawing units
    int32_t markerColor = 0;
    bool showNumber = true;
    bool showElevation = true;
    bool showDescription = true;
    int32_t elevationDecimals = 3;
    double textHeight = 0; // 0 = the drawing's label height
    int32_t numberColor = 0;
    int32_t elevationColor = 0;
    int32_t descriptionColor = 0;
    std::string descriptionKeys; // ";"-separated wildcards selecting this style
};

// The style of a point when the document has none: the "Padrao" preset. Built once.
const PointStyle& defaultPointStyle();

} // namespace kz
