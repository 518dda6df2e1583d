/*
 * Derives the decimals of contour labels from the contour interval unless the style fixes them.
 */
#include "core/document/surface_style.h"

#include <cmath>

namespace kz {

int32_t SurfaceStyle::labelDecimals() const {
    if (contourLabelDecimals >= 0) return contourLabelDecimals;
    double a = labelMinorContours ? minorInterval : majorInterval;
    if (a <= 0) a = 1;
    double p = 1;
    // Interval 0.25: 0.25 and 2.5 are not whole, 25 is, so 2 decimals.
    for (int32_t i = 0; i <= 3; ++i, p *= 10) {
        double v = p * a;
        if (std::fabs(v - std::round(v)) < 1e-6) return i;
    }
    return 2;
}

const SurfaceStyle& defaultSurfaceStyle() {
    static const SurfaceStyle style;
    return style;
}

} // namespace kz
