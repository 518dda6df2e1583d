/*
 * Hands out one shared, read-only point style built from the struct's defaults.
 */
#include "core/document/model/point_style.h"

namespace kz {

const PointStyle& defaultPointStyle() {
    static const PointStyle style;
    return style;
}

} // namespace kz
