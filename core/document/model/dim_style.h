#pragma once
#include <cstdint>
#include <string>

namespace kz {

// A dimension style. Annotative sizes are millimetres on paper that follow the
// annotation scale; otherwise drawing units.
struct DimStyle {
    std::string name = "Padrao";
    bool annotative = true;
    double textHeight = 1.5;
    double arrowSize = 1.0;
    double extensionOffset = 0.5; // gap between the object and the extension line
    double extensionBeyond = 0.5; // extension line beyond the dimension line
    double textGap = 0.4;         // gap between text and dimension line
    double baselineSpacing = 3.0; // stacked baseline dimensions
    int32_t decimals = 2;         // 0..8
    int32_t arrowKind = 0;        // 0 filled arrow, 1 oblique tick, 2 dot, 3 open arrow,
                                  // 4 none, 5 open 90 degree arrow, 6 hollow dot
    int32_t angleFormat = 0;      // 0 decimal degrees, 1 degrees minutes seconds
    int32_t angleDecimals = 0;    // 0..4
    int32_t color = 256;          // 256 = by layer
    std::string prefix;
    std::string suffix;
    double measureFactor = 1.0;
    bool decimalComma = false;
    std::string layer = "COTAS"; // empty = current layer
    bool suppressTrailingZeros = false;
    bool textHorizontal = false;
    int32_t textPosition = 0; // 0 above, 1 centred on, 2 below the line
    bool textFrame = false;
    int32_t textColor = 256; // 256 = that of the dimension
    bool hideExtension1 = false;
    bool hideExtension2 = false;
    double fixedExtensionLength = 0; // 0 = down to the object
    double roundingStep = 0;         // 0 = no rounding
    double dimLineExtension = 0;     // dimension line beyond the extension lines
};

// The built-in default style, built once; the fallback of a document without styles.
const DimStyle& defaultDimStyle();

} // namespace kz
