/*
 * Works out a style's label decimals and holds the shared fallback style.
 */
#include "core/document/model/surface_style.h"

#include "core/geometry/tin/surface.h"

namespace kz {

int32_t SurfaceStyle::labelDecimals() const {
    // Qualified because the plain name here is the member field.
    return kz::contourLabelDecimals(contourLabelDecimals, minorInterval, majorInterval, labelMinorContours);
}

const SurfaceStyle& defaultSurfaceStyle() {
    static const SurfaceStyle style;
    return style;
}

} // namespace kz
